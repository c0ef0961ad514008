/*
 * Checks the JSON form of a day: the order of its members, dates cut to whole seconds, and a
 * decoder that throws rather than return part of a file. Some tests build a DayFile, encode it and
 * read it back; others put JSON fragments together with file() and give them straight to decode().
 * Two ways of writing exist, encode() and toJson(), and they have to agree byte for byte.
 */
#include "DayDataSupport.h"
#include "model/DayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

// Keys come out in the object's own iteration order. With OrderedJson that is the order in the
// text, which is what the order checks rely on.
template <class J>
std::vector<std::string> keysOf(const J& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Title, url and end are left out here, and the entry still decodes.
const char* kEntry = R"({"start":"2026-03-02T08:15:00Z","app":"A","bundleID":"b",
    "match":{"kind":"thread","threadID":"t","label":"seen","confidence":1,"how":"rule"}})";
const char* kCandidate = R"({"id":"c","name":"N","app":"A","bundleID":"b","visits":2,"seconds":30,
    "firstSeen":"2026-03-02T08:15:00Z","lastSeen":"2026-03-02T08:20:00Z"})";

// Joins the fragments unchecked, so broken ones pass through to the decoder; an empty string gives
// an empty array.
QByteArray file(const std::string& entries, const std::string& candidates)
{
    return QByteArray::fromStdString(R"({"entries":[)" + entries + R"(],"candidates":[)" + candidates + "]}");
}

} // namespace

TEST(DayFile, WritesMembersInOrderWithWholeSecondsAndPlainSlashes)
{
    DayFile day;
    // The start lies 750 ms after 08:15:00 UTC, so the text "2026-03-02T08:15:00Z" below shows
    // that the fraction is dropped, not rounded up to :01.
    DayEntry e = entry(QDateTime::fromMSecsSinceEpoch(1772439300750, Qt::UTC), threadMatch(QStringLiteral("plan")),
                       QStringLiteral("docs.example.com/d/1"), QStringLiteral("Plan"));
    e.end = e.start.addSecs(90);
    day.entries = {e};
    // The candidate's dates are whole seconds from the beginning, so it can be compared as a whole
    // after reading back, while the entry's start has to be cut first.
    const QDateTime whole = IsoDate::wholeSeconds(e.start);
    Candidate c = candidateAt(QStringLiteral("c1"), whole, whole.addSecs(60));
    c.url = QStringLiteral("example.com/a/b");
    c.workLike = true;
    day.candidates = {c};

    const QByteArray bytes = day.encode();
    EXPECT_TRUE(bytes.contains("docs.example.com/d/1"));
    EXPECT_TRUE(bytes.contains('\n'));
    const OrderedJson j = OrderedJson::parse(bytes.toStdString());
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"entries", "candidates"}));
    EXPECT_EQ(keysOf(j["entries"][0]),
              (std::vector<std::string>{"start", "app", "bundleID", "title", "url", "match", "end"}));
    EXPECT_EQ(j["entries"][0]["start"], "2026-03-02T08:15:00Z");
    // Decision and area are unset and leave no key, but places is written even when empty.
    EXPECT_EQ(keysOf(j["candidates"][0]),
              (std::vector<std::string>{"id", "name", "app", "bundleID", "url", "visits", "seconds", "firstSeen",
                                        "lastSeen", "places", "workLike"}));

    // Read back, a date is a whole second.
    const DayFile back = DayFile::decode(bytes);
    ASSERT_EQ(back.entries.size(), 1);
    EXPECT_EQ(back.entries[0].start, IsoDate::wholeSeconds(e.start));
    EXPECT_EQ(back.entries[0].match, e.match);
    EXPECT_EQ(back.candidates, day.candidates);
}

TEST(DayFile, CandidateWithoutPlacesReadsEmptyAndIsWrittenWithThem)
{
    const DayFile day = DayFile::decode(file("", kCandidate));
    ASSERT_EQ(day.candidates.size(), 1);
    EXPECT_TRUE(day.candidates[0].places.isEmpty());
    const OrderedJson j = OrderedJson::parse(day.encode().toStdString());
    EXPECT_EQ(j["candidates"][0]["places"], OrderedJson::array());
}

TEST(DayFile, OneBadRecordMakesTheWholeFileUnreadable)
{
    const std::string entry = kEntry;
    // Cuts one member out of a JSON text. The quotes are part of the search, so "id" does not hit
    // bundleID. For kCandidate and id, the cut runs from the key through the comma after the
    // value, turning {"id":"c","name":"N" into {"name":"N".
    const auto without = [](std::string s, const std::string& member) {
        const auto at = s.find("\"" + member + "\"");
        const auto end = s.find_first_of(",}", s.find(':', at));
        // Drops `"member":value,` (values here are flat).
        s.erase(at, end - at + (s[end] == ',' ? 1 : 0));
        return s;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"entries\":["},
        {"no entries", R"({"candidates":[]})"},
        {"no candidates", R"({"entries":[]})"},
        {"entry without match", file(R"({"start":"2026-03-02T08:15:00Z","app":"A","bundleID":"b"})", "")},
        {"entry with a fractional start",
         file(R"({"start":"2026-03-02T08:15:00.5Z","app":"A","bundleID":"b",
                  "match":{"kind":"thread","label":"seen","confidence":1,"how":"rule"}})", "")},
        {"entry with an unknown kind",
         file(R"({"start":"2026-03-02T08:15:00Z","app":"A","bundleID":"b",
                  "match":{"kind":"maybe","label":"seen","confidence":1,"how":"rule"}})", "")},
        {"candidate without id", file("", without(kCandidate, "id"))},
        {"candidate without lastSeen", file("", without(kCandidate, "lastSeen"))},
        {"candidate with text visits", file("", R"({"id":"c","name":"N","app":"A","bundleID":"b","visits":"2",
            "seconds":30,"firstSeen":"2026-03-02T08:15:00Z","lastSeen":"2026-03-02T08:20:00Z"})")},
        {"good entry then a bad one", file(entry + "," + without(entry, "app"), "")},
    };
    // Nothing is returned for the last case either, although its first entry is good: one bad
    // record fails the whole file.
    for (const auto& c : cases)
        EXPECT_THROW(DayFile::decode(c.bytes), std::exception) << c.what;
    // The same fragments decode when left whole, so it is the missing member that the cases built
    // from them trip over.
    EXPECT_NO_THROW(DayFile::decode(file(entry, kCandidate)));
}

TEST(DayFile, DirectWriterGivesTheSameBytesAsTheDocument)
{
    // Mixes what JSON must escape (quote, backslash, control characters) with what a writer could
    // treat differently, such as the slash, DEL, a character outside the 16-bit range and the
    // U+2028 line separator.
    const QString odd = QStringLiteral("quote \" back \\ slash / tab \t nl \n cr \r bell \x07 del \x7f "
                                       "ümlaut 🧵 \u2028 end");
    DayFile empty;
    DayFile full;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1772439300999, Qt::UTC);
    // Numbers have to be formatted alike too: 0.30000000000000004 needs all 17 digits, and 1e-7
    // may be written with an exponent.
    const double confidences[] = {0, 1, 0.1, 0.30000000000000004, 1e-7, 0.8};
    for (const double confidence : confidences) {
        DayEntry e = entry(at, threadMatch(odd), odd, odd, odd, odd);
        e.match.confidence = confidence;
        e.match.newName = QString();
        e.match.closedID = QStringLiteral("c");
        e.match.leaned = false;
        // Sixty years of 365 days are 1892160000 seconds, which still fits a 32-bit int. The end
        // lands in 1966, so its seconds since the epoch are negative.
        e.end = at.addSecs(-86400 * 365 * 60); // before 1970
        full.entries.append(e);
        full.entries.append(entry(at, kindMatch(Match::Kind::new_)));
    }
    Candidate c = candidateAt(odd, at, at);
    c.places = {odd, QString()};
    c.decision = QStringLiteral("joined");
    c.area = odd;
    c.workLike = true;
    c.visits = -3;
    full.candidates = {c, candidateAt(QStringLiteral("plain"), at, at)};
    // The empty day covers how the two writers lay out empty arrays.
    for (const DayFile* day : {&empty, &full})
        EXPECT_EQ(day->encode(), json::pretty(day->toJson()));
}

TEST(DayFile, AConfidenceThatIsNoNumberIsWrittenAsZeroSoTheDayStaysReadable)
{
    DayFile day;
    DayEntry entry;
    entry.start = QDateTime::fromSecsSinceEpoch(1772439300, Qt::UTC);
    entry.app = QStringLiteral("A");
    entry.bundleID = QStringLiteral("b");
    entry.match.how = QStringLiteral("claude");
    // JSON has no number for NaN or infinity. Without the replacement by zero, one such value
    // would make the whole day undecodable.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        entry.match.confidence = bad;
        day.entries = {entry};
        const DayFile back = DayFile::decode(day.encode());
        ASSERT_EQ(back.entries.size(), 1);
        EXPECT_EQ(back.entries[0].match.confidence, 0.0);
        // The document form applies the same rule as the direct writer.
        EXPECT_EQ(Match::fromJson(entry.match.toJson()).confidence, 0.0);
    }
}

/*
 * Pins the JSON form of a match: the order and presence of members when written, what is accepted
 * or refused when read, and that reading gives back an equal value. The round trips rest on
 * equality, so a field it missed could be lost unseen; the last test closes that gap by changing
 * the fields one by one. full() gives the shared starting value with the optional members set.
 */
#include "sorting/Match.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// leaned is set to false rather than left absent, so the tests can tell the two apart.
Match full()
{
    Match m;
    m.kind = Match::Kind::thread;
    m.threadID = QStringLiteral("t-1");
    m.label = Match::Label::guessed;
    m.confidence = 0.85;
    m.newName = QStringLiteral("Acme launch");
    m.how = QStringLiteral("claude");
    m.closedID = QStringLiteral("t-0");
    m.leaned = false;
    return m;
}

} // namespace

TEST(Match, WritesMembersInOrderAndLeavesOutAbsentOnes)
{
    EXPECT_EQ(json::compact(full().toJson()),
              R"({"kind":"thread","threadID":"t-1","label":"guessed","confidence":0.85,"newName":"Acme launch",)"
              R"("how":"claude","closedID":"t-0","leaned":false})");

    Match none;
    none.kind = Match::Kind::new_;
    none.how = QStringLiteral("none");
    // Absent optional members leave no trace, not even a null, while the confidence is written
    // even at zero.
    EXPECT_EQ(json::compact(none.toJson()), R"({"kind":"new","label":"seen","confidence":0.0,"how":"none"})");
}

TEST(Match, RoundTripsEveryKindAndLabel)
{
    for (auto kind : {Match::Kind::thread, Match::Kind::new_, Match::Kind::notWork, Match::Kind::unknown})
        for (auto label : {Match::Label::seen, Match::Label::guessed, Match::Label::confirmed}) {
            Match m = full();
            m.kind = kind;
            m.label = label;
            EXPECT_EQ(Match::fromJson(m.toJson()), m);
            EXPECT_EQ(Match::fromJson(Json::parse(json::compact(m.toJson()).toStdString())), m);
        }
    Match bare;
    bare.how = QStringLiteral("off");
    EXPECT_EQ(Match::fromJson(bare.toJson()), bare);
    EXPECT_EQ(Match::kindText(Match::Kind::notWork), QStringLiteral("notWork"));
}

TEST(Match, ReadsStoredForms)
{
    // Member order does not matter, a whole number is read as 1.0, and a null threadID counts as
    // absent.
    const Match m = Match::fromJson(Json::parse(
        R"({"how":"rule","confidence":1,"label":"confirmed","kind":"notWork","extra":"ignored","threadID":null})"));
    EXPECT_EQ(m.kind, Match::Kind::notWork);
    EXPECT_EQ(m.label, Match::Label::confirmed);
    EXPECT_EQ(m.confidence, 1.0);
    EXPECT_EQ(m.how, QStringLiteral("rule"));
    EXPECT_FALSE(m.threadID);
    EXPECT_FALSE(m.leaned);
}

TEST(Match, RefusesMissingMembersAndUnknownTexts)
{
    // The first four each lack one required member; then come unknown texts, where "Thread" shows
    // that case counts, then wrong types, and an array instead of an object.
    const char* bad[] = {
        R"({"label":"seen","confidence":0,"how":"none"})",
        R"({"kind":"unknown","confidence":0,"how":"none"})",
        R"({"kind":"unknown","label":"seen","how":"none"})",
        R"({"kind":"unknown","label":"seen","confidence":0})",
        R"({"kind":"maybe","label":"seen","confidence":0,"how":"none"})",
        R"({"kind":"Thread","label":"seen","confidence":0,"how":"none"})",
        R"({"kind":"unknown","label":"sure","confidence":0,"how":"none"})",
        R"({"kind":"unknown","label":"seen","confidence":"0.5","how":"none"})",
        R"({"kind":"unknown","label":"seen","confidence":0,"how":"none","leaned":"yes"})",
        R"({"kind":"unknown","label":"seen","confidence":0,"how":7})",
        R"(["kind","unknown"])",
    };
    for (const char* text : bad)
        EXPECT_ANY_THROW(Match::fromJson(Json::parse(text))) << text;
}

TEST(Match, EqualityCoversEveryField)
{
    const Match base = full();
    // One copy for each of the eight fields; a new field needs its own copy here, or equality
    // could overlook it.
    std::vector<Match> changed(8, base);
    changed[0].kind = Match::Kind::new_;
    changed[1].threadID.reset();
    changed[2].label = Match::Label::confirmed;
    changed[3].confidence = 0.8;
    changed[4].newName = QStringLiteral("Other");
    changed[5].how = QStringLiteral("rule");
    changed[6].closedID.reset();
    changed[7].leaned.reset(); // absent differs from false
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(changed[i], base) << i;
    EXPECT_EQ(full(), base);
}

/*
 * Checks when a stored answer about a page may be reused and how answers are kept in answers.json.
 * An answer is looked up by key and then held against its age, its expiry, the title and the
 * threads that exist now. The tests fix the clock through TestRuntime and put answers straight
 * into the book or its file, so ages can be set to the second. The last test goes through load,
 * store, forget and reload on one file.
 */
#include "DayDataSupport.h"
#include "model/AnswerBook.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

WorkThread thread(const QString& id)
{
    WorkThread w;
    w.id = id;
    w.title = id;
    return w;
}

const QString kKey = QStringLiteral("com.google.Chrome|docs.example.com/d/1");

// Title, expiry and leaning stay at their defaults; the cases that need them set them afterwards.
AnswerBook::Answer answer(const Match& match, const QDateTime& at, const QString& threads)
{
    AnswerBook::Answer a;
    a.match = match;
    a.at = at;
    a.threads = threads;
    return a;
}

} // namespace

TEST(AnswerBook, SignatureSortsOpenAndClosedIDs)
{
    // Empty lists still give the scheme prefix and both sections, so "no threads" is a signature
    // of its own.
    EXPECT_EQ(AnswerBook::threadsSignature({}, {}), "v2||closed:");
    EXPECT_EQ(AnswerBook::threadsSignature({thread("b"), thread("a")}, {thread("c")}), "v2|a,b|closed:c");
    // Duplicates are kept, and sorting is by character code, which puts the capital B before a.
    EXPECT_EQ(AnswerBook::threadsSignature({thread("a"), thread("a"), thread("B")}, {thread("d"), thread("c")}),
              "v2|B,a,a|closed:c,d");
}

TEST(AnswerBook, AnswerHoldsOnlyWhileFreshUnexpiredAndItsThreadsStand)
{
    const QDateTime now = local(2026, 5, 20, 10, 0);
    const QList<WorkThread> open{thread("a"), thread("b")};
    const QList<WorkThread> closed{thread("c")};
    const QString sig = AnswerBook::threadsSignature(open, closed);
    const Match none = kindMatch(Match::Kind::notWork);
    // Names its thread through closedID, so it is checked against the closed list, unlike
    // threadMatch("a"), which is checked against the open one.
    Match closedMatch = kindMatch(Match::Kind::thread);
    closedMatch.closedID = QStringLiteral("c");
    // Takes the answer by value, so an edit never reaches the shared base.
    const auto with = [](AnswerBook::Answer a, auto edit) {
        edit(a);
        return a;
    };
    const auto base = answer(none, now.addSecs(-60), sig);
    // The age limit is 14 × 86400 = 1209600 seconds and is exclusive: 1209599 holds, 1209600 does
    // not. An answer dated ahead of the clock has a negative age and counts as fresh. The expiry
    // is exclusive too, so one equal to now has passed. An answer given under a placeholder title
    // falls once a real title is known, but stands while there is no title or another placeholder.
    const struct {
        const char* what;
        AnswerBook::Answer stored;
        std::optional<QString> title;
        // The threads as they are at lookup. An answer that names no thread needs their signature
        // to equal the stored one. One that names a thread needs that thread to be in its list
        // still, which is why "v2|x", matching no lists here, can hold.
        QList<WorkThread> open;
        QList<WorkThread> closed;
        bool holds;
    } cases[] = {
        {"fresh, same threads", base, "Doc", open, closed, true},
        {"a second short of fourteen days", answer(none, now.addSecs(-1209599), sig), "Doc", open, closed, true},
        {"exactly fourteen days old", answer(none, now.addSecs(-1209600), sig), "Doc", open, closed, false},
        {"older", answer(none, now.addSecs(-1300000), sig), "Doc", open, closed, false},
        {"stored in the future", answer(none, now.addSecs(3600), sig), "Doc", open, closed, true},
        {"until equals now", with(base, [&](auto& a) { a.until = now; }), "Doc", open, closed, false},
        {"until a second later", with(base, [&](auto& a) { a.until = now.addSecs(1); }), "Doc", open, closed, true},
        {"placeholder answer, real title now", with(base, [](auto& a) { a.title = "Untitled"; }), "Budget", open,
         closed, false},
        {"placeholder answer, placeholder title now", with(base, [](auto& a) { a.title = "Untitled"; }), "New Tab",
         open, closed, true},
        {"placeholder answer, no title now", with(base, [](auto& a) { a.title = "untitled 3"; }), std::nullopt, open,
         closed, true},
        {"real answer, any title now", with(base, [](auto& a) { a.title = "Budget"; }), "Untitled", open, closed,
         true},
        {"earlier scheme", answer(none, now.addSecs(-60), "a,b|closed:c"), "Doc", open, closed, false},
        {"a thread was opened", base, "Doc", {thread("a"), thread("b"), thread("d")}, closed, false},
        {"a thread was closed", base, "Doc", {thread("a")}, {thread("b"), thread("c")}, false},
        {"lists reordered", base, "Doc", {thread("b"), thread("a")}, closed, true},
        {"names an open thread that stays, others changed", answer(threadMatch("a"), now.addSecs(-60), "v2|x"),
         "Doc", {thread("a")}, {}, true},
        {"names a thread that is now closed", answer(threadMatch("a"), now.addSecs(-60), sig), "Doc", {thread("b")},
         {thread("a")}, false},
        {"names a closed thread still closed", answer(closedMatch, now.addSecs(-60), "v2|x"), "Doc", {}, {thread("c")},
         true},
        {"names a closed thread that is gone", answer(closedMatch, now.addSecs(-60), sig), "Doc", open, {}, false},
    };
    for (const auto& c : cases) {
        // A new runtime and book per row, so no answer or file carries over to the next case.
        TestRuntime t(now);
        AnswerBook book(t.rt());
        book.answers().insert(kKey, c.stored);
        const auto got = book.answerFor(kKey, c.title, c.open, c.closed);
        EXPECT_EQ(got.has_value(), c.holds) << c.what;
        // Guards the dereference when a row that should hold came back empty.
        if (got) {
            EXPECT_EQ(*got, c.stored.match) << c.what;
        }
        // Even where the row holds, another key must not find its answer.
        EXPECT_FALSE(book.answerFor("other|key", c.title, c.open, c.closed)) << c.what;
    }
}

TEST(AnswerBook, LeaningReadsOnlyFreshAnswers)
{
    const QDateTime now = local(2026, 5, 20, 10, 0);
    TestRuntime t(now);
    AnswerBook book(t.rt());
    // One second inside the age limit, with an outdated signature and an expiry already past. The
    // leaning is still returned, as it depends on age alone, while answerFor would refuse this
    // answer.
    auto a = answer(kindMatch(Match::Kind::unknown), now.addSecs(-1209599), "old scheme");
    a.leanedTo = "a";
    a.until = now.addSecs(-10);
    book.answers().insert("fresh", a);
    // The map holds its own copy of the first answer, so the variable can be aged by one second
    // and stored again.
    a.at = now.addSecs(-1209600);
    book.answers().insert("stale", a);
    EXPECT_EQ(book.leaning("fresh"), "a");
    EXPECT_EQ(book.leaning("stale"), std::nullopt);
    EXPECT_EQ(book.leaning("missing"), std::nullopt);
}

TEST(AnswerBook, LoadsFreshAnswersAndWritesBothForms)
{
    const QDateTime now = local(2026, 5, 20, 10, 0);
    TestRuntime t(now);
    const QString path = t.rt().dataPath("answers.json");
    // Members in any order, nulls as unset, other members ignored; a stale answer is dropped.
    writeFile(path, R"({"k|docs.example.com/a":{"threads":"v2||closed:","at":"2026-05-20T07:00:00Z","until":null,
                          "extra":1,"match":{"how":"ai","confidence":0.5,"label":"guessed","kind":"notWork"}},
                        "k|old":{"match":{"kind":"notWork","label":"seen","confidence":1,"how":"ai"},
                                 "at":"2026-05-06T08:00:00Z","threads":"v2||closed:"}})");
    {
        // Loading happens in the constructor. Now is 08:00 UTC, so "k|old", dated 08:00 UTC on 6
        // May, is exactly fourteen days old and dropped.
        AnswerBook book(t.rt());
        ASSERT_EQ(book.answers().keys(), QList<QString>{"k|docs.example.com/a"});
        EXPECT_FALSE(book.answers().value("k|docs.example.com/a").until);

        auto a = answer(threadMatch("plan"), now.addSecs(-30), "v2|plan|closed:");
        a.title = "Plan / draft";
        // Storing writes the whole file at once, including the answer that was loaded from it.
        book.store("k|docs.example.com/b", a);
        const QByteArray sorted = readFile(path);
        EXPECT_FALSE(sorted.contains('\n'));
        EXPECT_TRUE(sorted.contains("\"Plan / draft\""));
        // In this form member names are sorted, so "at" comes before "match", and slashes are not
        // escaped. The time is 08:00:00 UTC less 30 seconds.
        EXPECT_TRUE(sorted.contains(R"({"at":"2026-05-20T07:59:30Z","match":{"confidence":0.8,"how":"rule",)"
                                    R"("kind":"thread","label":"guessed","threadID":"plan"},"threads":)"))
            << sorted.toStdString();
        EXPECT_EQ(AnswerBook::decode(sorted).size(), 2);

        // Nothing stored at or after the time: nothing written.
        QFile::remove(path);
        // With the file removed, any write would bring it back. The newest answer is 30 seconds
        // older than the limit, so nothing is forgotten.
        book.forgetSince(now);
        EXPECT_FALSE(QFileInfo::exists(path));

        // The limit is inclusive: the answer stored at exactly this moment goes, the one from
        // 07:00 UTC stays.
        book.forgetSince(now.addSecs(-30));
        const QByteArray plain = readFile(path);
        EXPECT_FALSE(plain.contains('\n'));
        // Forgetting writes the other form: members in a fixed order starting with "match", and
        // slashes escaped as \/. The unknown "extra" member and the null expiry from the loaded
        // file are not written back.
        EXPECT_TRUE(plain.contains(R"({"k|docs.example.com\/a":{"match":{"kind":"notWork","label":"guessed",)"
                                   R"("confidence":0.5,"how":"ai"},"at":"2026-05-20T07:00:00Z","threads":"v2||closed:"}})"))
            << plain.toStdString();
        EXPECT_EQ(book.answers().keys(), QList<QString>{"k|docs.example.com/a"});
    }
    // The file now holds the plain form, so this shows that a new book can load it as well.
    AnswerBook again(t.rt());
    EXPECT_EQ(again.answers().keys(), QList<QString>{"k|docs.example.com/a"});
}

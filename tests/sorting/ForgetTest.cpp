/*
 * Checks what is left after forgetRecent(15): files on disk, threads, rules, remembered answers
 * and the brain's live state. The clock is set first, because the cut-off is counted back from it;
 * at 10:00 the forgotten minutes begin at 09:45. Files and threads are put in place before
 * start(), so the brain begins with them, while rules, answers and visits are added to a running
 * brain. Several tests pair something older than the cut-off with something inside it, so that
 * forgetting too much shows as well as too little.
 */
#include "BrainFixture.h"

#include "backend/RequestLog.h"
#include "model/AnswerBook.h"
#include "model/IsoDate.h"
#include "model/SeenEntry.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The line builders add the closing newline, so lines can be joined into a file and the same call
// gives the bytes expected afterwards.
struct Forget : ::testing::Test, BrainFixture {
    static DayEntry entryOf(const Sighting& s, const QDateTime& start, std::optional<QDateTime> end,
                            std::optional<QString> threadID)
    {
        DayEntry e;
        e.start = start;
        e.end = end;
        e.app = s.app;
        e.bundleID = s.bundleID;
        e.title = s.title;
        e.url = s.url;
        e.match = threadID ? threadMatch(*threadID, Match::Label::seen, 0.9, "words") : kindMatch(Match::Kind::unknown, "none");
        return e;
    }

    // The visit lasts the minute before last: with last at 03:51 it began at 03:50, so a cut-off
    // at 03:50 takes it whole.
    static Candidate candidateSeen(const QString& id, const QDateTime& last)
    {
        Candidate c;
        c.id = id;
        c.name = id;
        c.app = QStringLiteral("Editor");
        c.bundleID = QStringLiteral("org.example.Editor");
        c.visits = 1;
        c.firstSeen = last.addSecs(-60);
        c.lastSeen = last;
        return c;
    }

    // The day names the file and is not checked against the entries: a time before 04:00 belongs
    // under the date before, so 03:40 on the 6th goes with 2026-03-05.
    void writeDay(const QString& day, const DayFile& file)
    {
        writeFile(t.rt().dataPath(QStringLiteral("days/") + day + QStringLiteral(".json")), file.encode());
    }

    QByteArray seenLine(const QDateTime& start, const QDateTime& end)
    {
        Sighting s = editor(QStringLiteral("Notes"));
        s.start = start;
        return SeenEntry::closing(s, end).line() + '\n';
    }

    static QByteArray requestLine(const QDateTime& at)
    {
        return ClaudeLogLine{at, QStringLiteral("m"), QStringLiteral("match"), QStringLiteral("sent"),
                             QStringLiteral("answer"), 1, 1, 10}
                   .line()
               + '\n';
    }

    static QByteArray debugLine(const QDateTime& at, const char* text)
    {
        return (IsoDate::format(at) + QLatin1Char(' ') + QString::fromUtf8(text) + QLatin1Char('\n')).toUtf8();
    }

    static WorkThread threadAt(const QString& id, const Sighting& s, const QDateTime& at)
    {
        WorkThread t = makeThreadRecord(id, id);
        WorkThread::Location loc;
        loc.app = s.app;
        loc.bundleID = s.bundleID;
        loc.title = s.title;
        loc.at = at;
        t.lastLocation = loc;
        t.lastTouched = at;
        return t;
    }
};

} // namespace

// Forgetting 15 minutes at 04:05 reaches back into the day that ended at 04:00: the
// user asked for those minutes to go, wherever they were filed.
TEST_F(Forget, FifteenMinutesAtFourOhFiveReachIntoYesterdaysFiles)
{
    // Fifteen minutes back from 04:05 is 03:50, ten minutes before the day changes, so the files
    // of two days are affected.
    t.clock.set(local(2026, 3, 6, 4, 5));
    const auto at = [](int day, int h, int m) { return local(2026, 3, day, h, m); };

    const QString seenYesterday = t.rt().dataPath(QStringLiteral("seen/2026-03-05.jsonl"));
    const QString seenToday = t.rt().dataPath(QStringLiteral("seen/2026-03-06.jsonl"));
    const QString seenBefore = t.rt().dataPath(QStringLiteral("seen/2026-03-04.jsonl"));
    writeFile(seenBefore, seenLine(at(4, 23, 0), at(5, 3, 55)));
    // The first sighting ended at 03:45 and stays. The second began at 03:55 in the old day and
    // ran past 04:00, and it goes from yesterday's file.
    writeFile(seenYesterday, seenLine(at(6, 3, 30), at(6, 3, 45)) + seenLine(at(6, 3, 55), at(6, 4, 1)));
    writeFile(seenToday, seenLine(at(6, 4, 1), at(6, 4, 4)));

    const Sighting s = editor(QStringLiteral("Notes"));
    // The second entry begins at 03:45, before the cut-off, but ends at 03:52, after it: it is
    // dropped whole and not cut short at 03:50. Of the candidates, the one last seen at 03:00
    // stays and the one at 03:51 goes.
    writeDay(QStringLiteral("2026-03-05"),
             DayFile{{entryOf(s, at(6, 3, 0), at(6, 3, 40), "a"), entryOf(s, at(6, 3, 45), at(6, 3, 52), "a")},
                     {candidateSeen("early", at(6, 3, 0)), candidateSeen("late", at(6, 3, 51))}});

    const QString apiYesterday = RequestLog::fileFor(t.rt(), at(6, 3, 0));
    writeFile(apiYesterday, requestLine(at(6, 3, 40)) + requestLine(at(6, 3, 51)));

    const QString debug = t.rt().dataPath(QStringLiteral("debug.log"));
    // A line without a time stamp cannot be dated, so it has to survive, even right after a line
    // that is removed.
    writeFile(debug, debugLine(at(6, 3, 40), "kept") + debugLine(at(6, 3, 55), "place Notes") + "not a stamped line\n"
                         + debugLine(at(6, 4, 4), "place Notes again"));

    start();
    brain->forgetRecent(15);
    t.flush();

    EXPECT_EQ(readFile(seenYesterday), seenLine(at(6, 3, 30), at(6, 3, 45)));
    EXPECT_EQ(readFile(seenToday), QByteArray());
    EXPECT_EQ(readFile(seenBefore), seenLine(at(4, 23, 0), at(5, 3, 55))) << "the day before is out of reach";

    const DayFile yesterday = DayFile::decode(readFile(t.rt().dataPath(QStringLiteral("days/2026-03-05.json"))));
    ASSERT_EQ(yesterday.entries.size(), 1);
    EXPECT_EQ(yesterday.entries[0].start, at(6, 3, 0));
    ASSERT_EQ(yesterday.candidates.size(), 1);
    EXPECT_EQ(yesterday.candidates[0].id, QStringLiteral("early"));

    EXPECT_EQ(readFile(apiYesterday), requestLine(at(6, 3, 40)));

    const QString log = debugText();
    // Only the beginning is compared, since the brain writes its own notice to the same log.
    EXPECT_TRUE(log.startsWith(QString::fromUtf8(debugLine(at(6, 3, 40), "kept") + "not a stamped line\n")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("place Notes")));
    EXPECT_TRUE(log.contains(QStringLiteral("forgot the last 15 minutes")));
}

// A debug.log that is a link names a file outside the data folder: forgetting never
// writes through it, so the places in that file are not gone and the user is not told
// they are.
TEST_F(Forget, ADebugLogThatIsALinkIsNotToldAsForgotten)
{
    t.clock.set(local(2026, 3, 5, 10, 0));
    const QString outside = t.path("elsewhere/debug.log");
    const QByteArray lines = debugLine(local(2026, 3, 5, 9, 55), "place Notes");
    writeFile(outside, lines);
    // Asserted, because without the link the outside file would stay untouched in any case and the
    // checks below would prove nothing.
    ASSERT_TRUE(QFile::link(outside, t.rt().dataPath(QStringLiteral("debug.log"))));

    start();
    // The false result is what tells the caller that something could not be forgotten.
    EXPECT_FALSE(brain->forgetRecent(15));
    t.flush();
    EXPECT_EQ(readFile(outside), lines);
    // The link must also still be a link: putting a new file in its place would leave the outside
    // lines intact and pass the check above.
    EXPECT_TRUE(QFileInfo(t.rt().dataPath(QStringLiteral("debug.log"))).isSymLink());
}

// A touched thread is set by the day entries that are left: with an older entry it goes back
// there, without one it loses its place or, if the program started it in those minutes and it was
// neither adopted nor named, is dismissed.
TEST_F(Forget, ThreadsTouchedInTheForgottenMinutesGoBackOrAreDismissed)
{
    t.clock.set(local(2026, 3, 5, 10, 0));
    const Sighting q = editor(QStringLiteral("Quarterly review"));
    const Sighting w = editor(QStringLiteral("Draft budget"));
    const auto at = [](int h, int m) { return local(2026, 3, 5, h, m); };
    // Both entries belong to the same thread. The one from 09:50 goes, which leaves 09:00 to 09:20
    // as the place to return to.
    writeDay(QStringLiteral("2026-03-05"),
             DayFile{{entryOf(q, at(9, 0), at(9, 20), "back"), entryOf(w, at(9, 50), at(9, 55), "back")}, {}});

    WorkThread back = threadAt("back", w, at(9, 50));
    WorkThread byProgram = threadAt("auto", w, at(9, 52));
    byProgram.startedByTolm = at(9, 52);
    WorkThread adopted = byProgram;
    adopted.id = QStringLiteral("adopted");
    adopted.adopted = true;
    WorkThread named = byProgram;
    named.id = QStringLiteral("named");
    named.named = true;
    WorkThread old = threadAt("old", q, at(9, 0));
    addThreads({back, byProgram, adopted, named, old});
    start();

    brain->forgetRecent(15);

    const auto b = thread("back");
    ASSERT_TRUE(b->lastLocation);
    EXPECT_EQ(b->lastLocation->title, q.title);
    // The place takes the start of the remaining entry, the last touch takes its end.
    EXPECT_EQ(b->lastLocation->at, at(9, 0));
    EXPECT_EQ(b->lastTouched, std::optional(at(9, 20)));

    EXPECT_EQ(thread("auto")->status, QStringLiteral("dismissed"));
    EXPECT_EQ(thread("auto")->closedAt, std::optional(t.clock.now()));
    // Started in the same minutes, but adopting or naming a thread keeps it open; with no earlier
    // entry it is left without place or time.
    for (const char* id : {"adopted", "named"}) {
        EXPECT_EQ(thread(id)->status, QStringLiteral("open")) << id;
        EXPECT_FALSE(thread(id)->lastLocation) << id;
        EXPECT_FALSE(thread(id)->lastTouched) << id;
    }
    EXPECT_EQ(thread("old"), std::optional(old));
    // This test calls no flush before reading: the file has to agree with the store once
    // forgetRecent has returned.
    EXPECT_EQ(ThreadStore::decode(readFile(t.rt().dataPath(QStringLiteral("threads.json")))), store->threads());
}

// Two rounds of rules and answers, at 09:40 and 09:50, lie on either side of the 09:45 cut-off.
TEST_F(Forget, LearnedRulesAndAnswersOfTheLastMinutesGo)
{
    t.clock.set(local(2026, 3, 5, 9, 40));
    start();
    AnswerBook answers(t.rt());
    brain->setAnswerBook(&answers);
    const Sighting older = editor(QStringLiteral("Older"));
    const Sighting learned = editor(QStringLiteral("Learned"));
    const Sighting set = editor(QStringLiteral("Set by the user"));
    // The last argument tells a rule the user set from a learned one, and only the learned kind is
    // open to forgetting.
    brain->rules().setRule(older, QStringLiteral("a"), false);
    answers.store(QStringLiteral("older"), AnswerBook::Answer{threadMatch("a", Match::Label::guessed, 0.9, "claude"),
                                                              t.clock.now(), QString(), {}, {}, {}});
    t.clock.set(local(2026, 3, 5, 9, 50));
    brain->rules().setRule(learned, QStringLiteral("a"), false);
    brain->rules().setRule(set, QStringLiteral("a"), true);
    answers.store(QStringLiteral("newer"), AnswerBook::Answer{threadMatch("a", Match::Label::guessed, 0.9, "claude"),
                                                              t.clock.now(), QString(), {}, {}, {}});
    t.clock.set(local(2026, 3, 5, 10, 0));

    brain->forgetRecent(15);

    EXPECT_TRUE(brain->rules().findRule(older));
    EXPECT_FALSE(brain->rules().findRule(learned));
    EXPECT_TRUE(brain->rules().findRule(set)) << "the rule book forgets only what it learned";
    EXPECT_TRUE(answers.answers().contains(QStringLiteral("older")));
    EXPECT_FALSE(answers.answers().contains(QStringLiteral("newer")));
}

TEST_F(Forget, ClearsTheWindowInFrontAndWithdrawsTheUndo)
{
    t.clock.set(local(2026, 3, 5, 10, 0));
    addThreads({makeThreadRecord("a", "Alpha")});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    const Sighting w = editor(QStringLiteral("Draft"));
    visit(w, 20);
    stay(w, 20);
    brain->offerUndo(QStringLiteral("one"), [] {});
    // Asserted first, so that the empty results below come from forgetting and not from a visit
    // that was never noted.
    ASSERT_TRUE(brain->current());
    ASSERT_TRUE(brain->recent());

    brain->forgetRecent(15);

    EXPECT_FALSE(brain->current());
    EXPECT_FALSE(brain->currentSighting());
    EXPECT_FALSE(brain->recent());
    EXPECT_FALSE(brain->pendingPlace());
    EXPECT_FALSE(brain->displaced());
    EXPECT_FALSE(brain->undoOffer());
    EXPECT_FALSE(layer->current());
    EXPECT_TRUE(brain->dayLog().day().entries.isEmpty());
    EXPECT_EQ(brain->candidates(), brain->dayLog().day().candidates);
    // The layer's own delivery of the cleared window closes nothing afterwards.
    settle();
    EXPECT_TRUE(dayFile().entries.isEmpty());
}

TEST_F(Forget, AThreadLeftInTheForgottenMinutesIsNoLongerOfferedToResume)
{
    t.clock.set(local(2026, 3, 5, 10, 0));
    addThreads({makeThreadRecord("a", "Alpha")});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    stay(editor(QStringLiteral("Draft")), 20);
    brain->see(std::nullopt); // stepped out into something that is not noted
    t.clock.advance(60);
    // The thread is on offer before forgetting, so its absence afterwards means something.
    ASSERT_EQ(brain->recentlyLeftThread(), std::optional<QString>("a"));

    brain->forgetRecent(15);

    EXPECT_FALSE(brain->outside());
    EXPECT_FALSE(brain->recentlyLeftThread());
    EXPECT_FALSE(brain->resumeChoice(std::nullopt, std::nullopt));
}

/*
 * Checks how a correction by the user spreads through the rules, the threads, today's log and the
 * current answer, and how Undo takes it back. A test stores threads and log entries, sets the
 * sorter's answer where it needs one, calls start(), may bring a window to the front with stay(),
 * visit() or see(), and then makes the correction. Results are compared in memory and often on
 * disk too, since a correction has to reach the files. Undo must revert what its own correction
 * stored and leave alone what was changed in the meantime.
 */
#include "BrainFixture.h"

#include "model/RuleBook.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Kept apart from ::testing::Test so that a test can create one as a local variable. The table
// tests do this to give each case its own clock, store and Brain; a class derived from
// ::testing::Test without a test body is abstract and could not be used that way.
struct CorrectionsFixture : BrainFixture {
    // Builds the last place a thread would hold after a visit to this window. The time is passed
    // in separately because tests put places before or after the window's own start.
    static WorkThread::Location place(const Sighting& s, const QDateTime& at)
    {
        WorkThread::Location loc;
        loc.app = s.app;
        loc.bundleID = s.bundleID;
        loc.title = s.title;
        loc.url = s.url;
        loc.at = at;
        return loc;
    }

    // Keeps the last-touched time equal to the time of the last place. Without a place both stay
    // unset, which the undo tests rely on when they expect empty fields back.
    static WorkThread threadAt(const QString& id, const QString& title, std::optional<WorkThread::Location> last)
    {
        WorkThread t = makeThreadRecord(id, title);
        t.lastLocation = last;
        if (last)
            t.lastTouched = last->at;
        return t;
    }

    static DayEntry entryOf(const Sighting& s, const QDateTime& start, const QDateTime& end, const Match& match)
    {
        DayEntry e;
        e.start = start;
        e.end = end;
        e.app = s.app;
        e.bundleID = s.bundleID;
        e.title = s.title;
        e.url = s.url;
        e.match = match;
        return e;
    }

    // Has to run before start(), so that the Brain finds the entries when it loads the day. The
    // date in the file name must be the day the clock stands on.
    void writeToday(const QList<DayEntry>& entries)
    {
        writeFile(t.rt().dataPath(QStringLiteral("days/2026-03-05.json")), DayFile{entries, {}}.encode());
    }

    // Looks for a rule on exactly this window: same bundle ID and same place key, with "*" when
    // the window yields no key. It reads the raw list and ignores any end time, so it shows what
    // is stored, not which rule would win.
    std::optional<Rule> ruleFor(const Sighting& s) const
    {
        const QString key = RuleBook::placeKey(s).isEmpty() ? QStringLiteral("*") : RuleBook::placeKey(s);
        for (const Rule& r : brain->rules().rules())
            if (r.bundleID == s.bundleID && r.place == key)
                return r;
        return std::nullopt;
    }

    // The full answer expected after a correction by hand. Without an id it means not work; with
    // one it names the thread. Label, confidence and origin are the same in both cases, so tests
    // can compare the whole value at once.
    static Match moved(std::optional<QString> id)
    {
        Match m;
        m.kind = id ? Match::Kind::thread : Match::Kind::notWork;
        m.threadID = std::move(id);
        m.label = Match::Label::confirmed;
        m.confidence = 1.0;
        m.how = QStringLiteral("rule");
        return m;
    }

    QString undoText() const { return brain->undoOffer() ? brain->undoOffer()->text : QStringLiteral("<none>"); }
};

struct Corrections : ::testing::Test, CorrectionsFixture {};

} // namespace

TEST_F(Corrections, MovingTheWindowInFrontOutOfAllThreadsRestoresTheDisplacedThread)
{
    const Sighting before = editor(QStringLiteral("Earlier plan"));
    const auto earlier = place(before, t.clock.now().addSecs(-3600));
    addThreads({threadAt("a", "Alpha", earlier)});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    // The sorter's answer during this stay moves Alpha's last place to the window. The place it
    // had before is kept as displaced, and the correction below needs it to put Alpha back.
    stay(w, 20);
    ASSERT_EQ(thread("a")->lastLocation->title, w.title); // the answer attached it
    ASSERT_TRUE(brain->displaced());

    brain->moveSighting(w, std::nullopt);

    const auto rule = ruleFor(w);
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->confirmed);
    // A confirmed rule without a thread id is how "not work" is stored. Having no end time, it
    // does not run out at the turn of the day as an assigned app's rule does.
    EXPECT_FALSE(rule->threadID);
    EXPECT_FALSE(rule->until);
    EXPECT_FALSE(brain->recent());
    EXPECT_EQ(brain->current(), std::optional(moved(std::nullopt)));
    // Both the place and the touched time go back by an hour. Restoring just the place would leave
    // Alpha looking freshly used because of a window that was never part of it.
    EXPECT_EQ(thread("a")->lastLocation, std::optional(earlier));
    EXPECT_EQ(thread("a")->lastTouched, std::optional(earlier.at));
    EXPECT_FALSE(brain->displaced());
    EXPECT_EQ(undoText(), QStringLiteral("Vesk leaves this tab alone now."));
    ASSERT_FALSE(brain->dayLog().day().entries.isEmpty());
    EXPECT_EQ(brain->dayLog().day().entries.last().match, moved(std::nullopt));
    EXPECT_EQ(dayFile().entries.last().match, moved(std::nullopt));
}

TEST_F(Corrections, MovingToTheThreadTheAnswerChoseKeepsItsPlaceButForgetsTheDisplacement)
{
    const auto earlier = place(editor(QStringLiteral("Earlier plan")), t.clock.now().addSecs(-3600));
    addThreads({threadAt("a", "Alpha", earlier)});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    stay(w, 20);

    brain->moveSighting(w, QStringLiteral("a"));

    // The user agrees with the sorter, so the window is Alpha's rightful last place. The saved
    // earlier place must go, or a later correction could bring it back.
    EXPECT_FALSE(brain->displaced());
    const auto a = thread("a");
    EXPECT_EQ(a->lastLocation->title, w.title);
    // Two different times are in play: the thread counts as touched from the window's start, while
    // the recent thread counts as left at the moment of the move.
    EXPECT_EQ(a->lastTouched, std::optional(w.start));
    EXPECT_TRUE(a->adopted);
    ASSERT_TRUE(brain->recent());
    EXPECT_EQ(brain->recent()->threadID, QStringLiteral("a"));
    EXPECT_EQ(brain->recent()->left, t.clock.now());
    EXPECT_EQ(brain->current(), std::optional(moved(QStringLiteral("a"))));
    EXPECT_EQ(undoText(), QStringLiteral("Moved to Alpha."));
    ASSERT_TRUE(ruleFor(w));
    EXPECT_EQ(ruleFor(w)->threadID, std::optional<QString>("a"));
}

TEST_F(Corrections, MovingAWindowNotInFrontNeverPullsALastPlaceBackInTime)
{
    const Sighting old = editor(QStringLiteral("Old notes")); // starts at 09:00
    const QDateTime oldStart = old.start;
    struct Case {
        const char* name;
        qint64 lastPlaceOffset; // the target's last place, relative to the window's start
        bool touched;
    };
    // The window starts at 09:00. A last place at 09:30 is newer and has to stay; one at 08:30 is
    // older and gives way to the window, with 09:00 as the touched time.
    const Case cases[] = {
        {"newer last place", 1800, false},
        {"older last place", -1800, true},
    };
    for (const auto& c : cases) {
        CorrectionsFixture f;
        const auto last = place(f.editor(QStringLiteral("Something else")), oldStart.addSecs(c.lastPlaceOffset));
        f.addThreads({threadAt("b", "Beta", last)});
        f.writeToday({entryOf(old, oldStart, oldStart.addSecs(300), kindMatch(Match::Kind::unknown, "none"))});
        // Moves the clock to an hour after the window's start, so that the last place at 09:30
        // lies in the past and the window's entry is long over.
        f.t.clock.advance(3600);
        f.start();

        f.brain->moveSighting(old, QStringLiteral("b"));

        const auto b = f.thread("b");
        EXPECT_TRUE(b->adopted) << c.name;
        if (c.touched) {
            EXPECT_EQ(b->lastLocation->title, old.title) << c.name;
            EXPECT_EQ(b->lastTouched, std::optional(oldStart)) << c.name;
        } else {
            EXPECT_EQ(b->lastLocation, std::optional(last)) << c.name;
        }
        // The window is not in front, so neither the current answer nor the recent thread may
        // change. Its entry in the day log is rewritten all the same, and the thread is adopted in
        // both cases.
        EXPECT_FALSE(f.brain->recent()) << c.name;
        EXPECT_FALSE(f.brain->current()) << c.name;
        EXPECT_EQ(f.dayFile().entries.first().match, moved(QStringLiteral("b"))) << c.name;
    }
}

TEST_F(Corrections, OtherThreadsPointingAtTheWindowStepBackToTheirPreviousPlace)
{
    const QDateTime nine = t.clock.now();
    const Sighting w = editor(QStringLiteral("Shared sheet"));
    const Sighting q = editor(QStringLiteral("Quarterly review"));
    // Xeno has two entries: the review at 08:30 and the shared sheet at 08:50. Zulu has just the
    // sheet. Once the sheet is moved to Yarn, Xeno can step back to 08:30, but the log holds no
    // other place for Zulu.
    writeToday({entryOf(q, nine.addSecs(-1800), nine.addSecs(-1500), threadMatch("x", Match::Label::seen, 0.9, "words")),
                entryOf(w, nine.addSecs(-600), nine.addSecs(-300), threadMatch("x", Match::Label::seen, 0.9, "words")),
                entryOf(w, nine.addSecs(-200), nine.addSecs(-100), threadMatch("z", Match::Label::seen, 0.9, "words"))});
    addThreads({threadAt("x", "Xeno", place(w, nine.addSecs(-600))), threadAt("y", "Yarn", std::nullopt),
                threadAt("z", "Zulu", place(w, nine.addSecs(-200)))});
    start();

    brain->moveSighting(w, QStringLiteral("y"));

    const auto x = thread("x");
    EXPECT_EQ(x->lastLocation->title, q.title);
    EXPECT_EQ(x->lastLocation->at, nine.addSecs(-1800));
    // A place rebuilt from a log entry has no document; app, title and time come from the entry.
    EXPECT_FALSE(x->lastLocation->document);
    EXPECT_EQ(x->lastTouched, std::optional(nine.addSecs(-600))) << "the last-touched time stays";
    // No other recent place: the moved window stays its last place.
    EXPECT_EQ(thread("z")->lastLocation->title, w.title);
    // The thread without a last place takes the window.
    EXPECT_EQ(thread("y")->lastLocation->title, w.title);
}

TEST_F(Corrections, UndoAfterAMoveKeepsARuleLearnedMeanwhile)
{
    const auto earlier = place(editor(QStringLiteral("Earlier plan")), t.clock.now().addSecs(-3600));
    WorkThread a = threadAt("a", "Alpha", earlier);
    WorkThread b = threadAt("b", "Beta", earlier);
    addThreads({a, b});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    stay(w, 20);
    const QList<Rule> rulesBefore = brain->rules().rules();
    const QList<WorkThread> threadsBefore = store->threads();
    const auto currentBefore = brain->current();
    const DayFile dayBefore = dayFile();

    brain->moveSighting(w, QStringLiteral("b"));
    // Makes sure the move really changed the threads; otherwise the comparison after the undo
    // would pass without proving anything.
    ASSERT_NE(store->threads(), threadsBefore);

    // The which-thread answer for another window, given while the Undo is shown.
    t.clock.advance(10);
    const Sighting other = editor(QStringLiteral("Invoice 12"));
    brain->rules().setRule(other, QStringLiteral("a"), false); // learned from an answer
    // Relies on a new rule being added at the end of the list.
    const Rule meanwhile = brain->rules().rules().last();

    brain->undo();

    // The expected list is the old rules plus the one set meanwhile. An undo that put back a copy
    // of the whole list would lose that last rule, so the move's own rule has to be reverted by
    // itself. The file must agree with the list in memory.
    QList<Rule> expected = rulesBefore;
    expected.append(meanwhile);
    EXPECT_EQ(brain->rules().rules(), expected);
    EXPECT_EQ(RuleBook::decode(readFile(t.rt().dataPath(QStringLiteral("rules.json")))), expected);
    EXPECT_EQ(store->threads(), threadsBefore);
    EXPECT_EQ(dayFile(), dayBefore);
    EXPECT_EQ(brain->current(), currentBefore);
    EXPECT_FALSE(brain->undoOffer());
}

TEST_F(Corrections, UndoRestoresOnlyTheThreeSavedFieldsAndKeepsNewThreads)
{
    addThreads({threadAt("a", "Alpha", std::nullopt)});
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    brain->moveSighting(w, QStringLiteral("a"));
    // The rename and the new thread both come after the move. Undo may reset the last place, the
    // touched time and the adopted flag of Alpha, but must not write back a whole saved thread or
    // thread list.
    store->editThread(QStringLiteral("a"), [](WorkThread& t) { t.title = QStringLiteral("Alpha renamed"); });
    store->edit([](QList<WorkThread>& list) { list.append(makeThreadRecord("n", "New")); });

    brain->undo();

    const auto a = thread("a");
    EXPECT_EQ(a->title, QStringLiteral("Alpha renamed"));
    EXPECT_FALSE(a->lastLocation);
    EXPECT_FALSE(a->lastTouched);
    EXPECT_FALSE(a->adopted);
    EXPECT_TRUE(thread("n"));
}

TEST_F(Corrections, UndoOfAThreadStartedFromAWindowDismissesItAndDropsItsRules)
{
    start();
    const Sighting w = editor(QStringLiteral("Launch plan draft"));
    // Puts the window in front first. This is why starting the thread also changes the current
    // answer, and why the undo has an earlier answer to return to.
    brain->see(w);
    const auto currentBefore = brain->current();

    brain->startThreadFromWindow(w, QStringLiteral("Launch plan"));

    ASSERT_EQ(store->threads().size(), 1);
    const WorkThread made = store->threads().last();
    EXPECT_EQ(made.title, QStringLiteral("Launch plan"));
    EXPECT_TRUE(made.adopted);
    EXPECT_FALSE(made.startedByTolm);
    ASSERT_TRUE(ruleFor(w));
    EXPECT_EQ(ruleFor(w)->threadID, std::optional(made.id));
    EXPECT_TRUE(ruleFor(w)->confirmed);
    EXPECT_EQ(brain->current(), std::optional(moved(made.id)));
    EXPECT_EQ(undoText(), QStringLiteral("Moved to Launch plan."));

    t.clock.advance(5);
    const Sighting other = editor(QStringLiteral("Invoice 12"));
    brain->rules().setRule(other, std::nullopt, true);
    brain->undo();

    ASSERT_EQ(store->threads().size(), 1);
    // The thread stays in the store and is marked as dismissed, with the time of the undo, five
    // seconds after the start, as its closing time. Its rule is removed altogether, not left
    // behind without a thread.
    EXPECT_EQ(store->threads().last().status, QStringLiteral("dismissed"));
    EXPECT_EQ(store->threads().last().closedAt, std::optional(t.clock.now()));
    EXPECT_FALSE(ruleFor(w));
    EXPECT_TRUE(ruleFor(other)) << "a rule set while the Undo was shown stays";
    EXPECT_EQ(brain->current(), currentBefore);
}

TEST_F(Corrections, StartingAThreadFromAWindowNotInFrontLeavesTheCurrentAnswer)
{
    start();
    const Sighting front = editor(QStringLiteral("Front doc"));
    brain->see(front);
    ASSERT_FALSE(brain->current());
    // Another window is in front, so the new thread takes this one without touching the current or
    // recent state. The offer to undo is made regardless.
    brain->startThreadFromWindow(editor(QStringLiteral("Other doc")), QStringLiteral("Other work"));
    EXPECT_FALSE(brain->current());
    EXPECT_FALSE(brain->recent());
    EXPECT_EQ(undoText(), QStringLiteral("Moved to Other work."));
}

TEST_F(Corrections, StartThreadAloneSetsCurrentToTheNewThread)
{
    start();
    // Called directly, startThread() sets the current answer but makes no offer; in the tests
    // above the offer appears with startThreadFromWindow(). The candidate's id is the bundle ID, a
    // bar and the title in lower case.
    brain->startThread(editor(QStringLiteral("Budget")), QStringLiteral("Budget 2027"));
    ASSERT_EQ(store->threads().size(), 1);
    EXPECT_EQ(brain->current(), std::optional(moved(store->threads().last().id)));
    EXPECT_FALSE(brain->undoOffer());
    ASSERT_EQ(brain->candidates().size(), 1);
    EXPECT_EQ(brain->candidates().first().id, QStringLiteral("org.example.Editor|budget"));
}

// The rule is written without checking that the thread exists. With no title to show, the offer
// uses the same text as a move out of all threads, and no thread is created for the id.
TEST_F(Corrections, MovingToAnIdNoThreadHasStillWritesTheRule)
{
    start();
    const Sighting w = editor(QStringLiteral("Draft"));
    brain->moveSighting(w, QStringLiteral("ghost"));
    ASSERT_TRUE(ruleFor(w));
    EXPECT_EQ(ruleFor(w)->threadID, std::optional<QString>("ghost"));
    EXPECT_EQ(undoText(), QStringLiteral("Vesk leaves this tab alone now."));
    EXPECT_TRUE(store->threads().isEmpty());
}

TEST_F(Corrections, AssigningAnUnreadableAppLastsUntilTheNextFourOClock)
{
    struct Case {
        QDateTime now;
        QDateTime until;
    };
    // The rule ends at the next 04:00 strictly after now: at 03:59 that is one minute away, at
    // 04:00 sharp a full day. In a zone that skips from 02:00 to 03:00, the last case starts at
    // 03:30 and must still end at 04:00 the same morning.
    const Case cases[] = {
        {local(2026, 3, 5, 10, 0), local(2026, 3, 6, 4, 0)},
        {local(2026, 3, 6, 3, 59), local(2026, 3, 6, 4, 0)},
        {local(2026, 3, 6, 4, 0), local(2026, 3, 7, 4, 0)},
        {local(2026, 3, 29, 1, 30).addSecs(3600), local(2026, 3, 29, 4, 0)}, // the night the clocks go forward
    };
    for (const auto& c : cases) {
        CorrectionsFixture f;
        f.t.clock.set(c.now);
        f.addThreads({threadAt("a", "Alpha", std::nullopt)});
        f.start();
        f.brain->assignPlace(QStringLiteral("Chat"), QStringLiteral("org.example.Chat"), QStringLiteral("a"));
        ASSERT_EQ(f.brain->rules().rules().size(), 1);
        const Rule r = f.brain->rules().rules().first();
        // An app that cannot be read has no title to build a key from, so the rule covers the app
        // as a whole under "*". That breadth goes with the end time: the rule lasts until the day
        // turns.
        EXPECT_EQ(r.place, QStringLiteral("*"));
        EXPECT_EQ(r.threadID, std::optional<QString>("a"));
        EXPECT_TRUE(r.confirmed);
        EXPECT_EQ(r.until, std::optional(c.until)) << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(f.thread("a")->lastTouched, std::optional(c.now));
        EXPECT_FALSE(f.brain->undoOffer());
        EXPECT_FALSE(f.brain->current());
    }
}

TEST_F(Corrections, AssigningAsNotWorkTouchesNoThread)
{
    addThreads({threadAt("a", "Alpha", std::nullopt)});
    start();
    brain->assignPlace(QStringLiteral("Chat"), QStringLiteral("org.example.Chat"), std::nullopt);
    ASSERT_EQ(brain->rules().rules().size(), 1);
    EXPECT_FALSE(brain->rules().rules().first().threadID);
    // Without a thread id there is nothing to mark as touched, so Alpha must stay as it was
    // although a rule is written.
    EXPECT_FALSE(thread("a")->lastTouched);
}

// ---------------------------------------------------------------- undo offers

TEST_F(Corrections, AnOlderOffersExpiryLeavesTheNewerOneShown)
{
    start();
    int first = 0;
    int second = 0;
    brain->offerUndo(QStringLiteral("one"), [&] { ++first; });
    const QUuid firstID = brain->undoOffer()->id;
    t.clock.advance(10);
    brain->offerUndo(QStringLiteral("two"), [&] { ++second; });
    const QUuid secondID = brain->undoOffer()->id;
    EXPECT_NE(firstID, secondID);

    // The id decides, not the order of the calls: the older offer's expiry arrives while "two" is
    // shown and must be ignored. After the second expiry, undo() finds no offer and runs neither
    // action.
    brain->expireUndo(firstID);
    EXPECT_EQ(undoText(), QStringLiteral("two"));
    brain->expireUndo(secondID);
    EXPECT_FALSE(brain->undoOffer());
    brain->undo();
    EXPECT_EQ(first + second, 0);
}

// Taking an offer tells which one, once and after its action ran (a view follows what
// the action brought back); an offer that expired or was replaced is never told taken.
TEST_F(Corrections, UndoPressedTwiceRunsTheActionOnce)
{
    start();
    int runs = 0;
    QList<std::pair<QUuid, int>> taken;
    // Stores the run counter along with the id. The expected pair {id, 1} therefore proves that
    // the signal came after the action; a signal sent first would have stored 0.
    QObject::connect(brain.get(), &Brain::undoTaken, [&](const QUuid& id) { taken.append({id, runs}); });
    brain->offerUndo(QStringLiteral("gone"), [] {});
    brain->expireUndo(brain->undoOffer()->id);
    brain->offerUndo(QStringLiteral("replaced"), [] {});
    brain->offerUndo(QStringLiteral("one"), [&] { ++runs; });
    const QUuid id = brain->undoOffer()->id;
    brain->undo();
    brain->undo();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(brain->undoOffer());
    EXPECT_EQ(taken, (QList<std::pair<QUuid, int>>{{id, 1}}));
}

TEST_F(Corrections, AnUndoAfterTheBrainIsGoneDoesNothing)
{
    addThreads({threadAt("a", "Alpha", std::nullopt)});
    start();
    brain->moveSighting(editor(QStringLiteral("Draft")), QStringLiteral("a"));
    // Copies the action out of the offer, since the offer goes away with the Brain. The copy must
    // notice that the Brain is gone and do nothing, so the move stays on disk and Alpha is still
    // adopted.
    const auto action = brain->undoOffer()->undo;
    brain.reset();
    action();
    EXPECT_TRUE(ThreadStore::decode(readFile(t.rt().dataPath(QStringLiteral("threads.json")))).first().adopted);
}

TEST_F(Corrections, RemovingTheThreadInFrontDetachesItsRulesUntilUndo)
{
    addThreads({threadAt("a", "Alpha", std::nullopt)});
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    brain->rules().setRule(w, QStringLiteral("a"), true);
    const QList<Rule> rulesBefore = brain->rules().rules();
    visit(w, 5);  // leaving it sets the recent thread
    brain->see(w); // back in front, sorted by its rule
    ASSERT_EQ(brain->current()->threadID, std::optional<QString>("a"));
    ASSERT_TRUE(brain->recent());

    brain->removeThread(*thread("a"));

    EXPECT_EQ(thread("a")->status, QStringLiteral("dismissed"));
    EXPECT_EQ(thread("a")->closedAt, std::optional(t.clock.now()));
    EXPECT_EQ(brain->current(), std::optional(moved(std::nullopt)));
    EXPECT_FALSE(brain->recent());
    const auto rule = brain->rules().findRule(w);
    ASSERT_TRUE(rule);
    // The rule is kept and loses its thread, so the window now counts as not work. Deleting the
    // rule instead would let the window be sorted afresh.
    EXPECT_FALSE(rule->threadID);
    EXPECT_TRUE(rule->confirmed);
    EXPECT_EQ(undoText(), QStringLiteral("Alpha is removed."));
    EXPECT_TRUE(debugText().contains(QStringLiteral("thread removed by you: Alpha")));

    brain->undo();
    EXPECT_EQ(thread("a")->status, QStringLiteral("open"));
    EXPECT_FALSE(thread("a")->closedAt);
    // Undo opens the thread again and points its rule back at it, but the current answer stays at
    // not work.
    EXPECT_EQ(brain->rules().rules(), rulesBefore);
    EXPECT_EQ(brain->current(), std::optional(moved(std::nullopt))) << "not restored";
}

TEST_F(Corrections, UndoOfARemovalKeepsTheAnswersGivenMeanwhile)
{
    addThreads({threadAt("a", "Alpha", std::nullopt), threadAt("b", "Beta", std::nullopt)});
    start();
    const Sighting w = editor(QStringLiteral("Draft budget"));
    const Sighting other = editor(QStringLiteral("Invoice 12"));
    brain->rules().setRule(w, QStringLiteral("a"), true);
    // Removal changes every rule that points to Alpha. Its undo must return those rules to Alpha
    // without dropping the answer for Invoice 12 that is given five seconds later.
    brain->removeThread(*thread("a"));
    t.clock.advance(5);
    brain->rules().setRule(other, QStringLiteral("b"), true); // the which-thread answer meanwhile

    brain->undo();

    EXPECT_EQ(brain->rules().findRule(w)->threadID, std::optional<QString>("a"));
    ASSERT_TRUE(brain->rules().findRule(other));
    EXPECT_EQ(brain->rules().findRule(other)->threadID, std::optional<QString>("b"));
}

TEST_F(Corrections, RemovingAThreadNoLongerStoredStillDetachesAndOffers)
{
    start();
    const Sighting w = editor(QStringLiteral("Draft"));
    brain->rules().setRule(w, QStringLiteral("gone"), true);
    // The record is not in the store, so there is nothing to dismiss and no threads file may
    // appear. The rule that still names the id is detached anyway, and the offer takes its text
    // from the record passed in.
    brain->removeThread(makeThreadRecord("gone", "Gone"));
    EXPECT_FALSE(brain->rules().findRule(w)->threadID);
    EXPECT_EQ(undoText(), QStringLiteral("Gone is removed."));
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("threads.json"))));
}

TEST_F(Corrections, NotesAreStoredAsWrittenAndAdoptTheThread)
{
    addThreads({threadAt("a", "Alpha", std::nullopt)});
    start();
    // Empty text is stored as a note too, and surrounding spaces are kept: addNote() neither trims
    // nor rejects.
    brain->addNote(QString(), QStringLiteral("a"));
    brain->addNote(QStringLiteral("  call Kim  "), QStringLiteral("a"));
    const auto a = ThreadStore::decode(readFile(t.rt().dataPath(QStringLiteral("threads.json")))).first();
    ASSERT_EQ(a.notes.size(), 2);
    EXPECT_EQ(a.notes[0].text, QString());
    EXPECT_EQ(a.notes[1].text, QStringLiteral("  call Kim  "));
    EXPECT_EQ(a.notes[1].at, t.clock.now());
    EXPECT_TRUE(a.adopted);

    // With the file deleted first, its absence afterwards shows that a note for an unknown thread
    // writes nothing at all.
    QFile::remove(t.rt().dataPath(QStringLiteral("threads.json")));
    brain->addNote(QStringLiteral("lost"), QStringLiteral("nobody"));
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("threads.json"))));
}

TEST_F(Corrections, AdoptingWritesOnlyWhenSomethingChanges)
{
    struct Case {
        bool settled;
        bool adopted;
        bool written;
    };
    // A write is due when either flag is still false. When both are set, the thread is already in
    // its final state and the file must not be touched.
    const Case cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const auto& c : cases) {
        CorrectionsFixture f;
        WorkThread a = threadAt("a", "Alpha", std::nullopt);
        a.settled = c.settled;
        a.adopted = c.adopted;
        f.addThreads({a});
        f.start();
        // The setup has already written this file. It is deleted so that its existence after
        // adoptThread() tells whether that call wrote.
        QFile::remove(f.t.rt().dataPath(QStringLiteral("threads.json")));
        f.brain->adoptThread(a);
        EXPECT_EQ(QFile::exists(f.t.rt().dataPath(QStringLiteral("threads.json"))), c.written) << c.settled << c.adopted;
        EXPECT_TRUE(f.thread("a")->settled);
        EXPECT_TRUE(f.thread("a")->adopted);
    }
}

TEST_F(Corrections, AnOfferIsShownForThirtySeconds)
{
    start();
    brain->offerUndo(QStringLiteral("one"), [] {});
    // Expiry runs on the fixture's delays, not on its clock: the offer is still there after 29
    // seconds and gone after 30.
    delays.advance(29);
    EXPECT_EQ(undoText(), QStringLiteral("one"));
    delays.advance(1);
    EXPECT_FALSE(brain->undoOffer());

    // A newer offer lives its own 30 seconds, whatever became of the older one.
    brain->offerUndo(QStringLiteral("two"), [] {});
    delays.advance(10);
    brain->offerUndo(QStringLiteral("three"), [] {});
    // "three" was made 10 seconds after "two", so this step reaches the moment when "two" would
    // expire, and that must not remove "three". Its own end comes at 10 + 30 = 40 seconds, after
    // the further 9 and 1.
    delays.advance(20);
    EXPECT_EQ(undoText(), QStringLiteral("three"));
    delays.advance(9);
    EXPECT_EQ(undoText(), QStringLiteral("three"));
    delays.advance(1);
    EXPECT_FALSE(brain->undoOffer());
}

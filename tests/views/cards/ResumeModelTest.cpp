/*
 * Drives the resume card's model over a running engine and checks what it shows once the clock,
 * the stores or the engine have changed. A typical test adds threads, sets the sorter's answer,
 * calls open(), brings a window to the front or moves the clock, then refreshes the model and
 * reads it. Actions that leave the card only write a line into a shared list, so a test can tell
 * what was asked for and how often. The switch table is tested apart from this, as a plain
 * function from facts to labels.
 */
#include "sorting/BrainFixture.h"

#include "backend/ClaudeClient.h"
#include "model/AnswerBook.h"
#include "model/AppState.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/MatcherSorter.h"
#include "views/cards/ResumeActions.h"
#include "views/cards/ResumeFooter.h"
#include "views/cards/ResumeModel.h"
#include "views/threads/ThreadName.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// A resume card over a real engine and stores on the fake platform. The test day is a
// Thursday (2026-03-05), a workday with the stop time 18:00.
struct ResumeCard : ::testing::Test, BrainFixture {
    // Declared before the model, which is given a reference to the state and a pointer to the
    // actions. Members are destroyed in reverse order, so the model goes before both of them.
    std::unique_ptr<AppState> state;
    ResumeActions actions;
    std::unique_ptr<ResumeModel> model;
    // One entry for each action asked for, in order. Comparing the whole list also catches a call
    // made twice or made too early.
    QList<QString> calls;

    // The place and the thread get the same time, so both agree on when the thread was last used.
    // The place's title is "Draft " plus the id, the title that tests give to the window of that
    // thread.
    static WorkThread withPlace(const QString& id, const QDateTime& touched)
    {
        WorkThread t = makeThreadRecord(id, QStringLiteral("Thread ") + id);
        WorkThread::Location loc;
        loc.app = QStringLiteral("Editor");
        loc.bundleID = QStringLiteral("org.example.Editor");
        loc.title = QStringLiteral("Draft ") + id;
        loc.at = touched;
        t.lastLocation = loc;
        t.lastTouched = touched;
        return t;
    }

    // Builds the state before the model, because the model's Stores dereference it. Sorter answers
    // and sorterInUse are set before this call in the tests that need them, since start() sets the
    // engine going.
    void open()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        state->editPrefs([](Preferences& p) { p.setupDone = true; });
        actions.makeThreadFromWindowAction = [this](const Sighting&, const QString& name) {
            calls << QStringLiteral("new ") + name;
        };
        actions.closeMyDayAction = [this] { calls << QStringLiteral("close my day"); };
        actions.togglePauseAction = [this] { calls << QStringLiteral("toggle"); };
        model = std::make_unique<ResumeModel>(
            ResumeModel::Stores{t.rt(), *brain, *store, *state, *layer, nullptr}, &actions);
        // No account here: the card as a build without the backend shows it, whatever this build names.
        model->setBackendConfigured(false);
        model->requestAccessibility = [this] { calls << QStringLiteral("accessibility"); };
    }

    // Jumps to a time in March 2026 and refreshes, so the checks that follow read values for the
    // new time. at(6, 2, 30) is 02:30 on the 6th.
    void at(int day, int hour, int minute)
    {
        t.clock.set(local(2026, 3, day, hour, minute));
        model->refresh();
    }
};

} // namespace

TEST_F(ResumeCard, FooterAndRestRowFollowTheStopTime)
{
    // The touch time stored here is not enough for the rest row: the checks at 17:10 and 18:05
    // expect none until a visit is sorted into the thread.
    addThreads({withPlace("a", t.clock.now().addSecs(-600))});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    open();

    at(5, 17, 10); // an hour before the stop, nothing sorted into a thread yet
    EXPECT_TRUE(model->beforeYouGo());
    EXPECT_FALSE(model->restRow());
    at(5, 18, 5);
    EXPECT_TRUE(model->beforeYouGo()) << "no thread touched today: no row, the button stays";
    EXPECT_FALSE(model->restRow());

    visit(editor(QStringLiteral("Draft a")), 20); // a thread touched today
    model->refresh();
    EXPECT_TRUE(model->restRow());
    EXPECT_FALSE(model->beforeYouGo()) << "the row and the button never show together";

    at(6, 2, 30); // the night after the workday still belongs to it
    EXPECT_TRUE(model->restRow());

    // A closing time on the day removes both offers, although the stop time has passed and a
    // thread was touched.
    state->editToday([&](Day& d) { d.closedAt = t.clock.now(); });
    model->refresh();
    EXPECT_FALSE(model->restRow());
    EXPECT_FALSE(model->beforeYouGo());

    // The call reaches the action even though neither the row nor the button shows now. The single
    // entry also proves that none of the refreshes above closed the day by themselves.
    model->closeMyDay();
    EXPECT_EQ(calls, QList<QString>{QStringLiteral("close my day")});
}

TEST_F(ResumeCard, BeforeYouGoNeedsOpenThreadsAndNoEveningCardYet)
{
    addThreads({makeThreadRecord("c", "Closed", "closed")});
    open();
    // 17:30 lies within the hour before the 18:00 stop, so the time alone would allow the button.
    // Only the lack of an open thread keeps it away, as the second half shows by adding one at the
    // same time.
    at(5, 17, 30);
    EXPECT_FALSE(model->beforeYouGo()) << "no open thread";
    EXPECT_TRUE(model->allClosed());

    addThreads({withPlace("a", t.clock.now())});
    model->refresh();
    EXPECT_TRUE(model->beforeYouGo());
    state->editToday([&](Day& d) { d.eveningShownAt = t.clock.now(); });
    model->refresh();
    EXPECT_FALSE(model->beforeYouGo()) << "the evening card was shown today";
}

TEST_F(ResumeCard, PausedSwitchAndStatus)
{
    addThreads({withPlace("a", t.clock.now())});
    open();
    EXPECT_TRUE(model->switchOn());
    EXPECT_EQ(model->switchLabel(), "Vesk is on");

    brain->pause(false);
    settle();
    model->refresh();
    EXPECT_FALSE(model->switchOn());
    // The label goes on with a time, so only its fixed beginning is compared.
    EXPECT_TRUE(model->switchLabel().startsWith("Paused since ")) << model->switchLabel().toStdString();
    EXPECT_FALSE(model->statusShown()) << "while paused only the first four lines show";
    // The model does not resume the engine itself. It passes the click to the toggle action,
    // whichever way the switch stands.
    model->toggleSwitch();
    EXPECT_EQ(calls, QList<QString>{QStringLiteral("toggle")});
}

TEST_F(ResumeCard, TabChoiceMovesTheWindowAndClosesAtOnce)
{
    // Two open threads are needed: the window is sorted into a, which leaves b as the other thread
    // to offer.
    addThreads({withPlace("a", t.clock.now().addSecs(-60)), withPlace("b", t.clock.now().addSecs(-120))});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    open();
    stay(editor(QStringLiteral("Draft a")), 20);
    model->refresh();
    ASSERT_EQ(model->statusChoice(), "Wrong thread?");
    // It folds the tab choice out: read as expanded or collapsed.
    EXPECT_TRUE(model->statusChoiceFolds());
    model->statusChoose();
    ASSERT_TRUE(model->tabChoice());
    QStringList ids;
    for (const auto& item : model->tabChoice()->buttons()->items())
        ids << item.id;
    EXPECT_EQ(ids, (QStringList{"b", "tolm.new", ""})) << "the thread of the tab is left out";

    // The checks right after this run before settle(), so one choice must at once end the picking,
    // make b today's thread and move the current window to b.
    model->tabChoice()->buttons()->choose(QStringLiteral("b"));
    EXPECT_FALSE(model->picking());
    EXPECT_EQ(state->today().currentThread, std::optional<QString>("b"));
    EXPECT_EQ(brain->current()->threadID, std::optional<QString>("b"));
    settle();
    model->refresh();
    EXPECT_FALSE(model->tabChoice());

    // Not work: the window leaves its thread; today's thread stays.
    model->statusChoose();
    ASSERT_TRUE(model->tabChoice());
    model->tabChoice()->buttons()->choose(QString());
    EXPECT_EQ(state->today().currentThread, std::optional<QString>("b"));
    EXPECT_EQ(brain->current()->kind, Match::Kind::notWork);
}

TEST_F(ResumeCard, NewThreadTakesTheProposedNameElseOneFromTheTitle)
{
    // The sorter finds no known thread but proposes a name, so the status asks "Which thread is
    // this?" instead of "Wrong thread?".
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, "ai", QStringLiteral("Tax return")); };
    open();
    stay(editor(QStringLiteral("Forms 2025 - Editor")), 20);
    model->refresh();
    ASSERT_EQ(model->statusChoice(), "Which thread is this?");
    model->statusChoose();
    ASSERT_TRUE(model->tabChoice());
    // The proposal "Tax return" wins over the window's title, "Forms 2025 - Editor", and picking
    // ends with the choice.
    model->tabChoice()->buttons()->choose(QStringLiteral("tolm.new"));
    EXPECT_EQ(calls, QList<QString>{QStringLiteral("new Tax return")});
    EXPECT_FALSE(model->picking());
}

TEST_F(ResumeCard, PickingWithoutAWindowInFrontShowsNoChoiceUntilOneIsBack)
{
    addThreads({withPlace("a", t.clock.now())});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    open();
    // Picking is a wish that outlasts the lack of a window: the flag stays set while tabChoice()
    // is null, and the choice appears at the first refresh that has a window to ask about.
    model->setPicking(true);
    EXPECT_FALSE(model->tabChoice());
    stay(editor(QStringLiteral("Draft a")), 20);
    settle();
    model->refresh();
    EXPECT_TRUE(model->tabChoice()) << "shown again without another click";
}

// The build without a backend, and no model key: the AI's turn sends nothing, so long
// after it nothing claims a server out of reach, and the place line keeps its choice.
TEST_F(ResumeCard, WithoutAModelKeyTheAIsTurnLeavesThePlaceLineAndItsChoice)
{
    // The failure record belongs to the class, not to one client, so a failure left by an earlier
    // test would break the failingSince() check below.
    ClaudeClient::clearFailure();
    MemorySecretStore secrets; // no key in the keychain, none in the environment
    ClaudeClient::Links links;
    links.secrets = &secrets;
    AnswerBook answers(t.rt());
    MatcherSorter real(Matcher::Links{&t.rt(), std::make_shared<ClaudeClient>(t.rt(), links), &answers,
                                      [] { return false; }});
    ASSERT_FALSE(real.aiClient()->usesBackend());
    // Set before open() starts the engine, so that the window below goes through the real matcher
    // and not the fixture's scripted sorter.
    sorterInUse = &real;
    WorkThread forms = withPlace("a", t.clock.now().addSecs(-600));
    // The hint matches the word "Forms" in the window title despite the capital. Thread b has no
    // hints, so the words alone settle on a.
    forms.hints = {QStringLiteral("forms")};
    addThreads({forms, withPlace("b", t.clock.now().addSecs(-900))});
    open();
    model->setBackendConfigured(false);

    // The window's words point to thread a; the AI is asked last, and cannot be.
    stay(editor(QStringLiteral("Forms 2025")), 20);
    settle();
    ASSERT_TRUE(brain->current());
    EXPECT_EQ(brain->current()->threadID, std::optional<QString>("a"));
    // A missing key is written to the debug text but does not count as a failing server, so
    // failingSince() stays empty.
    EXPECT_TRUE(debugText().contains(QStringLiteral("claude failed: noKey")));
    EXPECT_FALSE(ClaudeClient::failingSince());

    // Ten minutes on, the card must still say "Remembering" and offer "Wrong thread?". An AI turn
    // that never finished must not turn into an error line with time.
    t.clock.advance(600);
    model->refresh();
    EXPECT_EQ(model->statusChoice(), "Wrong thread?") << model->statusText().toStdString();
    EXPECT_TRUE(model->statusText().startsWith(QStringLiteral("Remembering "))) << model->statusText().toStdString();
    model->statusChoose();
    ASSERT_TRUE(model->tabChoice()) << "the tab choice opens";
    QStringList ids;
    for (const auto& item : model->tabChoice()->buttons()->items())
        ids << item.id;
    EXPECT_EQ(ids, (QStringList{"b", "tolm.new", ""}));
    // The matcher, the answer book and the secret store are locals that die at the end of this
    // body, before the fixture's members. So the model goes first, then the engine that uses the
    // matcher, and settle() runs what is still queued while those locals are alive.
    model.reset();
    brain.reset();
    settle();
}

TEST(ResumeFooter, SwitchTable)
{
    struct Case {
        const char* name;
        ResumeFooter::Facts facts;
        bool on;
        QString offHours;
        QString paused;
        ResumeFooter::Toggle toggle;
    };
    // The pause text is filled in even when paused is false. The "on" case expects an empty paused
    // label, so decide() must go by the flag and not by whether there is a text.
    auto facts = [](bool noAccess, bool paused, bool offHours, bool workday) {
        ResumeFooter::Facts f;
        f.showsNoAccess = noAccess;
        f.paused = paused;
        f.pauseText = QStringLiteral("Paused since 10:00");
        f.offHours = offHours;
        f.isWorkday = workday;
        return f;
    };
    using T = ResumeFooter::Toggle;
    // The cases fix which fact wins. Missing access beats a pause for the off label and the
    // toggle, yet the paused label still shows. A pause beats off hours: with both set, the off
    // hours label is empty. The workday flag only picks between "Turn on now" and "Turn on for
    // today".
    const QList<Case> cases = {
        {"no access and paused", facts(true, true, false, true), false, "Not seeing", "Paused since 10:00",
            T::requestAccessibility},
        {"paused", facts(false, true, true, true), false, "", "Paused since 10:00", T::togglePause},
        {"off hours on a workday", facts(false, false, true, true), false, "Turn on now", "", T::togglePause},
        {"off hours on a free day", facts(false, false, true, false), false, "Turn on for today", "", T::togglePause},
        {"on", facts(false, false, false, true), true, "", "", T::togglePause},
    };
    for (const Case& c : cases) {
        const ResumeFooter f = ResumeFooter::decide(c.facts);
        EXPECT_EQ(f.on, c.on) << c.name;
        EXPECT_EQ(f.offHoursLabel, c.offHours) << c.name;
        EXPECT_EQ(f.pausedLabel, c.paused) << c.name;
        EXPECT_EQ(f.toggle, c.toggle) << c.name;
    }
}

TEST_F(ResumeCard, ChangesOfSeveralStoresRefreshOnceOnTheNextTurn)
{
    addThreads({withPlace("a", t.clock.now())});
    open();
    int refreshes = 0;
    QObject::connect(model.get(), &ResumeModel::changed, [&] { ++refreshes; });
    // Three sources change in a row: threads, state and layer. Nothing may refresh during these
    // calls, and all of them together must give a single changed signal after settle(). Thread a
    // is passed in again but must not become a second thread: a is the heading, and b is the one
    // row in alsoOpen().
    addThreads({withPlace("a", t.clock.now()), withPlace("b", t.clock.now().addSecs(-60))});
    state->setLastMissed(QStringLiteral("Could not open the page as it was."));
    layer->setOffHours(true);
    EXPECT_EQ(refreshes, 0);
    settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(model->missedShown());
    EXPECT_EQ(model->alsoOpen().size(), 1);
    EXPECT_EQ(model->switchLabel(), "Turn on now");
}

TEST_F(ResumeCard, BodyBlocksFollowTheEngineAndAnswerThroughIt)
{
    // Closed threads come back once a day each: one for each answer to the notice.
    const auto closed = [this](const char* id) {
        WorkThread c = makeThreadRecord(id, QStringLiteral("Thread ") + id, QStringLiteral("closed"));
        c.closedAt = t.clock.now().addDays(-1);
        return c;
    };
    addThreads({withPlace("a", t.clock.now().addSecs(-60)), closed("c"), closed("d")});
    // A factory and not an object: each call hands a fresh set of actions to the caller, who owns
    // it.
    actions.questionAction = [] { return std::make_unique<QuestionActions>(); };
    open();
    EXPECT_FALSE(model->reopenBlock());
    EXPECT_FALSE(model->questionBlock());
    // Unlike the two blocks above, which are null when there is nothing to show, the undo line
    // exists from the start and only hides.
    ASSERT_TRUE(model->undoLine());
    EXPECT_FALSE(model->undoLine()->shown());

    // The reopen notice: "Close it again" keeps the thread closed, and the block goes.
    brain->noteReopened(QStringLiteral("c"));
    model->refresh();
    ASSERT_TRUE(model->reopenBlock());
    EXPECT_EQ(model->reopenBlock()->headline(), "Vesk reopened Thread c.");
    // Kept to prove that a refresh does not rebuild the block. Once closeAgain() and the next
    // refresh have removed the block, this pointer must not be used.
    ReopenBlock* shown = model->reopenBlock();
    model->refresh();
    EXPECT_EQ(model->reopenBlock(), shown) << "an unchanged notice keeps its block";
    shown->closeAgain();
    model->refresh();
    EXPECT_FALSE(brain->reopened());
    EXPECT_TRUE(store->threadWithID(QStringLiteral("c"))->isClosed());
    EXPECT_FALSE(model->reopenBlock());

    // "OK" only clears the notice.
    brain->noteReopened(QStringLiteral("d"));
    model->refresh();
    ASSERT_TRUE(model->reopenBlock());
    // Thread d was stored as closed, and nothing but noteReopened() and this answer touches it.
    // That it ends up open shows that "OK" accepts the reopening, where "Close it again" reverts
    // it.
    model->reopenBlock()->ok();
    model->refresh();
    EXPECT_FALSE(brain->reopened());
    EXPECT_FALSE(store->threadWithID(QStringLiteral("d"))->isClosed());
    EXPECT_FALSE(model->reopenBlock());

    // The question block comes and goes with the engine's question.
    brain->setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
        t.clock.now().addSecs(-300)));
    model->refresh();
    ASSERT_TRUE(model->questionBlock());
    EXPECT_EQ(model->questionBlock()->placeNameText(), "Editor");
    brain->setQuestion(std::nullopt);
    model->refresh();
    EXPECT_FALSE(model->questionBlock());

    // The undo line shows the engine's offer and takes it once.
    int undone = 0;
    // The line follows the offer without a refresh. The first undo() uses the offer up, so the
    // second finds nothing to run and the count stays at 1.
    brain->offerUndo(QStringLiteral("Moved to Thread a."), [&undone] { ++undone; });
    EXPECT_TRUE(model->undoLine()->shown());
    model->undoLine()->undo();
    model->undoLine()->undo();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(model->undoLine()->shown());
}

TEST_F(ResumeCard, TheQuestionKeepsItsListUnfoldedWhileTheThreadsChange)
{
    const QDateTime now = t.clock.now();
    addThreads({withPlace("a", now.addSecs(-60)), withPlace("b", now.addSecs(-120)), withPlace("c", now.addSecs(-180)),
        withPlace("d", now.addSecs(-240))});
    actions.questionAction = [] { return std::make_unique<QuestionActions>(); };
    open();
    brain->setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
        now.addSecs(-300)));
    model->refresh();
    // A QPointer turns null when its object is deleted. If the card replaced the block, the
    // comparison below would fail instead of reading freed memory.
    QPointer<QuestionBlock> block = model->questionBlock();
    ASSERT_TRUE(block && block->choice());
    // This item unfolds the list in place and answers nothing, so the question stays open and
    // all() turns true.
    block->choice()->choose(QStringLiteral("tolm.more"));
    ASSERT_TRUE(block->choice()->all());

    // Another thread comes, one is renamed: the same block lists them, still unfolded.
    store->edit([](QList<WorkThread>& list) {
        // The first thread was touched 60 seconds before now, so e lies 660 seconds back. That is
        // older than d at 240, which is why e is listed after d.
        list.append(withPlace("e", list.first().lastTouched->addSecs(-600)));
        list.first().title = QStringLiteral("Renamed a");
    });
    // No refresh() is called here on purpose: the card has to notice the store's change by itself,
    // through its queued refresh.
    QCoreApplication::processEvents(); // the card's refresh after the store's change
    ASSERT_EQ(model->questionBlock(), block.data());
    EXPECT_TRUE(block->choice()->all());
    QStringList labels;
    for (const FlowButtons::Item& item : block->choice()->buttons()->items())
        labels << item.label;
    // Unfolded, the list names every open thread, newest first, and ends with the two fixed
    // choices. The item that unfolded it is gone.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Renamed a"), QStringLiteral("Thread b"), QStringLiteral("Thread c"),
                          QStringLiteral("Thread d"), QStringLiteral("Thread e"), QStringLiteral("New thread"),
                          QStringLiteral("Not work")}));
}

// The hero heading, the "Also open" rows and the switch are the shared thread views;
// they are made again only when what they show changed, so a rename in progress or an
// unfolded row survives the card's refreshes.
TEST_F(ResumeCard, SharedHeadingRowsAndSwitchLastWhileTheyShowTheSame)
{
    const QDateTime now = t.clock.now();
    // The ages decide the places: a, the latest, becomes the heading, while b and c become the
    // rows in that order.
    addThreads({withPlace("a", now.addSecs(-60)), withPlace("b", now.addSecs(-600)), withPlace("c", now.addSecs(-1200))});
    open();
    // Set after the model was built and still found, because the model was given a pointer to the
    // actions.
    actions.pickUpAction = [this](const WorkThread& w) { calls << QStringLiteral("pick up ") + w.id; };

    ThreadHero* hero = model->hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name()->property("title").toString(), "Thread a");
    EXPECT_EQ(hero->lineText(), model->heroLine());
    EXPECT_EQ(hero->tabs(), model->heroTabs());
    ASSERT_EQ(model->alsoOpen().size(), 2);
    // The rows come as variants that hold a QObject pointer. The cast gives null for another type,
    // hence the check before use.
    auto* rowB = qobject_cast<OtherThreadRow*>(model->alsoOpen()[0].value<QObject*>());
    ASSERT_NE(rowB, nullptr);
    EXPECT_EQ(rowB->title(), "Thread b");
    EXPECT_EQ(rowB->secondLine(), "Editor");

    model->refresh();
    EXPECT_EQ(model->hero(), hero) << "nothing changed: the same heading";
    EXPECT_EQ(model->alsoOpen()[0].value<QObject*>(), rowB);

    store->editThread(QStringLiteral("b"), [](WorkThread& w) { w.title = QStringLiteral("Renamed"); });
    settle();
    model->refresh();
    EXPECT_EQ(model->hero(), hero) << "another thread's rename leaves the heading";
    // Fetched anew, because a row whose content changed may be a new object. rowB must not be used
    // after the rename.
    auto* renamed = qobject_cast<OtherThreadRow*>(model->alsoOpen()[0].value<QObject*>());
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->title(), "Renamed");
    EXPECT_EQ(model->alsoOpen()[1].value<QObject*>()->property("title").toString(), "Thread c");

    renamed->activate();
    // The shared switch ends in the same toggle action as the card's own toggleSwitch(), so both
    // ways in behave alike.
    model->lookingSwitch()->flip();
    EXPECT_EQ(calls, (QList<QString>{QStringLiteral("pick up b"), QStringLiteral("toggle")}));
    EXPECT_TRUE(model->lookingSwitch()->small());
    EXPECT_TRUE(model->lookingSwitch()->labelAfter());
    EXPECT_EQ(model->lookingSwitch()->label(), "Vesk is on");
}

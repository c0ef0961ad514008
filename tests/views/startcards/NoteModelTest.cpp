/*
 * Drives the note card's model over a Brain and a store with a scripted sorter: the window in
 * front decides which thread a note goes to, and committing hands the trimmed text and the
 * thread's id to recorded actions. The usual order is to add threads, script the sorter, start,
 * stay on a window, then make a card and call prepare, which fixes the target. The unsaved text
 * and the Escape hook live outside the card, so the fixture resets both. The last two tests cover
 * the undo line and the paused line.
 */
#include "design/Theme.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "sorting/BrainFixture.h"
#include "views/cards/NoteModel.h"
#include "views/cards/StillPausedLine.h"
#include "views/cards/UndoLine.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// A Brain, its store and the note's actions, recorded.
struct NoteSetup : BrainFixture {
    QList<std::pair<QString, QString>> saved;
    int cancels = 0;

    // The unsaved text is shared between cards, so words left by an earlier test would turn up in
    // this one's first card.
    NoteSetup() { unsavedNoteText().clear(); }
    ~NoteSetup()
    {
        unsavedNoteText().clear();
        noteEscapeHandler() = nullptr;
    }

    // Place and touch time are both one hour before the test clock's now, so threads made without
    // moving the clock tie on recency.
    WorkThread placed(const QString& id, const QString& status = QStringLiteral("open"))
    {
        WorkThread th = makeThreadRecord(id, id.toUpper(), status);
        WorkThread::Location l;
        l.app = QStringLiteral("Editor");
        l.bundleID = QStringLiteral("org.example.Editor");
        l.title = id;
        l.at = t.clock.now().addSecs(-3600);
        th.lastLocation = l;
        th.lastTouched = l.at;
        return th;
    }

    // Makes a new card over the same Brain and store on each call. The actions point back to this
    // fixture, so a card must not outlive it. Saving here records the pair and writes nothing to
    // the store.
    std::unique_ptr<NoteModel> card()
    {
        auto model = std::make_unique<NoteModel>(*brain, *store, t.rt(), QStringLiteral("control option space"));
        model->saveAction = [this](const QString& text, const QString& id) { saved.append({text, id}); };
        model->cancelAction = [this] { ++cancels; };
        return model;
    }

    // Sorts every window by its title: "a ..." to thread a, "c ..." to thread c, the
    // rest to no thread.
    void sortByTitle()
    {
        // A window without a title gives an empty first word and so no thread. The thread's status
        // is not looked at: "c notes" matches c even when c is closed, and the model has to deal
        // with that.
        sorter.answer = [](const Sighting& s) {
            const QString first = s.title.value_or(QString()).section(QLatin1Char(' '), 0, 0);
            if (first == u"a" || first == u"c")
                return threadMatch(first, Match::Label::seen, 0.9, QStringLiteral("words"));
            return kindMatch(Match::Kind::notWork, QStringLiteral("words"));
        };
    }
};

// NoteSetup stands apart from the gtest class so that a test can also make one itself, as the
// table of cases below does.
struct Note : ::testing::Test, NoteSetup {};

TEST_F(Note, TheTargetFollowsTheWindowInFrontUntilTheCardAppears)
{
    struct Case {
        const char* name;
        std::function<void(NoteSetup&)> setUp;
        std::optional<QString> target;
    };
    const QList<Case> cases = {
        {"a window in an open thread", [](NoteSetup& n) { n.stay(n.editor(QStringLiteral("a draft")), 20); },
         QStringLiteral("a")},
        {"a window in a closed thread: the most recently touched open thread",
         [](NoteSetup& n) { n.stay(n.editor(QStringLiteral("c notes")), 20); }, QStringLiteral("b")},
        {"a window in no thread", [](NoteSetup& n) { n.stay(n.editor(QStringLiteral("lunch")), 20); }, std::nullopt},
        {"a window in a thread while paused",
         [](NoteSetup& n) {
             // Sorted to a before the pause, so the missing target comes from the pause and not
             // from an unsorted window.
             n.stay(n.editor(QStringLiteral("a draft")), 20);
             n.brain->pause(true);
         },
         std::nullopt},
        {"no window, a thread left a moment ago",
         [](NoteSetup& n) {
             n.visit(n.editor(QStringLiteral("a draft")), 20);
             n.t.clock.advance(599);
         },
         QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        // A new setup for each case keeps a pause or a moved clock from reaching the next one.
        NoteSetup n;
        // b is listed before a and both have the same touch time, so swapping them could change
        // the result of the closed thread's case.
        n.addThreads({n.placed(QStringLiteral("b")), n.placed(QStringLiteral("a")),
                      n.placed(QStringLiteral("c"), QStringLiteral("closed"))});
        n.sortByTitle();
        n.start();
        c.setUp(n);
        auto model = n.card();
        EXPECT_EQ(model->target() ? std::optional(model->target()->id) : std::nullopt, c.target) << c.name;
        EXPECT_EQ(model->hasTarget(), c.target.has_value()) << c.name;
        // Until here the target is worked out live; prepare puts it into `chosen`, which stays
        // empty when there is none.
        model->prepare();
        EXPECT_EQ(model->chosen(), c.target) << c.name;
        EXPECT_TRUE(model->focused()) << c.name;
    }
}

TEST_F(Note, TheFrozenTargetStaysWhenTheWindowChanges)
{
    addThreads({placed(QStringLiteral("a")), placed(QStringLiteral("b"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    stay(editor(QStringLiteral("lunch")), 20);
    EXPECT_EQ(model->targetID(), QStringLiteral("a"));
    EXPECT_EQ(model->targetTitle(), QStringLiteral("A"));
    // The target stays A, while the window line names the window in front now. The title sits
    // between two Unicode isolate characters, so a right-to-left title can't reorder the text
    // around it.
    EXPECT_EQ(model->targetTooltip(), QStringLiteral("A\nWindow: Editor \u00B7 \u2068lunch\u2069"));
}

TEST_F(Note, CommittingTrimsAndSavesToTheTarget)
{
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    model->setText(QStringLiteral("  call Ana \n"));
    // The raw text is kept as soon as it is set. Trimming waits for commit, and the length logged
    // there is that of the trimmed text: "call Ana" has 8 characters.
    EXPECT_EQ(unsavedNoteText(), QStringLiteral("  call Ana \n"));
    model->commit();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0], std::make_pair(QStringLiteral("call Ana"), QStringLiteral("a")));
    EXPECT_TRUE(unsavedNoteText().isEmpty());
    EXPECT_TRUE(card()->text().isEmpty()) << "the next card starts empty";
    EXPECT_TRUE(debugText().contains(QStringLiteral(" note commit length=8 target=a\n")));
    EXPECT_FALSE(debugText().contains(QStringLiteral("Ana"))) << "the log holds what the user typed";
}

// The words kept from a note closed unsaved come into the field only once the card's
// window has the keyboard: a field made with them is told to a screen reader before the
// window comes, and Orca then reads neither the field nor the words. Keys typed before
// (the window not yet told it has the keyboard) go after the kept words; nothing is lost.
TEST_F(Note, KeptWordsComeIntoTheFieldOnceTheWindowHasTheKeyboard)
{
    addThreads({placed(QStringLiteral("a"))});
    start();
    {
        // Leaving this block destroys the card without a commit or a cancel, and its words stay in
        // the shared unsaved text.
        auto first = card();
        first->edit(QStringLiteral("call Ana"));
        EXPECT_EQ(first->fieldText(), QStringLiteral("call Ana")) << "typed words show at once";
    }
    auto model = card();
    model->prepare();
    EXPECT_EQ(model->text(), QStringLiteral("call Ana"));
    EXPECT_TRUE(model->fieldText().isEmpty());
    int changes = 0;
    // Connected after prepare, so the count covers windowTookKeyboard alone.
    QObject::connect(model.get(), &NoteModel::textChanged, [&] { ++changes; });
    model->windowTookKeyboard();
    EXPECT_EQ(model->fieldText(), QStringLiteral("call Ana"));
    EXPECT_EQ(changes, 1);
    model->windowTookKeyboard();
    EXPECT_EQ(changes, 1) << "once";

    auto early = card();
    // The field is still empty here, so edit gets just the new keys. The model puts the kept words
    // in front: "call Ana" and " at 5" become "call Ana at 5".
    early->edit(QStringLiteral(" at 5"));
    EXPECT_EQ(early->fieldText(), QStringLiteral("call Ana at 5"));
    EXPECT_EQ(unsavedNoteText(), QStringLiteral("call Ana at 5"));
}

TEST_F(Note, ABlankCommitClosesWithoutSavingAndKeepsTheField)
{
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    // Trims to length 0. There is a target, so it is the blank text that sends commit to the
    // cancel action.
    model->setText(QStringLiteral(" \n "));
    model->commit();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(unsavedNoteText(), QStringLiteral(" \n "));
    EXPECT_TRUE(debugText().contains(QStringLiteral(" note commit length=0 target=a\n")));
}

TEST_F(Note, ANoteWithALineBreakIsLoggedByItsLengthAlone)
{
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    model->setText(QStringLiteral("first\nsecond"));
    model->commit();
    EXPECT_EQ(saved.value(0).first, QStringLiteral("first\nsecond"));
    // 5 + 1 + 6 = 12: trimming works on the ends and leaves the line break inside alone.
    EXPECT_TRUE(debugText().contains(QStringLiteral(" note commit length=12 target=a\n")));
    EXPECT_FALSE(debugText().contains(QStringLiteral("second")));
}

TEST_F(Note, WithoutATargetTheNoteWaitsForAThread)
{
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("lunch")), 20);
    auto model = card();
    model->prepare();
    EXPECT_FALSE(model->hasTarget());
    EXPECT_EQ(model->targetTitle(), QStringLiteral("Pick a thread"));
    EXPECT_TRUE(model->showsMakeThread());
    EXPECT_FALSE(model->showsPickFirst()) << "nothing typed yet";
    model->setText(QStringLiteral("idea"));
    EXPECT_TRUE(model->showsPickFirst());
    model->commit();
    EXPECT_TRUE(model->picking());
    // Commit opens the picker rather than toggling it, so a second Return does not shut it.
    // Neither action runs, and the text stays for the commit after a thread is chosen.
    model->commit();
    EXPECT_TRUE(model->picking()) << "stays open";
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(debugText().contains(QStringLiteral(" note commit length=4 target=nil\n")));

    model->choose(QStringLiteral("a"));
    EXPECT_FALSE(model->picking());
    EXPECT_TRUE(model->focused());
    model->commit();
    EXPECT_EQ(saved.value(0), std::make_pair(QStringLiteral("idea"), QStringLiteral("a")));
}

// Return without a thread is refused aloud, every time: only the key would be heard
// otherwise, and the user would believe the note was kept.
TEST_F(Note, ARefusedNoteIsSaidToAScreenReader)
{
    FakeDesktopSettings settings;
    settings.screenReader = true;
    FakeAppCatalog apps;
    // The theme is not passed to the card, yet the card's announcements arrive at its announcer,
    // so it is set up before the card is made.
    Theme theme(settings, &apps);
    QSignalSpy said(&theme.announcer(), &Announcer::said);
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("lunch")), 20);
    auto model = card();
    model->prepare();
    model->setText(QStringLiteral("idea"));
    model->commit();
    model->commit();
    ASSERT_EQ(said.count(), 2);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Pick a thread first."));
    // A thread chosen (by its number key or by the list) says where the note goes.
    model->choose(QStringLiteral("a"));
    ASSERT_EQ(said.count(), 3);
    EXPECT_EQ(said.at(2).at(0).toString(), QStringLiteral("Goes to A"));
    model->commit();
    EXPECT_EQ(said.count(), 3) << "a kept note says nothing";
}

TEST_F(Note, ThePickerListsTheOtherOpenThreadsAndAChoiceShutsIt)
{
    addThreads({placed(QStringLiteral("a")), placed(QStringLiteral("b")), placed(QStringLiteral("c"), QStringLiteral("closed"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    EXPECT_EQ(model->choice(), nullptr);
    model->togglePicker();
    ASSERT_NE(model->choice(), nullptr);
    // A copy of the list, so the id passed to choose stays valid while that call takes the choice
    // away.
    const auto items = model->choice()->buttons()->items();
    ASSERT_EQ(items.size(), 1) << "the target itself and closed threads are left out";
    EXPECT_TRUE(model->choice()->buttons()->numbered());
    model->choice()->buttons()->choose(items.first().id);
    EXPECT_FALSE(model->picking());
    EXPECT_EQ(model->choice(), nullptr);
    EXPECT_EQ(model->targetID(), QStringLiteral("b"));
}

TEST_F(Note, TheChosenThreadRemovedMeanwhileLeavesNoTarget)
{
    addThreads({placed(QStringLiteral("a")), placed(QStringLiteral("b"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("a draft")), 20);
    auto model = card();
    model->prepare();
    model->setText(QStringLiteral("idea"));
    // Replaces the whole list, so the chosen id a no longer names a thread. b is open and could
    // take the note, but the user did not choose it; commit opens the picker instead.
    store->setThreads({placed(QStringLiteral("b"))});
    EXPECT_FALSE(model->hasTarget()) << "no fallback to another thread";
    EXPECT_TRUE(model->showsMakeThread());
    EXPECT_TRUE(model->showsPickFirst());
    model->commit();
    EXPECT_TRUE(model->picking());
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(Note, MakeAThreadFilesTheNoteIntoTheNewThreadOnly)
{
    addThreads({placed(QStringLiteral("a"))});
    sortByTitle();
    start();
    stay(editor(QStringLiteral("Budget review")), 20);
    auto model = card();
    model->prepare();
    model->setText(QStringLiteral("idea"));
    model->makeThread();
    ASSERT_EQ(store->threads().size(), 2);
    // Relies on a new thread being appended; the size check above makes sure that the last one is
    // not a.
    const QString made = store->threads().last().id;
    EXPECT_EQ(model->targetID(), made);
    EXPECT_FALSE(model->showsMakeThread());
    EXPECT_FALSE(model->showsPickFirst());
    model->commit();
    EXPECT_EQ(saved.value(0), std::make_pair(QStringLiteral("idea"), made));
}

TEST_F(Note, MakeAThreadWithoutAWindowFilesNothingElsewhere)
{
    addThreads({placed(QStringLiteral("a")), placed(QStringLiteral("b"), QStringLiteral("closed"))});
    start();
    auto model = card();
    // No window was visited and prepare was not called, so `chosen` starts empty. The store's last
    // thread is the closed b, and taking the last one without checking that a thread was added
    // would file the note there.
    model->setText(QStringLiteral("idea"));
    model->makeThread();
    EXPECT_EQ(model->chosen(), std::nullopt) << "not the store's last thread";
    EXPECT_EQ(store->threads().size(), 2);
}

TEST_F(Note, EscapeShutsThePickerFirstAndNeverReachesAGoneCard)
{
    addThreads({placed(QStringLiteral("a"))});
    start();
    auto model = card();
    model->prepare();
    model->togglePicker();
    ASSERT_TRUE(model->picking());
    // The handler returns true when the card used up the key, here to shut the picker, and false
    // when Escape is left to close the card.
    EXPECT_TRUE(noteEscapeHandler()());
    EXPECT_FALSE(model->picking());
    EXPECT_FALSE(noteEscapeHandler()()) << "the second Escape closes the card";

    // A newer card takes the hook; the older card going does not clear it.
    auto newer = card();
    newer->prepare();
    // The hook belongs to the card prepared last, so an older card that closes must first see
    // whether the hook is still its own.
    model->closed();
    newer->togglePicker();
    ASSERT_TRUE(noteEscapeHandler());
    EXPECT_TRUE(noteEscapeHandler()());

    // Destroyed without a call to closed(), so the destructor has to clear the hook; a handler
    // left behind would reach into a dead object.
    newer.reset();
    EXPECT_FALSE(noteEscapeHandler()) << "nothing is left of a gone card";
}

TEST_F(Note, UndoTwiceRunsOnce)
{
    start();
    UndoLine line(*brain);
    EXPECT_FALSE(line.shown());
    int runs = 0;
    brain->offerUndo(QStringLiteral("Moved to PLAN."), [&] { ++runs; });
    EXPECT_TRUE(line.shown());
    EXPECT_EQ(line.text(), QStringLiteral("Moved to PLAN."));
    // The first call uses up the offer and hides the line, which leaves the second with nothing to
    // run.
    line.undo();
    line.undo();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(line.shown());
}

TEST_F(Note, ThePausedLineFollowsThePause)
{
    start();
    StillPausedLine line(*brain, t.clock);
    int turnOns = 0;
    line.turnOnAction = [&] { ++turnOns; };
    EXPECT_FALSE(line.shown());
    brain->pause(false); // until turned on
    EXPECT_TRUE(line.shown());
    EXPECT_EQ(line.text(), QStringLiteral("Vesk is still paused, since 09:00."));
    // The action here just counts, so the test lifts the pause itself below.
    line.turnOn();
    EXPECT_EQ(turnOns, 1);
    brain->unpause();
    EXPECT_FALSE(line.shown());
    // The line is for a pause that lasts until it is turned off by hand; one that runs out after
    // an hour shows nothing.
    brain->pause(true); // an hour
    EXPECT_FALSE(line.shown());
}

} // namespace

// The evening card driven through its QML as the user would: shown in the card panel
// the program uses, with keys and clicks under the test display, checked on the model,
// the stores, the program's actions and the panel (EveningCard.qml and its blocks).
#include "CardDrive.h"

#include "model/AppState.h"
#include "views/cards/ClosesItself.h"
#include "sorting/BrainFixture.h"
#include "views/cards/EveningActions.h"
#include "views/cards/EveningView.h"
#include "support/KeyboardPlace.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

struct EveningCardFixture : ::testing::Test, CardDrive {
    BrainFixture f;
    std::unique_ptr<AppState> state;
    EveningActions actions;
    std::unique_ptr<EveningView> model;
    QStringList calls;
    int closes = 0;
    int minutes = 0; // the day's entries so far, ten minutes each, back from now

    EveningCardFixture()
    {
        ClosesItself::setDefaultContext({&f.delays, nullptr, [] { return false; }});
        f.start();
        state = std::make_unique<AppState>(f.t.rt());
        actions.goodNightAction = [this] { calls.append(QStringLiteral("goodNight")); };
        actions.laterAction = [this] { calls.append(QStringLiteral("later")); };
        actions.pickUpAction = [this](const WorkThread& t) { calls.append(QStringLiteral("pickUp ") + t.id); };
        model = std::make_unique<EveningView>(f.t.rt(), *f.brain, *f.store, *state, actions);
        addThread(QStringLiteral("a"), 3);
        addThread(QStringLiteral("b"), 2);
    }

    ~EveningCardFixture() override
    {
        drop();
        model.reset();
        ClosesItself::setDefaultContext({});
    }

    // A thread worked in today in `places` places of ten minutes, with a last place (so
    // it can be tomorrow's pick); more places make a longer day, listed first.
    void addThread(const QString& id, int places)
    {
        WorkThread t = makeThreadRecord(id, id.toUpper());
        WorkThread::Location last;
        last.app = QStringLiteral("Editor");
        last.bundleID = QStringLiteral("org.example.Editor");
        last.title = id + QStringLiteral(".txt");
        t.lastLocation = last;
        QList<WorkThread> all = f.store->threads();
        all.append(t);
        f.store->setThreads(all);
        for (int i = 0; i < places; ++i) {
            DayEntry e;
            minutes += 10;
            e.start = f.t.clock.now().addSecs(-60 * minutes);
            e.end = e.start.addSecs(300);
            e.app = QStringLiteral("Editor");
            e.bundleID = QStringLiteral("org.example.Editor");
            e.title = id + QString::number(i) + QStringLiteral(".txt");
            e.match = threadMatch(id, Match::Label::confirmed, 1, QStringLiteral("rule"));
            f.brain->dayLog().day().entries.append(e);
        }
        f.brain->dayLog().save();
    }

    void show()
    {
        CardPanel::Showing s;
        s.view = EveningView::viewSource();
        s.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())}};
        s.tag = QStringLiteral("evening");
        s.anchor = {CardPanel::Anchor::Kind::topRight, {}};
        s.width = 520;
        s.followsContent = true; // as the program shows it
        s.onClose = [this] { ++closes; };
        CardDrive::show(s, f.t.rt());
    }
    void settle() { frame(); }

    // The row of a thread's block.
    QQuickItem* rowOf(const QString& id) const
    {
        for (int i = 0; QQuickItem* row = find(QStringLiteral("eveningRow"), i); ++i)
            for (QQuickItem* up = row; up; up = up->parentItem())
                if (up->property("threadID").toString() == id)
                    return row;
        return nullptr;
    }
    // Tab until a thread's row has the keyboard; the row reached, or none.
    QQuickItem* tabToRow()
    {
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Tab);
            if (focused() && focused()->objectName() == QLatin1String("eveningRow"))
                return focused();
        }
        return nullptr;
    }
    // Points at a thread's row and clicks one of its hover buttons.
    void clickRowButton(const QString& id, const char* button)
    {
        hover(rowOf(id));
        QQuickItem* row = rowOf(id);
        ASSERT_TRUE(row);
        click(find(QString::fromLatin1(button), 0, row));
    }
    // Opens a thread's note field from its button and lets it open.
    void openNote(const QString& id)
    {
        clickRowButton(id, "noteButton");
        finishMotion();
    }
    QString note(const char* id) const
    {
        return f.store->threadWithID(QString::fromLatin1(id))->noteForNextTime().value_or(QString());
    }
};

} // namespace

TEST_F(EveningCardFixture, ReturnClosesTheDayOnlyWhileNoFieldIsOpenAndNoRowHasTheKeyboard)
{
    show();
    // A row with the keyboard takes Return itself and picks its thread up.
    ASSERT_EQ(tabToRow(), rowOf(QStringLiteral("a")));
    press(Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp a")});
    EXPECT_FALSE(state->today().closedAt);

    // With a note field open, Return writes the note and leaves the day open; the
    // keyboard is back on the button that opened the field, where the next Return
    // opens it again, and Escape closes it.
    openNote(QStringLiteral("b"));
    ASSERT_EQ(model->focusedField(), QStringLiteral("b"));
    type("Call Anna");
    press(Qt::Key_Return);
    EXPECT_EQ(note("b"), QStringLiteral("Call Anna"));
    EXPECT_FALSE(state->today().closedAt);
    press(Qt::Key_Return);
    EXPECT_FALSE(state->today().closedAt);
    EXPECT_TRUE(find(QStringLiteral("noteField")));
    press(Qt::Key_Escape);
    EXPECT_FALSE(find(QStringLiteral("noteField")));
    EXPECT_FALSE(state->today().closedAt);

    // Where the user has reached no control, Return presses "See you tomorrow".
    drop();
    show();
    press(Qt::Key_Return);
    EXPECT_TRUE(state->today().closedAt);
    EXPECT_TRUE(find(QStringLiteral("eveningDone")));
}

namespace {

// The control with the keyboard as "name:thread" ("closeButton:b"), the thread being the
// row or line it stands in, if any.
QString stopOf(QQuickItem* item)
{
    if (!item)
        return QStringLiteral("nothing");
    for (QQuickItem* up = item; up; up = up->parentItem())
        if (!up->property("threadID").toString().isEmpty())
            return item->objectName() + u':' + up->property("threadID").toString();
    return item->objectName();
}

// Keys typed after a note field closed never reach it: they wrote the thread's note from
// a field no longer shown, and the next Return wrote what Escape had kept back. The
// keyboard is back on the button that opened the field, named for a screen reader.
void closingTheFieldGivesTheKeyboardBack(EveningCardFixture& t, int closingKey, const char* noteAfter,
    const char* buttonAfter)
{
    t.show();
    t.openNote(QStringLiteral("a"));
    ASSERT_TRUE(t.find(QStringLiteral("noteField")));
    EXPECT_EQ(t.focused(), t.find(QStringLiteral("noteField")));
    t.type("Call Anna");
    t.press(closingKey);
    t.finishMotion();
    EXPECT_FALSE(t.find(QStringLiteral("noteField")));
    EXPECT_EQ(stopOf(t.focused()), QStringLiteral("noteButton:a"));
    EXPECT_TRUE(keyboardOnNamedControl(t.window()));
    EXPECT_EQ(keyboardName(t.window()), QString::fromLatin1(buttonAfter));
    EXPECT_EQ(t.note("a"), QString::fromLatin1(noteAfter));
    t.type("zz");
    EXPECT_EQ(t.note("a"), QString::fromLatin1(noteAfter));
    // The card answers its own keys again: Escape puts it away, and nothing is written.
    t.press(Qt::Key_Escape);
    EXPECT_FALSE(t.cards->isShowing());
    EXPECT_EQ(t.closes, 1);
    EXPECT_EQ(t.note("a"), QString::fromLatin1(noteAfter));
    EXPECT_FALSE(t.state->today().closedAt);
}

} // namespace

TEST_F(EveningCardFixture, ReturnInANoteFieldWritesItAndGivesTheKeyboardBackToItsButton)
{
    closingTheFieldGivesTheKeyboardBack(*this, Qt::Key_Return, "Call Anna", "Change note for A");
}

TEST_F(EveningCardFixture, EscapeInANoteFieldKeepsItUnwrittenAndGivesTheKeyboardBackToItsButton)
{
    closingTheFieldGivesTheKeyboardBack(*this, Qt::Key_Escape, "", "Note A");
}

TEST_F(EveningCardFixture, EscapeInTheNoteFieldKeepsTheTextAndWritesNothing)
{
    show();
    openNote(QStringLiteral("a"));
    type("Half done");
    press(Qt::Key_Escape);
    EXPECT_TRUE(cards->isShowing()); // the field closed, not the card
    EXPECT_FALSE(f.store->threadWithID(QStringLiteral("a"))->noteForNextTime());
    EXPECT_FALSE(find(QStringLiteral("noteField")));
    openNote(QStringLiteral("a"));
    QQuickItem* field = find(QStringLiteral("noteField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Half done"));
    // Opened with text, the field has it selected: what is typed replaces it.
    EXPECT_EQ(focused(), field);
    EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("Half done"));
    type("Done");
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Done"));
    press(Qt::Key_Escape);
    openNote(QStringLiteral("a"));
    // Closing the day writes what was kept.
    press(Qt::Key_Escape);
    click(find(QStringLiteral("closeDayButton")));
    EXPECT_TRUE(state->today().closedAt);
    EXPECT_EQ(note("a"), QStringLiteral("Done"));
}

TEST_F(EveningCardFixture, TabReachesTheRowsAndReturnPicksTheFocusedOneUp)
{
    show();
    EXPECT_EQ(focused(), card.data());
    // Tab walks the card's controls; the first row on the way takes Return.
    QQuickItem* reached = tabToRow();
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached, rowOf(QStringLiteral("a")));
    press(Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp a")});
    EXPECT_FALSE(state->today().closedAt);
    // Ctrl and a digit is nothing on this card.
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp a")});
}

TEST_F(EveningCardFixture, TheHoveredRowsCloseButtonClosesItsThreadAndUndoBringsItBack)
{
    show();
    clickRowButton(QStringLiteral("b"), "closeButton");
    finishMotion();
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("closed"));
    EXPECT_EQ(countOf(QStringLiteral("eveningRow")), 1);
    ASSERT_TRUE(find(QStringLiteral("undoButton")));
    click(find(QStringLiteral("undoButton")));
    finishMotion();
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("open"));
    EXPECT_EQ(countOf(QStringLiteral("eveningRow")), 2);
    EXPECT_FALSE(find(QStringLiteral("undoButton")));
}

TEST_F(EveningCardFixture, ARowNamesItsFourActionsToAssistiveToolsAndEachDoesItsPart)
{
    show();
    const QStringList names{QAccessibleActionInterface::pressAction(),
        QStringLiteral("Its tabs, newest first. Click one to open it."), QStringLiteral("Close"),
        QStringLiteral("Pick up"), QStringLiteral("Note"), QAccessibleActionInterface::setFocusAction()};
    const auto act = [&](const QString& id, const QString& name) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rowOf(id));
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->actionInterface()->actionNames(), names);
        a->actionInterface()->doAction(name);
        frame();
    };
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rowOf(QStringLiteral("a")));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("A"));
    // Its buttons name the thread they act on.
    for (const auto& [button, name] : {std::pair{"closeButton", "Close A"}, std::pair{"noteButton", "Note A"}}) {
        QQuickItem* block = rowOf(QStringLiteral("a"));
        while (block && block->property("threadID").toString() != QStringLiteral("a"))
            block = block->parentItem();
        ASSERT_TRUE(block);
        QQuickItem* b = block->findChild<QQuickItem*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), QString::fromLatin1(name));
    }

    // "Its tabs" unfolds the row's tab list and folds it again.
    EXPECT_FALSE(find(QStringLiteral("trailLoader")));
    act(QStringLiteral("a"), names.at(1));
    EXPECT_TRUE(find(QStringLiteral("trailLoader")));
    act(QStringLiteral("a"), names.at(1));
    finishMotion();
    EXPECT_FALSE(find(QStringLiteral("trailLoader")));
    // "Pick up" is the card's pick-up of the thread.
    act(QStringLiteral("a"), names.at(3));
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp a")});
    // "Note" opens the thread's note field.
    act(QStringLiteral("a"), names.at(4));
    finishMotion();
    EXPECT_TRUE(find(QStringLiteral("noteField")));
    // "Close" closes the thread: its block leaves the list.
    act(QStringLiteral("b"), names.at(2));
    finishMotion();
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("closed"));
    EXPECT_FALSE(rowOf(QStringLiteral("b")));
}

TEST_F(EveningCardFixture, ItsButtonsDoWhatTheySay)
{
    show();
    // "Pick another" opens the other threads; one of them becomes tomorrow's.
    ASSERT_EQ(model->pickUpThread()->id, QStringLiteral("a"));
    click(find(QStringLiteral("pickAnother")));
    finishMotion();
    QQuickItem* choices = find(QStringLiteral("choiceFold"));
    ASSERT_TRUE(choices);
    QQuickItem* first = textIn(choices, QStringLiteral("B"));
    click(first);
    finishMotion();
    EXPECT_EQ(state->today().startFrom, QStringLiteral("b"));
    EXPECT_FALSE(model->choosing());

    // A feeling word stores its key; the same word again clears it.
    click(find(QStringLiteral("feeling-okay")));
    EXPECT_EQ(state->today().feeling, QStringLiteral("okay"));
    click(find(QStringLiteral("feeling-okay")));
    EXPECT_FALSE(state->today().feeling);

    // "Not yet" puts the card away for later.
    click(find(QStringLiteral("laterButton")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("later")});
}

TEST_F(EveningCardFixture, TheDayClosedHereClosesTheCardFiveSecondsLater)
{
    show();
    click(find(QStringLiteral("closeDayButton")));
    ASSERT_TRUE(model->done());
    f.delays.advance(4.9);
    EXPECT_TRUE(calls.isEmpty());
    f.delays.advance(0.2);
    EXPECT_EQ(calls, QStringList{QStringLiteral("goodNight")});
}

TEST_F(EveningCardFixture, ADayClosedEarlierShowsTheDoneStateAndStays)
{
    show();
    state->editToday([&](Day& d) { d.closedAt = f.t.clock.now(); });
    settle();
    EXPECT_TRUE(find(QStringLiteral("eveningDone")));
    f.delays.advance(30);
    EXPECT_TRUE(calls.isEmpty());
    click(find(QStringLiteral("backButton")));
    EXPECT_TRUE(find(QStringLiteral("eveningMain")));
    click(find(QStringLiteral("closeDayButton")));
    click(find(QStringLiteral("goodNightButton")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("goodNight")});
}

namespace {

// What each motion of the card starts from: the user's step.
struct Motion {
    const char* name;
    std::function<void(EveningCardFixture&)> step;
};

void PrintTo(const Motion& m, std::ostream* os)
{
    *os << m.name;
}

const Motion kMotions[] = {
    {"ABlockLeavesAsItsThreadCloses", [](EveningCardFixture& t) { t.clickRowButton(QStringLiteral("b"), "closeButton"); }},
    {"TheNoteFieldOpensFromItsButton", [](EveningCardFixture& t) { t.clickRowButton(QStringLiteral("a"), "noteButton"); }},
    {"TheOtherThreadsOpenUnderPickAnother", [](EveningCardFixture& t) { t.click(t.find(QStringLiteral("pickAnother"))); }},
    {"TheHeavyDaysNoteComesIn", [](EveningCardFixture& t) { t.click(t.find(QStringLiteral("feeling-heavy"))); }},
    {"TheHiddenBlocksJoinTheList", [](EveningCardFixture& t) { t.click(t.find(QStringLiteral("moreButton"))); }},
};

// One motion of the card, over six threads (one hidden behind "more").
struct EveningMotion : EveningCardFixture, ::testing::WithParamInterface<Motion> {
    EveningMotion()
    {
        for (const char* id : {"c", "d", "e", "f"})
            addThread(QString::fromLatin1(id), 1);
    }
};

} // namespace

TEST_P(EveningMotion, MovesAndTheWindowFollowsEveryFrame)
{
    show();
    const int before = int(std::ceil(card->implicitHeight()));
    recordFrames();
    GetParam().step(*this);
    QList<int> heights;
    for (int i = 0; i < 100; ++i) {
        motion.step(16);
        frame();
        heights.append(int(std::ceil(card->implicitHeight())));
    }
    ASSERT_FALSE(frames.isEmpty());
    // Each frame is drawn at the height the card has when it is drawn: the window
    // takes that height before the frame begins.
    for (const Frame& fr : frames) {
        EXPECT_EQ(fr.atStart, fr.window);
        EXPECT_EQ(fr.window, fr.content);
    }
    // It moved: frames at heights between where it started and where it ended.
    const int after = heights.last();
    EXPECT_NE(after, before);
    int between = 0;
    for (int h : heights)
        if (h != after && h != before)
            ++between;
    EXPECT_GE(between, 3);
    EXPECT_EQ(window()->height(), after);
}

TEST_P(EveningMotion, ReduceMotionMakesTheChangeAtOnce)
{
    settings.lessMotion = true;
    show();
    const double before = card->implicitHeight();
    GetParam().step(*this);
    const double now = card->implicitHeight();
    EXPECT_NE(now, before);
    finishMotion();
    EXPECT_EQ(card->implicitHeight(), now);
    EXPECT_EQ(window()->height(), int(std::ceil(now)));
}

INSTANTIATE_TEST_SUITE_P(Card, EveningMotion, ::testing::ValuesIn(kMotions),
    [](const ::testing::TestParamInfo<Motion>& info) { return std::string(info.param.name); });

// Seven threads on a screen 800 high with its panel at the bottom: "Pick another" opens
// more than the screen holds. The card stays on the screen with its title and footer in
// its window; the middle scrolls to the last choice, which a click then picks.
TEST_F(EveningCardFixture, OnASmallScreenTheMiddleScrollsAndTheTitleAndFooterStay)
{
    screens.list = {{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 770)}};
    for (const char* id : {"c", "d", "e", "f", "g"})
        addThread(QString::fromLatin1(id), 1);
    show();
    click(find(QStringLiteral("pickAnother")));
    finishMotion();
    ASSERT_TRUE(model->choosing());

    const QRect frame = window()->geometry();
    EXPECT_TRUE(QRect(0, 0, 1280, 770).contains(frame)) << frame.y() << " " << frame.height();
    EXPECT_EQ(frame.height(), int(std::ceil(card->implicitHeight())));
    EXPECT_EQ(frame.height(), 750);
    const auto inside = [&](const char* name) {
        QQuickItem* item = find(QString::fromLatin1(name));
        if (!item)
            return false;
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return at.top() >= 0 && at.bottom() <= frame.height();
    };
    for (const char* name : {"headerSentence", "laterButton", "closeDayButton"})
        EXPECT_TRUE(inside(name)) << name;

    QQuickItem* body = find(QStringLiteral("eveningBody"));
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->property("scrolls").toBool());
    // The wheel brings the last choice into view.
    QQuickItem* last = textIn(find(QStringLiteral("choiceFold")), QStringLiteral("G"));
    ASSERT_TRUE(last);
    for (int i = 0; i < 40 && !(last->mapToItem(body, QPointF(0, last->height())).y() <= body->height()); ++i) {
        QWheelEvent wheel(QPointF(centre(body)), window()->mapToGlobal(QPointF(centre(body))), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        finishMotion();
    }
    const QPointF lastAt = last->mapToItem(body, QPointF(0, 0));
    ASSERT_GE(lastAt.y(), 0);
    ASSERT_LE(lastAt.y() + last->height(), body->height());
    for (const char* name : {"laterButton", "closeDayButton"})
        EXPECT_TRUE(inside(name)) << name;
    click(last);
    finishMotion();
    EXPECT_EQ(state->today().startFrom, QStringLiteral("g"));
}

// The screen changes under an open card with a note field open: on a screen too short
// for it, the card keeps its title and footer in its window and scrolls its middle, as
// the card shown fresh there does; the field stays open with what was typed; once the
// screen has room again the card is back at its full height.
TEST_F(EveningCardFixture, AScreenChangeLaysTheCardOutAsOneShownOnThatScreen)
{
    const QList<ScreenArea> tall = screens.list;
    for (const char* id : {"c", "d", "e", "f", "g"})
        addThread(QString::fromLatin1(id), 1);
    show();
    openNote(QStringLiteral("a"));
    type("Call");
    QPointer<QQuickItem> field = find(QStringLiteral("noteField"));
    ASSERT_TRUE(field);
    ASSERT_EQ(focused(), field.data());
    const int full = window()->height();
    ASSERT_EQ(full, int(std::ceil(card->implicitHeight())));

    // A screen that leaves the card 100 less than it has.
    const QRect shortVisible(0, 0, 1280, full - 100 + 20);
    const auto inWindow = [&](const char* name) {
        QQuickItem* item = find(QString::fromLatin1(name));
        if (!item)
            return false;
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return at.top() >= 0 && at.bottom() <= window()->height();
    };
    const auto placeOn = [&](const QList<ScreenArea>& list) {
        screens.list = list;
        cards->placeAgain();
        finishMotion();
    };
    placeOn({{QRectF(0, 0, 1280, full - 100 + 30), QRectF(shortVisible)}});
    EXPECT_FALSE(cards->panel()->scrolls()) << "the whole card went into a scroll view";
    EXPECT_EQ(window()->height(), full - 100);
    EXPECT_TRUE(shortVisible.contains(window()->geometry()));
    for (const char* name : {"headerSentence", "laterButton", "closeDayButton"})
        EXPECT_TRUE(inWindow(name)) << name;
    QQuickItem* body = find(QStringLiteral("eveningBody"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->property("scrolls").toBool());
    // The field is still open, with the keyboard and what was typed; nothing was written.
    EXPECT_TRUE(field && field->isVisible());
    EXPECT_EQ(focused(), field.data());
    EXPECT_EQ(note("a"), QString());

    placeOn(tall);
    EXPECT_EQ(window()->height(), full);
    EXPECT_FALSE(body->property("scrolls").toBool());
    EXPECT_EQ(focused(), field.data());
    type("ed");
    press(Qt::Key_Return);
    EXPECT_EQ(note("a"), QStringLiteral("Called"));
}

namespace {

// Each way the user puts the card away or replaces it while a note field has the
// keyboard: the field's focus went into items that were already on their way out, and
// the window's next change of activation walked them after they were deleted.
struct FieldOpenClose {
    const char* name;
    std::function<void(EveningCardFixture&)> close;
};

void closeWithTheNoteFieldOpen(EveningCardFixture& t, const FieldOpenClose& how)
{
    SCOPED_TRACE(how.name);
    // The program's own closes: each of them puts the card away through the panel.
    t.actions.laterAction = [&t] { t.cards->closeCard(); };
    t.actions.pickUpAction = [&t](const WorkThread&) { t.cards->closeCard(); };
    t.show();
    t.openNote(QStringLiteral("a"));
    QPointer<QQuickItem> field = t.find(QStringLiteral("noteField"));
    ASSERT_TRUE(field);
    ASSERT_EQ(t.focused(), field.data());
    t.type("Call Anna");
    how.close(t);
    QPointer<QQuickItem> closed = t.card.data();

    // The panel goes to the back as the window system tells it, after the card's items
    // are gone: nothing of them is reached.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.frame();
    }
    QWindow other;
    other.resize(40, 40);
    other.show();
    other.requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    t.frame();
    EXPECT_FALSE(closed) << "the closed card's items are still alive";
    // The words typed are kept.
    EXPECT_EQ(t.note("a"), QStringLiteral("Call Anna"));

    // The program still answers: the card comes back, takes keys, and its field works.
    t.card = nullptr;
    t.show();
    ASSERT_TRUE(t.card);
    EXPECT_EQ(t.focused(), t.card.data());
    t.openNote(QStringLiteral("b"));
    ASSERT_TRUE(t.find(QStringLiteral("noteField")));
    t.type("Next");
    t.press(Qt::Key_Return);
    EXPECT_EQ(t.note("b"), QStringLiteral("Next"));
    EXPECT_EQ(stopOf(t.focused()), QStringLiteral("noteButton:b"));
    t.press(Qt::Key_Escape);
    EXPECT_FALSE(t.cards->isShowing());
}

} // namespace

TEST_F(EveningCardFixture, ClosingOrReplacingTheCardWhileANoteFieldHasTheKeyboardKeepsTheNote)
{
    const FieldOpenClose ways[] = {
        {"Not yet", [](EveningCardFixture& t) { t.click(t.find(QStringLiteral("laterButton"))); }},
        {"a row's pick up", [](EveningCardFixture& t) { t.click(t.rowOf(QStringLiteral("b"))); }},
        {"the card's key", [](EveningCardFixture& t) {
             t.cards->closeCard();
             t.frame();
         }},
        {"another card in its place", [](EveningCardFixture& t) {
             QTemporaryDir dir;
             QFile file(dir.filePath(QStringLiteral("Other.qml")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("import QtQuick\nItem { objectName: \"otherCard\"; implicitHeight: 80 }\n");
             file.close();
             CardPanel::Showing s;
             s.view = QUrl::fromLocalFile(file.fileName());
             s.tag = QStringLiteral("other");
             s.anchor = {CardPanel::Anchor::Kind::topRight, {}};
             s.width = 300;
             s.takesFocus = true;
             t.cards->showCard(std::move(s));
             t.frame();
             ASSERT_EQ(t.cards->panel()->card()->objectName(), QStringLiteral("otherCard"));
             // The card in its place takes keys; then it goes too.
             t.press(Qt::Key_Escape);
             EXPECT_FALSE(t.cards->isShowing());
         }},
    };
    for (const FieldOpenClose& how : ways) {
        closeWithTheNoteFieldOpen(*this, how);
        drop();
        // Each way starts from a thread without a note.
        for (const char* id : {"a", "b"}) {
            QList<WorkThread> all = f.store->threads();
            for (WorkThread& th : all)
                if (th.id == QLatin1String(id))
                    th.notes.clear();
            f.store->setThreads(all);
        }
        if (HasFatalFailure())
            return;
    }
}

// The note field closed with the pointer still on "Note": only the control under the
// pointer looks hovered, not "Close" beside it with its tooltip.
TEST_F(EveningCardFixture, AfterTheNoteFieldClosesOnlyTheButtonUnderThePointerLooksHovered)
{
    show();
    for (const int closing : {int(Qt::Key_Escape), int(Qt::Key_Tab)}) {
        SCOPED_TRACE(closing);
        openNote(QStringLiteral("a"));
        ASSERT_TRUE(find(QStringLiteral("noteField")));
        press(closing);
        finishMotion();
        QQuickItem* row = rowOf(QStringLiteral("a"));
        ASSERT_TRUE(row);
        QQuickItem* close = find(QStringLiteral("closeButton"), 0, row);
        QQuickItem* note = find(QStringLiteral("noteButton"), 0, row);
        ASSERT_TRUE(close && note) << "the pointer is still on the block: its buttons show";
        EXPECT_FALSE(close->property("hover").toBool());
        // The pointer moves a little on "Note": still only "Note".
        QTest::mouseMove(window(), centre(note) + QPoint(1, 0));
        frame();
        EXPECT_FALSE(close->property("hover").toBool());
        EXPECT_TRUE(note->property("hover").toBool());
    }
}

namespace {

// The accessible name of the item with the keyboard; empty when nothing named has it.
QString focusedName(EveningCardFixture& t)
{
    QQuickItem* now = t.focused();
    if (!now || !now->isVisible() || now == t.window()->contentItem())
        return {};
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(now);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// A feeling word pressed by key stays under the keyboard while its list is made anew, so
// a second Space clears the word: it never lands on "Undo" or "Not yet" (which reopened
// a thread just closed, or put the card away).
TEST_F(EveningCardFixture, AFeelingWordPressedTwiceByKeyIsChosenThenCleared)
{
    show();
    // A closed thread leaves "Undo" on the card, the control a wandering keyboard took.
    clickRowButton(QStringLiteral("b"), "closeButton");
    finishMotion();
    ASSERT_TRUE(find(QStringLiteral("undoButton")));
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    QQuickItem* word = nullptr;
    for (int i = 0; i < 30 && !word; ++i) {
        press(Qt::Key_Tab);
        if (focused() && focused()->objectName() == QLatin1String("feeling-okay"))
            word = focused();
    }
    ASSERT_TRUE(word);
    press(Qt::Key_Space);
    finishMotion();
    EXPECT_EQ(state->today().feeling, QStringLiteral("okay"));
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->objectName(), QStringLiteral("feeling-okay"));
    EXPECT_FALSE(focusedName(*this).isEmpty());
    press(Qt::Key_Space);
    finishMotion();
    EXPECT_FALSE(state->today().feeling);
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("closed"));
    EXPECT_TRUE(cards->isShowing());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    EXPECT_EQ(focused()->objectName(), QStringLiteral("feeling-okay"));
}

// "Close" pressed by key on the first, a middle and the last row: the keyboard lands on
// that thread's "Undo" under "Closed today", a control that shows and that a screen
// reader names, so the next Return undoes the close and never closes the day; the
// keyboard then follows the thread back to its row. "Undo" by key while another closed
// line stays does the same.
TEST_F(EveningCardFixture, CloseByKeyLeavesTheKeyboardOnItsUndoAndReturnKeepsTheDayOpen)
{
    addThread(QStringLiteral("c"), 1);
    show();
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    const auto tabTo = [&](const QString& stop) {
        for (int i = 0; i < 40 && stopOf(focused()) != stop; ++i) {
            press(Qt::Key_Tab);
            EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
        }
        return stopOf(focused()) == stop;
    };
    const auto status = [&](const QString& id) { return f.store->threadWithID(id)->status; };
    for (const char* id : {"a", "b", "c"}) {
        SCOPED_TRACE(id);
        const QString thread = QString::fromLatin1(id);
        ASSERT_TRUE(tabTo(QStringLiteral("closeButton:") + thread));
        press(Qt::Key_Space);
        finishMotion();
        EXPECT_EQ(status(thread), QStringLiteral("closed"));
        EXPECT_EQ(stopOf(focused()), QStringLiteral("undoButton:") + thread);
        EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
        // It names what it undoes.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name),
            QStringLiteral("Undo closing ") + thread.toUpper());
        press(Qt::Key_Return);
        finishMotion();
        EXPECT_FALSE(state->today().closedAt);
        EXPECT_FALSE(state->closedDays().contains(model->dayKey()));
        EXPECT_EQ(status(thread), QStringLiteral("open"));
        EXPECT_EQ(stopOf(focused()), QStringLiteral("eveningRow:") + thread);
        EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
    }

    // Another closed line stays while "Undo" is pressed by key.
    clickRowButton(QStringLiteral("c"), "closeButton");
    finishMotion();
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    ASSERT_TRUE(tabTo(QStringLiteral("closeButton:b")));
    press(Qt::Key_Space);
    finishMotion();
    ASSERT_EQ(stopOf(focused()), QStringLiteral("undoButton:b"));
    press(Qt::Key_Space);
    finishMotion();
    EXPECT_EQ(status(QStringLiteral("b")), QStringLiteral("open"));
    EXPECT_EQ(status(QStringLiteral("c")), QStringLiteral("closed"));
    EXPECT_EQ(stopOf(focused()), QStringLiteral("eveningRow:b"));
    EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
    EXPECT_FALSE(state->today().closedAt);
    EXPECT_TRUE(cards->isShowing());
}

// The closed lines show newest first, and Tab and a screen reader meet them so; a block
// that comes back at the top of "Where you've been" is met first, not after the others.
TEST_F(EveningCardFixture, TheClosedLinesAndABlockThatCameBackAreTabbedInTheOrderTheyShow)
{
    addThread(QStringLiteral("c"), 1);
    show();
    clickRowButton(QStringLiteral("c"), "closeButton");
    finishMotion();
    f.t.clock.advance(60);
    clickRowButton(QStringLiteral("a"), "closeButton");
    finishMotion();
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    const auto walk = [&](const QString& startName, int stops) {
        QStringList seen;
        for (int i = 0; i < 60 && !stopOf(focused()).startsWith(startName); ++i)
            press(Qt::Key_Tab);
        for (int i = 0; i < stops; ++i) {
            seen << stopOf(focused());
            press(Qt::Key_Tab);
        }
        return seen.join(u' ').toStdString();
    };
    // "a" was closed last: it is listed first.
    QQuickItem* firstLine = find(QStringLiteral("closedRow"));
    ASSERT_TRUE(firstLine);
    EXPECT_EQ(firstLine->property("threadID").toString(), QStringLiteral("a"));
    EXPECT_EQ(walk(QStringLiteral("undoButton:"), 2), "undoButton:a undoButton:c");
    // A screen reader reads the list's items in the order the list holds them: top first.
    qreal above = -1;
    for (QQuickItem* line : firstLine->parentItem()->childItems()) {
        if (!line->isVisible() || line->objectName() != QLatin1String("closedRow"))
            continue;
        EXPECT_GT(line->y(), above) << line->property("threadID").toString().toStdString();
        above = line->y();
    }

    // "a" comes back at the top: Tab meets its row first.
    QQuickItem* undoA = nullptr;
    for (int i = 0; QQuickItem* line = find(QStringLiteral("closedRow"), i); ++i)
        if (line->property("threadID").toString() == QLatin1String("a"))
            undoA = find(QStringLiteral("undoButton"), 0, line);
    ASSERT_TRUE(undoA);
    click(undoA);
    finishMotion();
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    ASSERT_LT(rowOf(QStringLiteral("a"))->mapToScene({0, 0}).y(), rowOf(QStringLiteral("b"))->mapToScene({0, 0}).y());
    // Round from wherever the keyboard was, past the card's last control to its top.
    EXPECT_EQ(walk(QStringLiteral("eveningRow:"), 1), "eveningRow:a");
}

// A row's "Close" and "Note" are Tab stops with the pointer nowhere near the card, both
// ways round, and pressed by key they do their part; after every key the keyboard is on
// a control that shows and that a screen reader names.
TEST_F(EveningCardFixture, ARowsCloseAndNoteAreReachedByTabAndShiftTabWithoutThePointer)
{
    show();
    QTest::mouseMove(window(), QPoint(1, 1));
    frame();
    const auto step = [&](Qt::Key key) {
        press(key);
        EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
        return stopOf(focused());
    };
    QStringList forward;
    for (int i = 0; i < 12 && !forward.contains(QStringLiteral("noteButton:b")); ++i)
        forward << step(Qt::Key_Tab);
    const qsizetype first = forward.indexOf(QStringLiteral("eveningRow:a"));
    ASSERT_GE(first, 0) << forward.join(u' ').toStdString();
    EXPECT_EQ(forward.mid(first).join(u' ').toStdString(),
        "eveningRow:a tabsButton:a closeButton:a noteButton:a eveningRow:b tabsButton:b closeButton:b noteButton:b");
    QStringList back;
    for (int i = 0; i < 6; ++i)
        back << step(Qt::Key_Backtab);
    EXPECT_EQ(back.join(u' ').toStdString(), "closeButton:b tabsButton:b eveningRow:b noteButton:a closeButton:a tabsButton:a");
    // Only the row whose buttons have the keyboard shows them in place of its time.
    step(Qt::Key_Tab);
    EXPECT_TRUE(find(QStringLiteral("rowTime"), 0, rowOf(QStringLiteral("b"))));
    EXPECT_FALSE(find(QStringLiteral("rowTime"), 0, rowOf(QStringLiteral("a"))));
    // Faded out, they are not met by assistive tools either, nor their words (the row
    // names their actions).
    const auto namesIn = [](QQuickItem* row) {
        QStringList names;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
        QList<QAccessibleInterface*> todo;
        for (int i = 0; face && i < face->childCount(); ++i)
            todo << face->child(i);
        while (!todo.isEmpty()) {
            face = todo.takeFirst();
            if (!face)
                continue;
            names << face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                todo << face->child(i);
        }
        return names;
    };
    const QStringList faded = namesIn(rowOf(QStringLiteral("b")));
    for (const char* word : {"Close", "Close B", "Note", "Note B"})
        EXPECT_FALSE(faded.contains(QString::fromLatin1(word))) << word << " in " << faded.join(u',').toStdString();
    const QStringList shown = namesIn(rowOf(QStringLiteral("a")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Close A"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Note A"))) << shown.join(u',').toStdString();

    // "Note" by key opens the row's field with the keyboard in it.
    ASSERT_EQ(step(Qt::Key_Tab), QStringLiteral("noteButton:a"));
    press(Qt::Key_Return);
    finishMotion();
    EXPECT_EQ(model->focusedField(), QStringLiteral("a"));
    EXPECT_EQ(focused(), find(QStringLiteral("noteField")));
    EXPECT_TRUE(keyboardOnNamedControl(window()));
    type("Call Anna");
    press(Qt::Key_Return);
    finishMotion();
    EXPECT_EQ(note("a"), QStringLiteral("Call Anna"));
    // Back on its button, which now changes the note, and says so.
    ASSERT_EQ(stopOf(focused()), QStringLiteral("noteButton:a"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name),
        QStringLiteral("Change note for A"));

    // "Close" by key closes the thread; the keyboard stays on the card's controls.
    QString now;
    for (int i = 0; i < 12 && now != QLatin1String("closeButton:b"); ++i)
        now = step(Qt::Key_Tab);
    ASSERT_EQ(now, QStringLiteral("closeButton:b"));
    press(Qt::Key_Space);
    finishMotion();
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("closed"));
    EXPECT_FALSE(rowOf(QStringLiteral("b")));
    EXPECT_TRUE(keyboardOnNamedControl(window())) << stopOf(focused()).toStdString();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab})
        step(key);
    EXPECT_TRUE(cards->isShowing());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
}

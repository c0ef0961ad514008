// The keyboard between the user's window, the program's cards and its windows: a card
// that takes the keyboard leaves the user's window in front for the observation layer
// (the Home window does not), a field that closed in a card gives the keyboard back to
// the control that opened it (the card's Escape still answers there), and a card shown
// in place of another starts without the other's keys.
#include "ShellRig.h"

#include "model/DayLog.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "shell/CommandBarPanel.h"
#include "shell/HomeWindow.h"
#include "sorting/Brain.h"
#include "support/CaughtMessages.h"
#include "support/KeyboardPlace.h"
#include "views/cards/NoteModel.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

const RunningApp kSheets{QStringLiteral("Sheets"), QStringLiteral("org.example.Sheets"), 4242, 77};

// The program on a Monday at 10:00 with the pointer away from the cards.
struct Keyboard : ::testing::Test, test::ShellRig {
    Keyboard()
        : ShellRig(test::local(2026, 12, 14, 10, 0))
    {
        screens.at = {100, 500};
    }
    CardPanel& side() { return delegate->side(); }
    CardPanel& resume() { return delegate->resume(); }

    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            accessibility.flush();
            browser.flush();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // `seconds` of the observation loop, one tick a second.
    void seconds(int count)
    {
        for (int i = 0; i < count; ++i) {
            t.clock.advance(1);
            delegate->seeing().tick();
            settle();
        }
    }
    // The window system says this window of the program is the active one.
    void ownWindowInFront(QWindow& window)
    {
        workspace.front = RunningApp{QStringLiteral("Vesk"), QStringLiteral("vesk"),
                                     QCoreApplication::applicationPid(), quint64(window.winId())};
        this->window.setWindow(QCoreApplication::applicationPid(), QStringLiteral("Vesk"));
    }
    std::optional<QString> currentTitle() { return delegate->seeing().current() ? delegate->seeing().current()->title : std::nullopt; }
    QList<SeenEntry> seen()
    {
        QList<SeenEntry> out;
        QFile f(SeenLog::seenFile(t.rt(), t.clock.now()));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (const auto entry = SeenEntry::fromLine(line))
                out << *entry;
        return out;
    }
    void key(CardPanel& panel, int key)
    {
        ASSERT_TRUE(panel.isShowing());
        QTest::keyClick(panel.panel(), Qt::Key(key));
        settle();
    }
    void eveningReturnAfter(const char* before);
    void addThread(const QString& id, std::optional<QString> note = std::nullopt)
    {
        WorkThread made;
        made.id = id;
        made.title = id.toUpper();
        made.lastTouched = t.clock.now().addSecs(-300);
        made.lastLocation = editorPlace(id + QStringLiteral(" doc"), test::local(2026, 12, 14, 9, 0));
        if (note)
            made.notes.append({t.clock.now().addSecs(-3600), *note});
        delegate->threads().edit([&](QList<WorkThread>& list) { list.append(made); });
        delegate->threads().save();
    }
};

} // namespace

TEST_F(Keyboard, ACardWithTheKeyboardLeavesTheUsersWindowInFrontAndTheHomeWindowDoesNot)
{
    start();
    addThread(QStringLiteral("plan"));
    // A window in no thread is in front.
    workspace.front = kSheets;
    window.setWindow(kSheets.pid, QStringLiteral("Budget sheet"));
    seconds(1);
    ASSERT_EQ(currentTitle(), QStringLiteral("Budget sheet"));
    const QDateTime began = delegate->seeing().current()->start;

    // The resume card, then the quick note, take the keyboard for four seconds each.
    delegate->showResume();
    settle();
    ASSERT_TRUE(resume().isShowing());
    ownWindowInFront(*resume().panel());
    seconds(4);
    EXPECT_EQ(currentTitle(), QStringLiteral("Budget sheet"));
    EXPECT_EQ(delegate->seeing().current()->start, began) << "the visit goes on";
    ASSERT_TRUE(delegate->brain().currentSighting());
    auto* resumeModel = resume().panel()->card()->property("model").value<QObject*>();
    ASSERT_TRUE(resumeModel);
    EXPECT_EQ(resumeModel->property("statusChoice").toString(), QStringLiteral("Which thread is this?"));

    delegate->showNote();
    settle();
    ASSERT_TRUE(resume().isShowing());
    ASSERT_EQ(resume().tag, QStringLiteral("note"));
    ownWindowInFront(*resume().panel());
    seconds(4);
    auto* note = qobject_cast<NoteModel*>(resume().panel()->card()->property("model").value<QObject*>());
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->hasTarget()) << "the note goes to no thread the user did not pick";
    EXPECT_TRUE(note->showsMakeThread());
    EXPECT_EQ(currentTitle(), QStringLiteral("Budget sheet"));
    EXPECT_TRUE(seen().isEmpty()) << "nothing is noted for the cards";
    // The window system calls the hidden card active a moment longer, then the sheet
    // is back in front: still the one visit.
    resume().closeCard();
    settle();
    seconds(1);
    workspace.front = kSheets;
    seconds(2);
    EXPECT_EQ(delegate->seeing().current()->start, began);

    // The Home window is a window of its own: working in it ends the visit.
    delegate->showHome(HomeTab::home, false);
    settle();
    ASSERT_TRUE(delegate->home().window());
    ownWindowInFront(*delegate->home().window());
    seconds(1);
    EXPECT_FALSE(delegate->seeing().current());
    const QList<SeenEntry> visits = seen();
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(visits.first().title, QStringLiteral("Budget sheet"));
    EXPECT_EQ(visits.first().start, began);
    EXPECT_EQ(visits.first().seconds, 12);
}

TEST_F(Keyboard, AFieldThatClosedInTheResumeCardGivesTheKeyboardBackToWhatOpenedIt)
{
    const struct {
        const char* what;
        const char* line; // the object name of an item inside the field's view
        const char* open;
        int close;
        QString title; // the hero's title afterwards
        QString note;  // its note for next time afterwards
        const char* opener; // the control that opened the field, which has the keyboard after
    } cases[] = {
        {"a rename left with Escape", "threadTitle", "startRename", Qt::Key_Escape, QStringLiteral("PLAN"),
            QStringLiteral("Call Anna"), "renamePencil"},
        {"a rename saved with Return", "threadTitle", "startRename", Qt::Key_Return,
            QStringLiteral("PLAN never mind"), QStringLiteral("Call Anna"), "renamePencil"},
        {"a note saved with Return", "noteMainLine", "beginEditing", Qt::Key_Return, QStringLiteral("PLAN"),
            QStringLiteral("Call Anna never mind"), "noteMainLine"},
    };
    start();
    addThread(QStringLiteral("plan"), QStringLiteral("Call Anna"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delegate->threads().editThread(QStringLiteral("plan"), [](WorkThread& t) {
            t.title = QStringLiteral("PLAN");
            t.notes = {{test::local(2026, 12, 14, 9, 0), QStringLiteral("Call Anna")}};
        });
        delegate->showResume();
        settle();
        ASSERT_TRUE(resume().isShowing());
        QQuickItem* head = find(resume(), QStringLiteral("hero"));
        ASSERT_TRUE(head);
        // The field's view, opened as its pencil or a click opens it.
        QQuickItem* inside = nullptr;
        for (QQuickItem* item : head->findChildren<QQuickItem*>())
            if (item->objectName() == QLatin1String(c.line))
                inside = item;
        ASSERT_TRUE(inside);
        // (A saved change rebuilds the card's parts: the field's model may go with it.)
        QPointer<QObject> field = inside->parentItem()->property("model").value<QObject*>();
        ASSERT_TRUE(field);
        QMetaObject::invokeMethod(field, c.open);
        settle();
        ASSERT_TRUE(field->property("editing").toBool());
        QTest::keyClick(resume().panel(), Qt::Key_End);
        for (const char ch : QByteArray(" never mind"))
            QTest::keyClick(resume().panel(), ch);
        key(resume(), c.close);
        ASSERT_TRUE(!field || !field->property("editing").toBool());
        ASSERT_TRUE(resume().isShowing()) << "the key that closed the field was the field's";

        // The keyboard is back on the control that opened the field, named for a screen
        // reader: letters reach nothing, and Escape closes the card from there.
        QQuickWindow* window = resume().panel();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->activeFocusItem() && window->activeFocusItem()->objectName() == QLatin1String(c.opener);
        }, 5000)) << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "nothing");
        EXPECT_TRUE(test::keyboardOnNamedControl(window));
        for (const char ch : QByteArray("zz"))
            QTest::keyClick(window, ch);
        key(resume(), Qt::Key_Escape);
        EXPECT_FALSE(resume().isShowing());
        const WorkThread plan = *delegate->threads().threadWithID(QStringLiteral("plan"));
        EXPECT_EQ(plan.title, c.title);
        EXPECT_EQ(plan.noteForNextTime().value_or(QString()), c.note);
        if (resume().isShowing())
            resume().closeCard();
        settle();
    }
}

// "Before you go" asked for while `before` shows (none: no card): the evening card's
// Return closes the day.
void Keyboard::eveningReturnAfter(const char* before)
{
    start();
    addThread(QStringLiteral("plan"));
    if (before && QByteArray(before) == "morning")
        delegate->showMorning();
    else if (before) {
        // Welcome back offers the place of today's latest entry.
        DayEntry e;
        e.start = test::local(2026, 12, 14, 9, 30);
        e.end = e.start.addSecs(600);
        e.app = QStringLiteral("Editor");
        e.bundleID = QStringLiteral("org.example.Editor");
        e.title = QStringLiteral("plan doc");
        e.match.kind = Match::Kind::thread;
        e.match.threadID = QStringLiteral("plan");
        delegate->brain().dayLog().day().entries.append(e);
        delegate->brain().dayLog().save();
        delegate->showWelcomeBack(25, true);
    }
    settle();
    ASSERT_EQ(side().isShowing(), before != nullptr);
    delegate->showEvening(false);
    settle();
    ASSERT_TRUE(side().isShowing());
    ASSERT_EQ(side().tag, QStringLiteral("evening"));
    EXPECT_FALSE(side().onReturn);
    EXPECT_FALSE(side().beforeEscape);
    ASSERT_FALSE(delegate->state().today().closedAt);
    key(side(), Qt::Key_Return);
    EXPECT_TRUE(delegate->state().today().closedAt);
}

TEST_F(Keyboard, AFreshEveningCardClosesTheDayWithReturn) { eveningReturnAfter(nullptr); }
TEST_F(Keyboard, AnEveningCardInPlaceOfTheMorningCardStartsWithoutItsReturn) { eveningReturnAfter("morning"); }
TEST_F(Keyboard, AnEveningCardInPlaceOfTheWelcomeBackCardStartsWithoutItsReturn) { eveningReturnAfter("welcome"); }

namespace {

// Opens the field of the hero's part named `line` (a thread name or a note line) in a
// view, as its pencil or a click opens it; its model, or none.
QPointer<QObject> openHeroField(QQuickItem& head, const char* line, const char* open)
{
    QQuickItem* inside = nullptr;
    for (QQuickItem* item : head.findChildren<QQuickItem*>())
        if (item->objectName() == QLatin1String(line))
            inside = item;
    if (!inside)
        return nullptr;
    QPointer<QObject> field = inside->parentItem()->property("model").value<QObject*>();
    if (field)
        QMetaObject::invokeMethod(field, open);
    return field;
}

} // namespace

// A card or the Home window that goes while one of its fields has the keyboard: the
// window's focus went on pointing into the view's deleted items, and its next change of
// activation crashed the program.
TEST_F(Keyboard, AViewThatGoesWhileItsFieldHasTheKeyboardIsGoneForGood)
{
    const struct {
        const char* what;
        const char* line;
        const char* open;
        bool home; // in the Home window's pick-up block, else in the resume card
        std::function<void(Keyboard&)> close;
    } cases[] = {
        {"a rename, the card's key", "threadTitle", "startRename", false, [](Keyboard& k) { k.delegate->showResume(); }},
        {"a note, the card's key", "noteMainLine", "beginEditing", false, [](Keyboard& k) { k.delegate->showResume(); }},
        {"a rename, the quick note in its place", "threadTitle", "startRename", false,
            [](Keyboard& k) { k.delegate->showNote(); }},
        {"a note, the Home window closed", "noteMainLine", "beginEditing", true,
            [](Keyboard& k) { k.delegate->home().window()->close(); }},
        {"a rename, the Home window closed", "threadTitle", "startRename", true,
            [](Keyboard& k) { k.delegate->home().window()->close(); }},
    };
    // A view that still held the keyboard as it went says so: the real program's walk
    // fails on that line, and so does this test.
    test::CaughtMessages kept(QStringLiteral("kept the keyboard while it was closed"));
    start();
    addThread(QStringLiteral("plan"), QStringLiteral("Call Anna"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickWindow* window = nullptr;
        QQuickItem* head = nullptr;
        if (c.home) {
            delegate->showHome(HomeTab::home, false);
            settle();
            window = delegate->home().window();
            ASSERT_TRUE(window && delegate->home().root());
            for (QQuickItem* item : delegate->home().root()->findChildren<QQuickItem*>())
                if (item->objectName() == QLatin1String("pickUpHero") && !head)
                    head = item;
        } else {
            delegate->showResume();
            settle();
            ASSERT_TRUE(resume().isShowing());
            window = resume().panel();
            head = find(resume(), QStringLiteral("hero"));
        }
        ASSERT_TRUE(head);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QPointer<QObject> field = openHeroField(*head, c.line, c.open);
        ASSERT_TRUE(field);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->activeFocusItem() && window->activeFocusItem()->inherits("QQuickTextInput"); },
            20000));
        QTest::keyClick(window, Qt::Key_End);
        for (const char ch : QByteArray(" more"))
            QTest::keyClick(window, ch);
        QPointer<QQuickItem> view = c.home ? delegate->home().root() : resume().panel()->card();

        c.close(*this);
        settle();
        // Another window takes the front, as the window system moves it on.
        QWindow other;
        other.resize(40, 40);
        other.show();
        other.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        settle();
        EXPECT_FALSE(view) << "the closed view is still alive";

        // The program answers: the resume card comes and goes with its keys (a moment
        // later: a card that lost the keyboard just now is not shown again at once).
        if (resume().isShowing())
            resume().closeCard();
        t.clock.advance(1);
        delegate->showResume();
        settle();
        ASSERT_TRUE(resume().isShowing());
        key(resume(), Qt::Key_Escape);
        EXPECT_FALSE(resume().isShowing());
        settle();
    }
    EXPECT_TRUE(kept.list().isEmpty()) << kept.text();
}

// The note line started and ended by key: while it is written its field is an editable
// text named by the line, and neither step makes Qt complain about the Tab stops.
TEST_F(Keyboard, TheNoteLineStartedByKeyIsAFieldAssistiveToolsRead)
{
    test::CaughtMessages complaints(QStringLiteral("activeFocusOnTab"));
    start();
    addThread(QStringLiteral("plan"), QStringLiteral("Call Anna"));
    delegate->showResume();
    settle();
    ASSERT_TRUE(resume().isShowing());
    QQuickItem* line = find(resume(), QStringLiteral("noteMainLine"));
    ASSERT_TRUE(line);
    for (int i = 0; i < 20 && !line->hasActiveFocus(); ++i)
        key(resume(), Qt::Key_Tab);
    ASSERT_TRUE(line->hasActiveFocus());
    key(resume(), Qt::Key_Return);
    settle();
    QQuickItem* field = resume().panel()->activeFocusItem();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->objectName(), QStringLiteral("noteField"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Your note"));
    key(resume(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(resume().isShowing());
    EXPECT_NE(resume().panel()->activeFocusItem(), field);
    EXPECT_TRUE(complaints.list().isEmpty()) << complaints.text();
}

namespace {

// The last note of the thread, as threads.json holds it now.
QString storedNote(test::ShellRig& rig, const QString& id)
{
    ThreadStore store(rig.t.rt());
    for (const WorkThread& thread : store.threads())
        if (thread.id == id)
            return thread.notes.isEmpty() ? QString() : thread.notes.last().text;
    return {};
}

} // namespace

// Words typed into an open note field are kept however the field's window goes: the
// program ending (SIGTERM at logout: the delegate goes with the field still open), and
// the window manager closing the card (Alt+F4, a pager), which closes it as the program
// closes its cards. The note is in threads.json as typed.
TEST_F(Keyboard, WordsTypedInAnOpenNoteAreKeptWhenTheProgramEndsOrTheWindowManagerClosesTheCard)
{
    const struct {
        const char* what;
        bool home; // the Home window's pick-up note, else the resume card's
        bool windowManager; // the card is closed by the window manager, else the program ends
    } cases[] = {
        {"the Home note, the program ends", true, false},
        {"the resume card's note, the program ends", false, false},
        {"the resume card's note, the window manager closes the card", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        addThread(QStringLiteral("plan"), QStringLiteral("Call Anna"));
        QQuickWindow* window = nullptr;
        QQuickItem* head = nullptr;
        if (c.home) {
            delegate->showHome(HomeTab::home, false);
            settle();
            window = delegate->home().window();
            ASSERT_TRUE(window && delegate->home().root());
            for (QQuickItem* item : delegate->home().root()->findChildren<QQuickItem*>())
                if (item->objectName() == QLatin1String("pickUpHero") && !head)
                    head = item;
        } else {
            delegate->showResume();
            settle();
            window = resume().panel();
            head = find(resume(), QStringLiteral("hero"));
        }
        ASSERT_TRUE(head);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(openHeroField(*head, "noteMainLine", "beginEditing"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->activeFocusItem() && window->activeFocusItem()->inherits("QQuickTextInput"); },
            20000));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char ch : QByteArray("Book room"))
            QTest::keyClick(window, ch);
        ASSERT_EQ(storedNote(*this, QStringLiteral("plan")), QStringLiteral("Call Anna")) << "saved before the end";

        if (c.windowManager) {
            const int closes = int(lines().count(QStringLiteral("card resume close requested, open=true")));
            QCloseEvent close;
            QCoreApplication::sendEvent(window, &close);
            settle();
            EXPECT_FALSE(resume().isShowing());
            EXPECT_EQ(lines().count(QStringLiteral("card resume close requested, open=true")), closes + 1);
            EXPECT_EQ(storedNote(*this, QStringLiteral("plan")), QStringLiteral("Book room"));
            // The program answers: the card comes again with its keys.
            t.clock.advance(1);
            delegate->showResume();
            settle();
            ASSERT_TRUE(resume().isShowing());
            key(resume(), Qt::Key_Escape);
            EXPECT_FALSE(resume().isShowing());
        }
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.flush();
        EXPECT_EQ(storedNote(*this, QStringLiteral("plan")), QStringLiteral("Book room"));
        // The next case starts from a data folder of its own making.
        ThreadStore store(t.rt());
        store.setThreads({});
        store.save();
    }
}

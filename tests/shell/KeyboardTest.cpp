// The keyboard between the user's window, the program's cards and its windows: a card
// that takes the keyboard leaves the user's window in front for the observation layer
// (the Home window does not), a field that closed in a card leaves the card's keys to
// the card, and a card shown in place of another starts without the other's keys.
#include "ShellRig.h"

#include "model/DayLog.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "shell/CommandBarPanel.h"
#include "shell/HomeWindow.h"
#include "sorting/Brain.h"
#include "views/cards/NoteModel.h"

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

TEST_F(Keyboard, AFieldThatClosedInTheResumeCardLeavesItsKeysToTheCard)
{
    const struct {
        const char* what;
        const char* line; // the object name of an item inside the field's view
        const char* open;
        int close;
        QString title; // the hero's title afterwards
        QString note;  // its note for next time afterwards
    } cases[] = {
        {"a rename left with Escape", "threadTitle", "startRename", Qt::Key_Escape, QStringLiteral("PLAN"),
            QStringLiteral("Call Anna")},
        {"a rename saved with Return", "threadTitle", "startRename", Qt::Key_Return,
            QStringLiteral("PLAN never mind"), QStringLiteral("Call Anna")},
        {"a note saved with Return", "noteMainLine", "beginEditing", Qt::Key_Return, QStringLiteral("PLAN"),
            QStringLiteral("Call Anna never mind")},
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

        // Return and Escape are the card's again: Return changes nothing (the card has
        // no Return action of its own), Escape closes the card.
        key(resume(), Qt::Key_Return);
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

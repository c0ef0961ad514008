// The keyboard between the user's window, the program's cards and its windows: a card
// that takes the keyboard leaves the user's window in front for the observation layer
// (the Home window does not), a field that closed in a card leaves the card's keys to
// the card, and a card shown in place of another starts without the other's keys.
#include "ShellRig.h"

#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "shell/CommandBarPanel.h"
#include "shell/HomeWindow.h"
#include "sorting/Brain.h"
#include "views/cards/NoteModel.h"

#include <QFile>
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
    static QQuickItem* find(CardPanel& panel, const QString& name)
    {
        if (!panel.panel() || !panel.panel()->card())
            return nullptr;
        QList<QQuickItem*> todo{panel.panel()->card()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->isVisible() && item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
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
    resume().closeCard();
    settle();

    // Back in the sheet: still the one visit.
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
    EXPECT_EQ(visits.first().seconds, 11);
}

TEST_F(Keyboard, ARenameThatEndedInTheResumeCardLeavesItsKeysToTheCard)
{
    start();
    addThread(QStringLiteral("plan"), QStringLiteral("Call Anna"));
    delegate->showResume();
    settle();
    ASSERT_TRUE(resume().isShowing());
    QQuickItem* head = find(resume(), QStringLiteral("heroHead"));
    ASSERT_TRUE(head);
    // The hero's name, opened as its pencil opens it.
    QQuickItem* title = nullptr;
    for (QQuickItem* item : head->findChildren<QQuickItem*>())
        if (item->objectName() == u"threadTitle")
            title = item;
    ASSERT_TRUE(title);
    QObject* name = title->parentItem()->property("model").value<QObject*>();
    ASSERT_TRUE(name);
    QMetaObject::invokeMethod(name, "startRename");
    settle();
    ASSERT_TRUE(name->property("editing").toBool());
    for (const char c : QByteArray(" never mind"))
        QTest::keyClick(resume().panel(), c);
    key(resume(), Qt::Key_Escape);
    ASSERT_FALSE(name->property("editing").toBool());
    ASSERT_TRUE(resume().isShowing()) << "the first Escape is the field's";

    // Return and Escape are the card's again: nothing renamed, and Escape closes it.
    key(resume(), Qt::Key_Return);
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("plan"))->title, QStringLiteral("PLAN"));
    key(resume(), Qt::Key_Escape);
    EXPECT_FALSE(resume().isShowing());
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("plan"))->title, QStringLiteral("PLAN"));
}

// "Before you go" asked for while `before` shows (none: no card): the evening card's
// Return closes the day.
void Keyboard::eveningReturnAfter(const char* before)
{
    start();
    addThread(QStringLiteral("plan"));
    if (before && QByteArray(before) == "morning")
        delegate->showMorning();
    else if (before)
        delegate->showWelcomeBack(25, true);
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

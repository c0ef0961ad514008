// The Home window by keyboard alone, through its real QML in a window watched as the
// program watches its own: whatever a key press removes, hides or rebuilds (a thread
// closed, reopened or removed from its row, a rename saved, a thread added, the note
// written or dropped, a weekday switched), the keyboard lands on a control that shows
// and that a screen reader can name, and the next keys go on from there.
#include "HomeGuiFixture.h"
#include "design/ApplicationAccessible.h"
#include "design/KeyboardKeeper.h"
#include "model/AppState.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeLoginItem.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeTabView.h"
#include "views/home/HomeView.h"
#include "views/home/settings/SettingsTabView.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Every warning printed while it lives.
class Warnings {
public:
    Warnings() { s_previous = qInstallMessageHandler(&Warnings::take); }
    ~Warnings() { qInstallMessageHandler(s_previous); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    std::string text() const { return s_caught.join(QLatin1Char('\n')).toStdString(); }
    bool none() const { return s_caught.isEmpty(); }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // (The test's own screen, offscreen, says what a menu asks of it that it cannot do.)
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            s_caught.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_caught;
    static inline QtMessageHandler s_previous = nullptr;
};

QString nameOf(QQuickItem* item)
{
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

struct HomeKeys : HomeGuiFixture, BrainFixture {
    FakeHotKeys keys;
    FakeLoginItem login;
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeView> view;
    QPointer<HomeTabView> page;
    Warnings warnings;

    HomeKeys()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        // As the Home window is watched.
        KeyboardKeeper::watch(&win());
    }
    ~HomeKeys() override
    {
        root.reset();
        view.reset();
        EXPECT_TRUE(warnings.none()) << warnings.text();
    }

    void show(int tab)
    {
        HomeView::Actions actions;
        actions.pages[HomeView::home] = [this](QObject* parent) -> QObject* {
            page = new HomeTabView(HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays},
                HomeTabView::Actions{}, false, false, parent);
            return page;
        };
        actions.pages[HomeView::settings] = [this](QObject* parent) -> QObject* {
            return new SettingsTabView({t.rt(), *state, *layer, &keys, login, nullptr, {}, {}, {}, {}, {}, {}}, false,
                parent);
        };
        view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, nullptr},
            std::move(actions), tab);
        HomeGuiFixture::window.resize(1040, 1400);
        ASSERT_TRUE(make("HomeView { width: 1040; height: 1400 }",
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}}));
        HomeGuiFixture::window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
        ASSERT_TRUE(drawn());
    }

    QQuickWindow& win() { return HomeGuiFixture::window; }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&win(), c.toLatin1());
    }
    QQuickItem* focused() { return win().activeFocusItem(); }

    // The first shown item, breadth first, that passes `test`.
    QQuickItem* find(const std::function<bool(QQuickItem*)>& test, QQuickItem* under = nullptr)
    {
        QList<QQuickItem*> todo{under ? under : root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            if (test(item))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    QQuickItem* named(const QString& objectName, QQuickItem* under = nullptr)
    {
        return find([&](QQuickItem* i) { return i->objectName() == objectName; }, under);
    }
    // A thread's row on the page, by its title.
    QQuickItem* row(const QString& title)
    {
        return find([&](QQuickItem* i) {
            return QLatin1String(i->metaObject()->className()).startsWith(QLatin1String("HomeThreadRow"))
                && nameOf(i) == title;
        });
    }
    static bool inside(QQuickItem* item, QQuickItem* ancestor)
    {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i == ancestor)
                return true;
        return false;
    }

    // Why the keyboard is not on a named, enabled control that shows inside the window;
    // empty when it is.
    QString notOnAControl()
    {
        QQuickItem* f = focused();
        if (!f)
            return QStringLiteral("the keyboard is nowhere");
        if (f == win().contentItem() || f == root.get())
            return QStringLiteral("the keyboard is on the window's root");
        const QString name = nameOf(f);
        const QString what = QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName()
            + QStringLiteral(" \"") + name + QLatin1Char('"');
        if (!f->isVisible())
            return what + QStringLiteral(" does not show");
        if (!f->isEnabled())
            return what + QStringLiteral(" is disabled");
        const QRectF place = f->mapRectToScene(QRectF(0, 0, f->width(), f->height()));
        if (!QRectF(0, 0, win().width(), win().height()).intersects(place))
            return what + QStringLiteral(" lies outside the window");
        if (name.isEmpty())
            return what + QStringLiteral(" has no name");
        return {};
    }
    // Waits until the keyboard is on such a control (the keeper hands it on a turn or two
    // after its control went), and not on `gone`.
    ::testing::AssertionResult keyboardOnAControl(const QPointer<QQuickItem>& gone = {})
    {
        const bool ok = QTest::qWaitFor([&] {
            return notOnAControl().isEmpty() && (!gone || focused() != gone.data());
        }, 5000);
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << notOnAControl().toStdString()
                                             << (gone && focused() == gone.data() ? " (still the gone control)" : "");
    }
    // Presses a key in the window, then the keyboard is on a named shown control.
    ::testing::AssertionResult press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&win(), key, modifiers);
        return keyboardOnAControl();
    }
    // The keys after a change go on from where the keyboard is: Tab and Shift+Tab come
    // back to it, a letter and Escape leave it on a control.
    void goesOn()
    {
        ASSERT_TRUE(keyboardOnAControl());
        QQuickItem* here = focused();
        ASSERT_TRUE(press(Qt::Key_Tab));
        EXPECT_NE(focused(), here) << "Tab stayed on " << nameOf(here).toStdString();
        ASSERT_TRUE(press(Qt::Key_Backtab));
        EXPECT_EQ(focused(), here) << "Shift+Tab came back to " << nameOf(focused()).toStdString() << ", not "
                                   << nameOf(here).toStdString();
        ASSERT_TRUE(press(Qt::Key_X));
        ASSERT_TRUE(press(Qt::Key_Escape));
    }
    // Tab until `test` holds for the focused item (at most `limit` presses).
    ::testing::AssertionResult tabTo(const std::function<bool(QQuickItem*)>& test, Qt::Key key = Qt::Key_Tab,
        int limit = 80)
    {
        for (int i = 0; i < limit; ++i) {
            if (focused() && test(focused()))
                return ::testing::AssertionSuccess();
            const auto pressed = press(key);
            if (!pressed)
                return pressed;
        }
        return ::testing::AssertionFailure() << "never reached after " << limit << " presses";
    }
    ::testing::AssertionResult tabToNamed(const QString& name, QQuickItem* within = nullptr,
        Qt::Key key = Qt::Key_Tab)
    {
        return tabTo([&](QQuickItem* f) { return nameOf(f) == name && (!within || inside(f, within)); }, key);
    }
};

// "Close" and "Reopen" on a row by key, and "Remove from Vesk" from the row's trash
// menu by key: the store changes, the keyboard lands on a named shown control, and
// the next keys go on from it.
TEST_F(HomeKeys, ARowsActionsByKeyLeaveTheKeyboardOnAShownControl)
{
    addThreads({makeThreadRecord("a", "Tax return"), makeThreadRecord("b", "Board deck"),
        makeThreadRecord("c", "Garden"), makeThreadRecord("d", "Old flat", QStringLiteral("closed"))});
    ASSERT_NO_FATAL_FAILURE(show(HomeView::home));
    ASSERT_TRUE(page);
    QQuickItem* deck = row(QStringLiteral("Board deck"));
    ASSERT_TRUE(deck);
    deck->forceActiveFocus(Qt::TabFocusReason);

    // Close, by Space on the row's button.
    ASSERT_TRUE(tabToNamed(QStringLiteral("Close Board deck"), deck));
    QPointer<QQuickItem> pressed = focused();
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_EQ(thread("b")->status, QStringLiteral("closed"));
    // The row keeps its place a moment; then it settles among the closed ones, and its
    // button goes with it.
    ASSERT_TRUE(keyboardOnAControl());
    delays.advance(HomeTabView::settleSeconds);
    ASSERT_TRUE(keyboardOnAControl(pressed));
    ASSERT_NO_FATAL_FAILURE(goesOn());

    // Reopen, by Return on the closed row's button: the keyboard follows the thread to
    // its open row, never to another thread's button.
    QQuickItem* flat = row(QStringLiteral("Old flat"));
    ASSERT_TRUE(flat);
    flat->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabToNamed(QStringLiteral("Reopen Old flat"), flat));
    pressed = focused();
    QTest::keyClick(&win(), Qt::Key_Return);
    EXPECT_EQ(thread("d")->status, QStringLiteral("open"));
    ASSERT_TRUE(keyboardOnAControl(pressed));
    EXPECT_TRUE(QTest::qWaitFor([this] { return focused() == row(QStringLiteral("Old flat")); }, 5000))
        << nameOf(focused()).toStdString();
    EXPECT_FALSE(row(QStringLiteral("Old flat"))->property("keyboardKey").toString().startsWith(QLatin1String("closed:")));
    ASSERT_NO_FATAL_FAILURE(goesOn());

    // The trash's menu, opened by key and put away with Escape: the keyboard is back on
    // the trash that opened it.
    QQuickItem* garden = row(QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    garden->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabToNamed(QStringLiteral("Remove from Vesk Garden"), garden));
    pressed = focused();
    QTest::keyClick(&win(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    HomeGuiFixture::window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == pressed.data(); }, 5000)) << nameOf(focused()).toStdString();
    ASSERT_TRUE(keyboardOnAControl());

    // Remove from Vesk, through the trash's menu by key.
    QTest::keyClick(&win(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return thread("c")->status == QLatin1String("dismissed"); }, 5000))
        << "Garden was not removed";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !row(QStringLiteral("Garden")); }, 5000)) << "its row stays";
    ASSERT_TRUE(keyboardOnAControl(pressed));
    ASSERT_NO_FATAL_FAILURE(goesOn());
}

} // namespace

namespace {

WorkThread placed(const QString& id, const QString& title, const QDateTime& at)
{
    WorkThread w = makeThreadRecord(id, title);
    w.lastLocation = WorkThread::Location{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
        QStringLiteral("Last of ") + title, {}, at, {}, {}};
    return w;
}

std::optional<WorkThread> titled(const ThreadStore& store, const QString& title)
{
    for (const WorkThread& w : store.threads())
        if (w.title == title)
            return w;
    return std::nullopt;
}

// The fields of the page by key: a rename saved with Return, a thread added with "Add",
// the note written and saved with Return or dropped with Escape. Each field goes when
// it is done; the keyboard stays on a control, and the store has what the user did.
TEST_F(HomeKeys, AFieldDoneByKeyLeavesTheKeyboardOnAShownControl)
{
    addThreads({placed(QStringLiteral("a"), QStringLiteral("Tax return"), t.clock.now().addSecs(-7200)),
        makeThreadRecord("b", "Board deck")});
    ASSERT_NO_FATAL_FAILURE(show(HomeView::home));
    ASSERT_TRUE(page);

    // A rename, saved with Return, in a row and in the hero.
    QPointer<QQuickItem> field;
    const struct {
        QQuickItem* holder;
        const char* id;
        QString title;
    } renames[] = {
        {row(QStringLiteral("Board deck")), "b", QStringLiteral("Board slides")},
        {named(QStringLiteral("heroName")), "a", QStringLiteral("Taxes 2026")},
    };
    for (const auto& rename : renames) {
        SCOPED_TRACE(rename.id);
        ASSERT_TRUE(rename.holder);
        rename.holder->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo([&](QQuickItem* f) {
            return f->objectName() == QLatin1String("renamePencil") && inside(f, rename.holder);
        }));
        QTest::keyClick(&win(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return focused() && focused()->objectName() == QLatin1String("renameField"); }, 5000));
        field = focused();
        QTest::keyClick(&win(), Qt::Key_A, Qt::ControlModifier);
        type(rename.title);
        QTest::keyClick(&win(), Qt::Key_Return);
        EXPECT_EQ(thread(QString::fromLatin1(rename.id))->title, rename.title);
        ASSERT_TRUE(keyboardOnAControl(field));
        EXPECT_FALSE(field && field->isVisible());
        ASSERT_NO_FATAL_FAILURE(goesOn());
    }

    // A new thread: its name in the field, then "Add" by Space.
    ASSERT_TRUE(tabToNamed(QStringLiteral("New thread")));
    QTest::keyClick(&win(), Qt::Key_Space);
    ASSERT_TRUE(keyboardOnAControl());
    ASSERT_TRUE(tabTo([](QQuickItem* f) { return f->objectName() == QLatin1String("newThreadField"); }));
    type(QStringLiteral("Garden"));
    ASSERT_TRUE(press(Qt::Key_Tab));
    ASSERT_EQ(nameOf(focused()), QStringLiteral("Add"));
    QPointer<QQuickItem> add = focused();
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_TRUE(titled(*store, QStringLiteral("Garden")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add || !add->isVisible(); }, 5000)) << "the new-thread area stays";
    ASSERT_TRUE(keyboardOnAControl(add));
    ASSERT_NO_FATAL_FAILURE(goesOn());

    // The note for next time: written and saved with Return, then begun again and
    // dropped with Escape.
    QQuickItem* note = named(QStringLiteral("noteMainLine"));
    ASSERT_TRUE(note);
    note->forceActiveFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        QString typed;
        QString kept;
    } ends[] = {
        {Qt::Key_Return, QStringLiteral("Send the forms"), QStringLiteral("Send the forms")},
        {Qt::Key_Escape, QStringLiteral("Never mind"), QStringLiteral("Send the forms")},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.typed.toStdString());
        ASSERT_TRUE(tabTo([](QQuickItem* f) { return f->objectName() == QLatin1String("noteMainLine"); }));
        QTest::keyClick(&win(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return focused() && focused()->objectName() == QLatin1String("noteField"); },
            5000));
        field = focused();
        EXPECT_EQ(nameOf(field), QStringLiteral("Your note"));
        QTest::keyClick(&win(), Qt::Key_A, Qt::ControlModifier);
        type(end.typed);
        QTest::keyClick(&win(), end.key);
        ASSERT_TRUE(keyboardOnAControl(field));
        ASSERT_TRUE(thread("a"));
        ASSERT_FALSE(thread("a")->notes.isEmpty());
        EXPECT_EQ(thread("a")->notes.last().text, end.kept);
        ASSERT_NO_FATAL_FAILURE(goesOn());
    }
}

// A weekday switched with Space on the workday line: the row of days is drawn again,
// the keyboard stays on that day, a second Space switches it back, and Tab goes on to
// the next day.
TEST_F(HomeKeys, AWeekdaySwitchedBySpaceKeepsTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(show(HomeView::settings));
    ASSERT_TRUE(tabToNamed(QStringLiteral("Monday")));
    const QList<int> before = state->prefs().workdays;
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_FALSE(state->prefs().workdays.contains(2));
    ASSERT_TRUE(keyboardOnAControl());
    ASSERT_TRUE(QTest::qWaitFor([this] { return nameOf(focused()) == QLatin1String("Monday"); }, 5000))
        << nameOf(focused()).toStdString();
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_TRUE(state->prefs().workdays.contains(2)) << "a second Space did not switch Monday back";
    EXPECT_EQ(state->prefs().workdays.size(), before.size());
    ASSERT_TRUE(QTest::qWaitFor([this] { return nameOf(focused()) == QLatin1String("Monday"); }, 5000))
        << nameOf(focused()).toStdString();
    ASSERT_TRUE(press(Qt::Key_Tab));
    EXPECT_EQ(nameOf(focused()), QStringLiteral("Tuesday"));
    ASSERT_TRUE(press(Qt::Key_Backtab));
    EXPECT_EQ(nameOf(focused()), QStringLiteral("Monday"));
    ASSERT_NO_FATAL_FAILURE(goesOn());
}

} // namespace

namespace {

// A row's buttons show only under the pointer or with the keyboard in the row; without
// a pointer, Tab reaches them from the row and Shift+Tab from the stop after the row,
// in the same stops backwards, in an open thread's row and a closed one's alike.
TEST_F(HomeKeys, ARowsButtonsAreStopsBothWaysWithoutThePointer)
{
    addThreads({makeThreadRecord("a", "Tax return"), makeThreadRecord("b", "Board deck"),
        makeThreadRecord("c", "Garden"), makeThreadRecord("d", "Old flat", QStringLiteral("closed")),
        makeThreadRecord("e", "Bike repair", QStringLiteral("closed"))});
    ASSERT_NO_FATAL_FAILURE(show(HomeView::home));
    const struct {
        QString title;
        QStringList buttons; // as Tab meets them after the row
    } rows[] = {
        {QStringLiteral("Board deck"), {QStringLiteral("Remove from Vesk Board deck"), QStringLiteral("Close Board deck")}},
        {QStringLiteral("Old flat"), {QStringLiteral("Reopen Old flat"), QStringLiteral("Remove from Vesk Old flat")}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title.toStdString());
        QQuickItem* item = row(r.title);
        ASSERT_TRUE(item);
        item->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(keyboardOnAControl());
        // Forward: the row, what it holds, then the next stop outside it.
        QList<QQuickItem*> stops{focused()};
        while (stops.size() < 10) {
            ASSERT_TRUE(press(Qt::Key_Tab));
            stops.append(focused());
            if (!inside(focused(), item))
                break;
        }
        QStringList names;
        for (QQuickItem* stop : stops)
            names.append(nameOf(stop));
        for (const QString& button : r.buttons)
            EXPECT_TRUE(names.contains(button)) << "Tab from the row never reached " << button.toStdString() << ": "
                                                << names.join(QStringLiteral(", ")).toStdString();
        // Backward from the stop after the row: the same stops, last first.
        for (qsizetype i = stops.size() - 2; i >= 0; --i) {
            ASSERT_TRUE(press(Qt::Key_Backtab));
            // (Coming back into the row, the keyboard is handed to its last button once
            // the buttons show.)
            EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == stops.at(i); }, 2000))
                << "Shift+Tab came to " << nameOf(focused()).toStdString() << ", not " << names.at(i).toStdString();
        }
    }
}

} // namespace

namespace {

WorkThread withNotes(const char* id, const char* title, int count)
{
    WorkThread w = makeThreadRecord(id, title);
    for (int i = 0; i < count; ++i)
        w.notes.append({QDateTime(QDate(2026, 1, 10 + i), QTime(9, 0), Qt::UTC), QStringLiteral("Note %1").arg(i + 1)});
    return w;
}

} // namespace

// A rename left with Tab stays open and is a Tab stop: Shift+Tab comes back to it and
// Return saves it. Tab from a field goes on to the next control below it, never to the
// window's first one; a note field left with Tab is saved and the keyboard goes on to
// the next control (Shift+Tab: the one before). "Earlier notes (n)" is a Tab stop that
// Space unfolds.
TEST_F(HomeKeys, AFieldLeftWithTabGoesOnToTheNextControlAndAnOpenRenameStaysAStop)
{
    WorkThread a = placed(QStringLiteral("a"), QStringLiteral("Tax return"), t.clock.now().addSecs(-7200));
    a.notes = withNotes("x", "x", 3).notes;
    addThreads({a, makeThreadRecord("b", "Board deck"), makeThreadRecord("c", "Garden")});
    ASSERT_NO_FATAL_FAILURE(show(HomeView::home));
    ASSERT_TRUE(page);
    // Whether `earlier` comes before `later` in the item tree, the order Tab follows.
    const auto after = [](QQuickItem* earlier, QQuickItem* later) {
        if (!earlier || !later || earlier == later)
            return false;
        QList<QQuickItem*> a;
        QList<QQuickItem*> b;
        for (QQuickItem* i = earlier; i; i = i->parentItem())
            a.prepend(i);
        for (QQuickItem* i = later; i; i = i->parentItem())
            b.prepend(i);
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
            ++at;
        if (at == 0 || at == b.size())
            return false;
        if (at == a.size())
            return true;
        const QList<QQuickItem*> siblings = a.at(at - 1)->childItems();
        return siblings.indexOf(a.at(at)) < siblings.indexOf(b.at(at));
    };

    // A rename in a row and in the hero, left with Tab.
    const struct {
        QQuickItem* holder;
        const char* id;
    } renames[] = {
        {row(QStringLiteral("Board deck")), "b"},
        {named(QStringLiteral("heroName")), "a"},
    };
    for (const auto& rename : renames) {
        SCOPED_TRACE(rename.id);
        ASSERT_TRUE(rename.holder);
        rename.holder->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo([&](QQuickItem* f) {
            return f->objectName() == QLatin1String("renamePencil") && inside(f, rename.holder);
        }));
        QTest::keyClick(&win(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return focused() && focused()->objectName() == QLatin1String("renameField"); }, 5000));
        const QPointer<QQuickItem> field = focused();
        QTest::keyClick(&win(), Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Renamed"));
        ASSERT_TRUE(press(Qt::Key_Tab));
        EXPECT_TRUE(field && field->isVisible()) << "the rename closed";
        EXPECT_TRUE(after(field, focused())) << "Tab went to " << nameOf(focused()).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() != field.data(); }, 1000));
        ASSERT_TRUE(press(Qt::Key_Backtab));
        EXPECT_EQ(focused(), field.data()) << nameOf(focused()).toStdString();
        QTest::keyClick(&win(), Qt::Key_Return);
        EXPECT_EQ(thread(QString::fromLatin1(rename.id))->title, QStringLiteral("Renamed"));
        ASSERT_TRUE(keyboardOnAControl(field));
        EXPECT_EQ(focused()->objectName(), QStringLiteral("renamePencil"));
    }

    // The note: Tab saves it and goes on below; Shift+Tab the same way goes back above.
    for (const Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(leaving);
        QQuickItem* line = named(QStringLiteral("noteMainLine"));
        ASSERT_TRUE(line);
        line->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&win(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return focused() && focused()->objectName() == QLatin1String("noteField"); },
            5000));
        const QPointer<QQuickItem> field = focused();
        QTest::keyClick(&win(), Qt::Key_A, Qt::ControlModifier);
        const QString text = leaving == Qt::Key_Tab ? QStringLiteral("Send the forms") : QStringLiteral("Post them");
        type(text);
        ASSERT_TRUE(press(leaving));
        EXPECT_EQ(thread("a")->notes.last().text, text);
        QQuickItem* lineNow = named(QStringLiteral("noteMainLine"));
        ASSERT_TRUE(lineNow);
        if (leaving == Qt::Key_Tab) {
            EXPECT_TRUE(after(lineNow, focused())) << "Tab went to " << nameOf(focused()).toStdString();
        } else {
            EXPECT_TRUE(after(focused(), lineNow)) << "Shift+Tab went to " << nameOf(focused()).toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(goesOn());
    }

    // "Earlier notes (n)": a Tab stop after the note, Space unfolds the notes.
    QQuickItem* line = named(QStringLiteral("noteMainLine"));
    ASSERT_TRUE(line);
    line->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(press(Qt::Key_Tab));
    ASSERT_EQ(focused()->objectName(), QStringLiteral("olderButton")) << nameOf(focused()).toStdString();
    EXPECT_TRUE(nameOf(focused()).startsWith(QLatin1String("Earlier notes ("))) << nameOf(focused()).toStdString();
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([this] { return named(QStringLiteral("olderButton")) && find([](QQuickItem* i) {
        return i->inherits("QQuickText") && i->property("text").toString() == QLatin1String("Note 1");
    }); }, 5000));
    ASSERT_NO_FATAL_FAILURE(goesOn());
}

// Qt lists every window under the application for assistive tools but its pop-up
// menus; the program's application element lists a menu that shows too, after the
// windows, and forgets it once it is gone.
TEST_F(HomeKeys, AMenuThatShowsIsListedUnderTheApplication)
{
    addThreads({makeThreadRecord("a", "Tax return"), makeThreadRecord("c", "Garden")});
    ASSERT_NO_FATAL_FAILURE(show(HomeView::home));
    const auto menuItems = [] {
        ApplicationAccessible app;
        QStringList found;
        for (int i = 0; i < app.childCount(); ++i) {
            QAccessibleInterface* child = app.child(i);
            if (!child || child->role() != QAccessible::PopupMenu)
                continue;
            EXPECT_EQ(app.indexOfChild(child), i);
            for (int j = 0; j < child->childCount(); ++j)
                if (QAccessibleInterface* entry = child->child(j))
                    found << entry->text(QAccessible::Name);
        }
        return found;
    };
    EXPECT_TRUE(menuItems().isEmpty());
    QQuickItem* garden = row(QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    garden->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabToNamed(QStringLiteral("Remove from Vesk Garden"), garden));
    QTest::keyClick(&win(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000));
    EXPECT_EQ(menuItems(), QStringList{QStringLiteral("Remove from Vesk")});
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menuItems().isEmpty(); }, 5000));
}

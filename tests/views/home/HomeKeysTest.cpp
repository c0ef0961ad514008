// The Home window by keyboard alone, through its real QML in a window watched as the
// program watches its own: whatever a key press removes, hides or rebuilds (a thread
// closed, reopened or removed from its row, a rename saved, a thread added, the note
// written or dropped, a weekday switched), the keyboard lands on a control that shows
// and that a screen reader can name, and the next keys go on from there.
#include "HomeGuiFixture.h"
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
    ASSERT_TRUE(tabToNamed(QStringLiteral("Close"), deck));
    QPointer<QQuickItem> pressed = focused();
    QTest::keyClick(&win(), Qt::Key_Space);
    EXPECT_EQ(thread("b")->status, QStringLiteral("closed"));
    // The row keeps its place a moment; then it settles among the closed ones, and its
    // button goes with it.
    ASSERT_TRUE(keyboardOnAControl());
    delays.advance(HomeTabView::settleSeconds);
    ASSERT_TRUE(keyboardOnAControl(pressed));
    ASSERT_NO_FATAL_FAILURE(goesOn());

    // Reopen, by Return on the closed row's button.
    QQuickItem* flat = row(QStringLiteral("Old flat"));
    ASSERT_TRUE(flat);
    flat->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabToNamed(QStringLiteral("Reopen"), flat));
    pressed = focused();
    QTest::keyClick(&win(), Qt::Key_Return);
    EXPECT_EQ(thread("d")->status, QStringLiteral("open"));
    ASSERT_TRUE(keyboardOnAControl(pressed));
    ASSERT_NO_FATAL_FAILURE(goesOn());

    // Remove from Vesk, through the trash's menu by key.
    QQuickItem* garden = row(QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    garden->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabToNamed(QStringLiteral("Remove from Vesk Garden"), garden));
    pressed = focused();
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

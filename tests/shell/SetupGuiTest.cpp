// The setup window's view driven through its real QML: Return presses the footer's
// primary button except where a focused field answers Return itself, and the window
// follows the column of band, progress line, page area, divider and footer.
#include "views/account/GuiWindow.h"
#include "views/setup/SetupFixture.h"
#include "shell/FakeScreens.h"
#include "shell/HomeWindow.h"
#include "support/KeyboardPlace.h"

#include <QAccessible>

#include <cmath>

using namespace vesk;
using namespace vesk::test;

namespace {

const QUrl kSetupView(QStringLiteral("qrc:/vesk/setup/qml/SetupView.qml"));

struct SetupGui : SetupFixture, GuiWindow {
    // The views and the model go while the engine that made the views is still there.
    ~SetupGui() override
    {
        dropView();
        if (view)
            settle();
        view.reset();
        QCoreApplication::processEvents();
    }
    // A setup model on `step` (a test copy starts there), the session's switch on.
    SetupView& model(const char* step, bool backend)
    {
        dropView();
        view.reset();
        trusted = true;
        t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QString::fromLatin1(step);
        return SetupFixture::make(backend);
    }
    // The model's view in the test's window.
    QQuickItem* show(SetupView& v)
    {
        QQmlComponent component(&engine, kSetupView);
        auto* item = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&v)}}));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(640, item->implicitHeight()));
        QCoreApplication::processEvents();
        return item;
    }
    std::string profileName(const AuthSession& s)
    {
        const auto profile = server.profile(s.userID.toStdString());
        return profile && profile->name ? *profile->name : std::string("(none)");
    }
};

} // namespace

TEST_F(SetupGui, ReturnPressesThePrimaryButtonUnlessAFocusedFieldAnswersIt)
{
    struct Case {
        const char* name;
        const char* step;
        bool backend;
        bool signedIn;
        std::function<void(SetupGui&, SetupView&)> before;
        qint64 step_after;
        bool askingSkip_after;
        // The name the profile holds afterwards; null: nothing was sent.
        const char* profile;
    };
    const auto focusName = [](SetupGui& g, SetupView&) {
        QQuickItem* f = g.field(QStringLiteral("Your name"));
        ASSERT_TRUE(f);
        g.click(f);
        EXPECT_TRUE(f->hasActiveFocus());
    };
    const Case cases[] = {
        {"welcome", "0", true, false, {}, 1, false, nullptr},
        {"workday without a workday", "3", true, false,
         [](SetupGui& g, SetupView&) { g.state->editPrefs([](Preferences& p) { p.workdays.clear(); }); }, 3, false,
         nullptr},
        {"last step", "6", true, false, {}, 6, false, nullptr},
        {"skip page", "6", true, false, [](SetupGui&, SetupView& v) { v.primaryAction(); }, 6, false, nullptr},
        {"signed in, no field focused", "2", true, true,
         [](SetupGui&, SetupView& v) { v.setName(QStringLiteral("Sam")); }, 3, false, "Sam"},
        {"signed in, Return in the empty name field", "2", true, true,
         [&](SetupGui& g, SetupView& v) {
             v.setName(QString());
             focusName(g, v);
         },
         2, false, ""},
        {"signed in, Return in the name field", "2", true, true,
         [&](SetupGui& g, SetupView& v) {
             v.setName(QString());
             focusName(g, v);
             g.type(QStringLiteral(" Kim"));
         },
         2, false, " Kim"},
        {"no backend, Return in the name field", "2", false, false,
         [](SetupGui& g, SetupView&) {
             QQuickItem* f = g.field(QStringLiteral("Your name"));
             ASSERT_TRUE(f);
             EXPECT_TRUE(QTest::qWaitFor([&] { return f->hasActiveFocus(); }));
             g.type(QStringLiteral("Sam"));
         },
         3, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropView();
        view.reset();
        std::optional<AuthSession> session;
        if (c.signedIn)
            session = startSignedIn();
        else
            StoreFixture::make();
        SetupView& v = model(c.step, c.backend);
        ASSERT_TRUE(show(v));
        if (c.before)
            c.before(*this, v);
        settle();
        const size_t patches = count("PATCH", "/rest/v1/profiles");
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(v.step(), c.step_after);
        EXPECT_EQ(v.askingSkip(), c.askingSkip_after);
        if (c.profile) {
            EXPECT_EQ(count("PATCH", "/rest/v1/profiles"), patches + 1);
            EXPECT_EQ(profileName(*session), c.profile);
        } else {
            EXPECT_EQ(count("PATCH", "/rest/v1/profiles"), patches);
        }
    }
}

TEST_F(SetupGui, TheWindowFollowsTheColumnAndTheFooterSitsOnItsBottomEdge)
{
    FakeScreens screens;
    screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}};
    SetupView& v = model("0", false);
    HomeWindow holder(t.rt(), engine, screens, std::nullopt);
    ASSERT_TRUE(holder.present({kSetupView, {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&v)}}}));
    QQuickWindow* w = holder.window();
    int resizes = 0;
    QObject::connect(w, &QWindow::heightChanged, w, [&] { ++resizes; });

    // Walks from the welcome page to what is remembered (a taller page), to the name (a
    // short one) and on.
    for (const char* page : {"welcome", "sees", "nameOnly", "workday", "apps"}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(v.pageName(), QString::fromLatin1(page));
        QQuickItem* r = holder.root();
        ASSERT_TRUE(r);
        const auto item = [&](const char* name) { return named(QString::fromLatin1(name), r); };
        QQuickItem* pageItem = item("page");
        QQuickItem* area = item("pageArea");
        QQuickItem* footer = item("setupFooter");
        ASSERT_TRUE(pageItem && area && footer);
        // The column: the progress line's 40, the page area as tall as the page (up to
        // its maximum), the divider and the footer.
        QQuickItem* band = named(QStringLiteral("welcomeBand"), r);
        const double column = (band ? band->height() : 0) + 40 + std::min(pageItem->height(), v.maxStepHeight()) + 1
                              + footer->height();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->height() == std::max(HomeWindow::kMinimumHeight, int(std::ceil(column))); }))
            << "window " << w->height() << ", column " << column;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::abs(footer->mapToScene(QPointF(0, footer->height())).y() - w->height()) < 1;
        })) << "the footer ends at " << footer->mapToScene(QPointF(0, footer->height())).y() << " in a window of "
            << w->height();
        EXPECT_GE(area->height(), std::min(pageItem->height(), v.maxStepHeight()));
        // The page's parts settle within one turn: the window takes their last height
        // at once, not each one on the way.
        EXPECT_LE(resizes, 1);
        resizes = 0;
        v.advance();
        QCoreApplication::processEvents();
    }
    holder.orderOut();
}



// The last step by the keyboard alone: Return on the focused "Skip for now" asks the skip
// question, and the focus goes on to the answer that took the button's place rather than
// staying on the hidden button; Return on a focused "Back" goes back, not the footer's
// primary action.
TEST_F(SetupGui, TheKeyboardFollowsTheFooterWhenItsButtonsChangePlaces)
{
    StoreFixture::make();
    SetupView& v = model("6", true);
    ASSERT_TRUE(show(v));
    settle();
    const auto focusedName = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    const auto tabTo = [&](const QString& name) {
        for (int presses = 0; presses < 40 && focusedName() != name; ++presses)
            key(Qt::Key_Tab);
        return focusedName() == name;
    };
    ASSERT_TRUE(tabTo(QStringLiteral("primaryButton")));
    key(Qt::Key_Return);
    settle();
    ASSERT_TRUE(v.askingSkip());
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == QStringLiteral("describeButton"); }, 5000))
        << focusedName().toStdString();
    ASSERT_TRUE(window.activeFocusItem()->isVisible());
    key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(v.askingSkip());
    EXPECT_EQ(v.step(), 6);
    ASSERT_TRUE(tabTo(QStringLiteral("backButton")));
    key(Qt::Key_Return);
    settle();
    EXPECT_LT(v.step(), 6);
}

// "Set up Vesk" pressed by Return while the session's accessibility is off: the next
// page offers no button that goes on, and the keyboard goes to the page's first
// control, not to Back, where a second Return would undo the step just taken.
TEST_F(SetupGui, APageWithoutAButtonThatGoesOnTakesTheKeyboardOnItsFirstControlNotBack)
{
    StoreFixture::make();
    SetupView& v = model("0", true);
    trusted = false;
    v.pollAccessibility();
    ASSERT_TRUE(show(v));
    settle();
    const auto focusedName = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    for (int presses = 0; presses < 40 && focusedName() != u"primaryButton"; ++presses)
        key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("primaryButton"));
    key(Qt::Key_Return);
    settle();
    ASSERT_EQ(v.step(), 1);
    ASSERT_EQ(v.footerValue().value(QStringLiteral("trailing")).toString(), QStringLiteral("waiting"));
    EXPECT_EQ(v.keyboardPlaces(), (QStringList{QStringLiteral("page"), QStringLiteral("back")}));
    QQuickItem* page = named(QStringLiteral("pageArea"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() && page->isAncestorOf(window.activeFocusItem()); },
        5000))
        << "the keyboard is on " << focusedName().toStdString();
    // (The page comes in with its motion.)
    EXPECT_TRUE(keyboardSettlesOnAShownControl(window));
    key(Qt::Key_Return);
    settle();
    EXPECT_GE(v.step(), 1) << "a second Return went back";
}

// A page that comes by the footer's button gives the keyboard to its heading: the button
// stays under a new name, which a screen reader does not speak, and the heading it does.
// Return there goes on again, and Tab comes into the page.
TEST_F(SetupGui, APageThatComesByItsButtonGivesTheKeyboardToItsHeading)
{
    StoreFixture::make();
    SetupView& v = model("3", true);
    ASSERT_TRUE(show(v));
    settle();
    const auto focused = [&] { return window.activeFocusItem(); };
    for (int presses = 0; presses < 40 && !(focused() && focused()->objectName() == u"primaryButton"); ++presses)
        key(Qt::Key_Tab);
    ASSERT_TRUE(focused() && focused()->objectName() == u"primaryButton");
    const QString page = v.pageName();
    key(Qt::Key_Return);
    settle();
    ASSERT_NE(v.pageName(), page);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* a = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
            return a && a->role() == QAccessible::Heading;
        },
        5000));
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(focused());
    EXPECT_FALSE(heading->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(heading->state().focused);
    const QString next = v.pageName();
    key(Qt::Key_Tab);
    ASSERT_TRUE(focused());
    EXPECT_NE(QAccessible::queryAccessibleInterface(focused())->role(), QAccessible::Heading);
    // From the button the next page comes the same way, and Return on its heading goes on
    // as the footer's button does.
    for (int presses = 0; presses < 40; ++presses) {
        key(Qt::Key_Backtab);
        if (focused() && focused()->objectName() == u"primaryButton")
            break;
    }
    ASSERT_TRUE(focused() && focused()->objectName() == u"primaryButton");
    key(Qt::Key_Return);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.pageName() != next; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* a = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
            return a && (a->role() == QAccessible::Heading || focused()->inherits("QQuickTextEdit"));
        },
        5000));
    if (QAccessible::queryAccessibleInterface(focused())->role() == QAccessible::Heading) {
        const QString third = v.pageName();
        key(Qt::Key_Return);
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.pageName() != third || v.askingSkip(); }, 5000))
            << "Return on the heading stayed on " << third.toStdString();
    }
}

// Return in the name field goes on as the footer's button does: the next page's heading
// takes the keyboard (a screen reader reads where the user is), not the footer's button.
TEST_F(SetupGui, APageThatComesByReturnInAFieldGivesTheKeyboardToItsHeading)
{
    StoreFixture::make();
    SetupView& v = model("2", false);
    ASSERT_TRUE(show(v));
    QQuickItem* name = field(QStringLiteral("Your name"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasActiveFocus(); }));
    type(QStringLiteral("Sam"));
    key(Qt::Key_Return);
    settle();
    ASSERT_EQ(v.step(), 3);
    const auto onHeading = [&] {
        QQuickItem* f = window.activeFocusItem();
        QAccessibleInterface* a = f ? QAccessible::queryAccessibleInterface(f) : nullptr;
        return a && a->role() == QAccessible::Heading && f->isVisible();
    };
    ASSERT_TRUE(QTest::qWaitFor(onHeading, 5000))
        << (window.activeFocusItem() ? window.activeFocusItem()->objectName().toStdString() : "nothing");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(window.activeFocusItem())->text(QAccessible::Name).isEmpty());
}

// The whole setup with the keyboard alone, as a screen-reader user goes through it: on
// each page Tab goes round every control, each one shown, inside the window and named
// for assistive tools, and Return on the footer's primary button goes on, from the
// welcome page to "Describe my work". Signed out, the sign-in page's address field is
// one of the stops.
TEST_F(SetupGui, TheKeyboardAloneWalksTheWholeSetup)
{
    const auto focused = [&] { return window.activeFocusItem(); };
    const auto nameOf = [](QQuickItem* item) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
        return a ? a->text(QAccessible::Name).trimmed() : QString();
    };
    // Tab round from where the focus is; the stops' names, or a failure for a stop that
    // is hidden, outside the window or has no name.
    const auto goRound = [&](QStringList* names) {
        QQuickItem* first = nullptr;
        for (int presses = 0; presses < 80; ++presses) {
            key(Qt::Key_Tab);
            QQuickItem* now = focused();
            if (!now)
                return testing::AssertionFailure() << "Tab left the focus nowhere";
            if (now == first)
                return testing::AssertionSuccess();
            if (!first)
                first = now;
            const QString name = nameOf(now);
            const QRectF box = now->mapRectToScene(QRectF(0, 0, now->width(), now->height()));
            if (name.isEmpty())
                return testing::AssertionFailure() << "a stop with no name: " << now->metaObject()->className() << " "
                                                   << now->objectName().toStdString() << " after "
                                                   << names->join(u';').toStdString();
            if (!now->isVisible() || !QRectF(0, 0, window.width(), window.height()).contains(box.center()))
                return testing::AssertionFailure() << "a stop out of view: " << name.toStdString();
            names->append(name);
        }
        return testing::AssertionFailure() << "Tab never came round";
    };

    {
        SCOPED_TRACE("signed out, the sign-in page");
        StoreFixture::make();
        SetupView& v = model("2", true);
        ASSERT_TRUE(show(v));
        settle();
        ASSERT_EQ(v.pageName(), QStringLiteral("signIn"));
        QStringList names;
        ASSERT_TRUE(goRound(&names));
        EXPECT_TRUE(names.contains(QStringLiteral("Email"))) << names.join(u';').toStdString();
    }

    dropView();
    view.reset();
    startSignedIn();
    SetupView& v = model("0", true);
    ASSERT_TRUE(show(v));
    settle();
    QStringList pages;
    for (int step = 0; step < 12 && v.pageName() != u"describe"; ++step) {
        const QString page = v.pageName();
        SCOPED_TRACE(page.toStdString());
        pages.append(page);
        // Every page leaves the keyboard on a control a screen reader names, the first one
        // included, where nothing had it before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() && !nameOf(focused()).isEmpty(); }, 30000))
            << "the keyboard is on " << (focused() ? focused()->metaObject()->className() : "nothing");
        QStringList names;
        ASSERT_TRUE(goRound(&names));
        const QString primary = v.footerValue().value(QStringLiteral("title")).toString();
        QQuickItem* button = nullptr;
        for (int presses = 0; presses < 80 && !button; ++presses) {
            key(Qt::Key_Tab);
            if (focused() && focused()->objectName() == u"primaryButton")
                button = focused();
        }
        ASSERT_TRUE(button) << "Tab never reached the footer's button; stops: " << names.join(u';').toStdString();
        key(Qt::Key_Return);
        settle();
        if (v.askingSkip()) {
            // "Skip for now" asks first; its own primary button goes on.
            ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->isVisible(); }, 30000));
            key(Qt::Key_Return);
            settle();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.pageName() != page; }, 30000))
            << "Return on \"" << primary.toStdString() << "\" stayed on the page";
    }
    EXPECT_EQ(v.pageName(), QStringLiteral("describe")) << pages.join(u',').toStdString();
    // The description's box takes the keyboard as it comes; Tab leaves it for the next
    // control and comes back to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == u"describeEdit"; }, 30000));
    QStringList names;
    EXPECT_TRUE(goRound(&names));
    // The round ends on the control after the box: Shift+Tab goes back into it.
    key(Qt::Key_Backtab);
    EXPECT_TRUE(focused() && focused()->objectName() == u"describeEdit");
}

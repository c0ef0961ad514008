// Qt's own root events against a private Xvfb + openbox session: the toolkit stops
// hearing property changes on the root while quiet and hears them again when a view
// comes.
#include "X11Harness.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/linux/QtRootEvents.h"
#include "platform/linux/X11Desktop.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

X11Harness* harness = nullptr; // started before the application connects
QString startError;

struct Free {
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The events Qt's connection selects on the root (the mask is each client's own).
std::uint32_t qtRootMask()
{
    xcb_connection_t* c = qtConnection();
    const std::unique_ptr<xcb_get_window_attributes_reply_t, Free> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, rootOf(c)), nullptr));
    return reply ? reply->your_event_mask : 0;
}

class QtRootEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!harness)
            GTEST_SKIP() << startError.toStdString();
        env.vars.insert("DISPLAY", harness->display());
        desktop = X11Desktop::create(env);
        ASSERT_TRUE(desktop->session);
        ASSERT_TRUE(desktop->workspace->watchingActivation());
    }

    FakeEnvironment env;
    std::unique_ptr<X11Desktop> desktop;
};

} // namespace

TEST_F(QtRootEventsTest, QuietTakesOnlyTheRootsPropertyChangesFromQt_AViewComingGivesThemBack)
{
    QtRootEvents events(*desktop->workspace);
    const std::uint32_t before = qtRootMask();
    ASSERT_TRUE(before & XCB_EVENT_MASK_PROPERTY_CHANGE) << "Qt selects the root's property changes itself";

    events.quiet();
    EXPECT_TRUE(events.isQuiet());
    // Only the property changes go; the rest Qt asked for (the tray manager's arrival)
    // stays.
    EXPECT_EQ(qtRootMask(), before & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE});

    // A view comes: Qt selects everything it did before.
    events.listen();
    EXPECT_FALSE(events.isQuiet());
    EXPECT_EQ(qtRootMask(), before);

    // Quiet again and gone: Qt is left listening.
    {
        QtRootEvents again(*desktop->workspace);
        again.quiet();
        EXPECT_EQ(qtRootMask(), before & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE});
    }
    EXPECT_EQ(qtRootMask(), before);
}

TEST_F(QtRootEventsTest, WithoutTheProgramsWatchQtKeepsListening)
{
    // A workspace that has no watch of its own would hear no work area change.
    DesktopCatalog catalog(env);
    X11Workspace unwatched(desktop->session, nullptr, catalog);
    ASSERT_FALSE(unwatched.watchingActivation());
    QtRootEvents events(unwatched);
    const std::uint32_t before = qtRootMask();
    events.quiet();
    EXPECT_FALSE(events.isQuiet());
    EXPECT_EQ(qtRootMask(), before);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The server must run before the application connects to it.
    X11Harness x;
    if (x.startForApplication(::testing::GTEST_FLAG(list_tests), &startError))
        harness = &x;
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

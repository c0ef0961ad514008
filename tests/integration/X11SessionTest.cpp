#include "X11Harness.h"
#include "platform/linux/X11Session.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

class X11SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Harness::xvfbAvailable())
            GTEST_SKIP() << "Xvfb is not installed";
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        ASSERT_TRUE(X11Harness::waitFor([&] { return (session = X11Session::open(x.display())) != nullptr; }));
        ASSERT_TRUE(X11Harness::waitFor([&] { return session->hasEwmhManager(); })) << "openbox did not come up";
    }

    // Opens a window and waits until the manager lists it.
    X11Harness::Window window(const QStringList& args)
    {
        const auto w = x.openWindow(args);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        EXPECT_TRUE(x.waitManaged(w->id));
        return *w;
    }

    bool activate(std::uint32_t id)
    {
        session->requestActivation(id);
        return X11Harness::waitFor([&] { return session->activeWindow() == id; });
    }

    X11Harness x;
    std::unique_ptr<X11Session> session;
};

TEST_F(X11SessionTest, ReadsTheActiveWindowOfTwoAndFollowsActivationRequests)
{
    const auto a = window({"--title", "Budget Q3 — Sheets", "--class", "sheets,Sheets", "--gtk-id", "org.example.Sheets"});
    const auto b = window({"--title", "Notes", "--class", "notes,Notes"});
    ASSERT_TRUE(session->watchActivation());

    ASSERT_TRUE(activate(a.id));
    auto info = session->windowInfo(a.id);
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.title, QStringLiteral("Budget Q3 — Sheets"));
    EXPECT_EQ(info.pid, a.pid);
    EXPECT_EQ(info.wmInstance, QStringLiteral("sheets"));
    EXPECT_EQ(info.wmClass, QStringLiteral("Sheets"));
    EXPECT_EQ(info.gtkAppId, QStringLiteral("org.example.Sheets"));

    session->takeActivationChanges();
    ASSERT_TRUE(activate(b.id));
    EXPECT_TRUE(X11Harness::waitFor([&] { return session->takeActivationChanges(); }))
        << "no PropertyNotify for the active window";
    info = session->windowInfo(b.id);
    EXPECT_EQ(info.title, QStringLiteral("Notes"));
    EXPECT_EQ(info.pid, b.pid);
    EXPECT_EQ(info.gtkAppId, std::nullopt);
}

TEST_F(X11SessionTest, LegacyTitleAndMissingPidAreRead)
{
    const auto w = window({"--title", "Caf\u00e9 plan", "--class", "old,Old", "--legacy-name", "--no-pid"});
    const auto info = session->windowInfo(w.id);
    EXPECT_EQ(info.title, QStringLiteral("Caf\u00e9 plan"));
    EXPECT_EQ(info.pid, std::nullopt);
}

TEST_F(X11SessionTest, AVanishedWindowReadsAsAbsent)
{
    const auto w = window({"--title", "Gone soon"});
    x.terminate(w.pid);
    ASSERT_TRUE(X11Harness::waitFor([&] { return !session->windowInfo(w.id).exists; }));
    const auto info = session->windowInfo(w.id);
    EXPECT_EQ(info.title, std::nullopt);
    EXPECT_EQ(info.pid, std::nullopt);
    EXPECT_TRUE(info.wmClass.isEmpty());
    session->requestActivation(w.id); // a request for a gone window is harmless
    EXPECT_TRUE(session->usable());
}

TEST_F(X11SessionTest, IdleTimeGrowsWithoutInput)
{
    const auto first = session->idleMilliseconds();
    ASSERT_TRUE(first);
    EXPECT_TRUE(X11Harness::waitFor([&] { return session->idleMilliseconds().value_or(0) >= *first + 1000; }));
}

} // namespace

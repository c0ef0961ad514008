// Global keys on a real X server (the wrapper script provides one): a grab answers the
// key press xdotool types, a combination another client holds is refused, and a held
// key reports one press.
#include "platform/linux/XcbHotKeys.h"
#include "platform/HotKey.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

constexpr quint32 kCtrlOpt = HotKey::kControl | HotKey::kOption;

void xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
}

// Waits for the X server's answer to reach the spy (bounded; never a timing check).
void settle(QSignalSpy& spy, int expected)
{
    for (int i = 0; i < 100 && spy.size() < expected; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(SpineX11Keys, PressOfAGrabbedCombinationIsReported)
{
    XcbHotKeys keys;
    ASSERT_TRUE(keys.available());
    ASSERT_TRUE(keys.grab(7, *HotKey::codeForName(QStringLiteral("k")), kCtrlOpt));
    QSignalSpy spy(&keys, &HotKeys::pressed);
    xdotool({"key", "ctrl+alt+k"});
    settle(spy, 1);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 7u);

    // With NumLock on, the same combination still answers.
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "ctrl+alt+k"});
    xdotool({"key", "Num_Lock"});
    settle(spy, 2);
    EXPECT_EQ(spy.size(), 2);

    // Other modifiers are another combination.
    xdotool({"key", "ctrl+k"});
    keys.release(7);
    xdotool({"key", "ctrl+alt+k"});
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(spy.size(), 2);
}

TEST(SpineX11Keys, CombinationHeldByAnotherClientIsRefused)
{
    XcbHotKeys other;
    XcbHotKeys mine;
    const quint32 j = *HotKey::codeForName(QStringLiteral("j"));
    ASSERT_TRUE(other.grab(1, j, kCtrlOpt));
    EXPECT_FALSE(mine.grab(1, j, kCtrlOpt));
    // Nothing half-taken stays behind: once the other lets go, it can be had.
    other.release(1);
    EXPECT_TRUE(mine.grab(1, j, kCtrlOpt));
}

TEST(SpineX11Keys, HeldKeyRepeatsAsOnePress)
{
    XcbHotKeys keys;
    ASSERT_TRUE(keys.grab(3, *HotKey::codeForName(QStringLiteral("space")), kCtrlOpt));
    QSignalSpy spy(&keys, &HotKeys::pressed);
    xdotool({"keydown", "ctrl+alt+space"});
    // Repeated presses while held, as the server's auto-repeat sends them.
    xdotool({"keydown", "space"});
    xdotool({"keydown", "space"});
    xdotool({"keyup", "ctrl+alt+space"});
    settle(spy, 1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(spy.size(), 1);
}

// Test entry: a Qt core application (queued calls, timers) in a fixed time zone.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // Day keys, work hours and daylight-saving cases are written for Berlin time.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Qt's own event loop, as in the program: the accessibility tree reads only where no
    // thread but its worker runs GLib's default main context. A test that shows what
    // happens under GLib's loop runs its program again with VESK_TEST_GLIB_LOOP=1.
    const bool glibLoop = qEnvironmentVariable("VESK_TEST_GLIB_LOOP") == QLatin1String("1");
    if (!glibLoop)
        setenv("QT_NO_GLIB", "1", 1);
    QCoreApplication app(argc, argv);
    if (!glibLoop)
        unsetenv("QT_NO_GLIB");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

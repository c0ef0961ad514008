/*
 * Drives an X11Session against a real X server started by the harness, with openbox as the window
 * manager. The fixture brings up server, connection and manager in that order, and the tests then
 * open windows, request activation and compare what the session reads back. Server, manager and
 * windows act asynchronously, so results that depend on them are polled with waitFor. Two tests
 * also open a second xcb connection to change properties the way another client would.
 */
#include "X11Harness.h"
#include "platform/linux/X11Session.h"

#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

using namespace vesk;
using namespace vesk::test;

namespace {

class X11SessionTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so bodies can use the
    // session without checking it for null.
    void SetUp() override
    {
        if (!X11Harness::xvfbAvailable())
            GTEST_SKIP() << "Xvfb is not installed";
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        // The server may not accept connections at once, so opening is retried; the lambda keeps
        // the first session that is not null.
        ASSERT_TRUE(X11Harness::waitFor([&] { return (session = X11Session::open(x.display())) != nullptr; }));
        ASSERT_TRUE(X11Harness::waitFor([&] { return session->hasEwmhManager(); })) << "openbox did not come up";
    }

    // Opens a window and waits until the manager lists it.
    X11Harness::Window window(const QStringList& args)
    {
        // EXPECT is used because ASSERT needs a function returning void. A failed open gives a
        // default Window back and the test goes on, already marked as failed.
        const auto w = x.openWindow(args);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        EXPECT_TRUE(x.waitManaged(w->id));
        return *w;
    }

    // The request is a message that the manager acts on later, so success means the active window
    // was seen to become this id.
    bool activate(std::uint32_t id)
    {
        session->requestActivation(id);
        return X11Harness::waitFor([&] { return session->activeWindow() == id; });
    }

    // Declared before the session so that it is destroyed after it: the connection closes while
    // the server still runs.
    X11Harness x;
    std::unique_ptr<X11Session> session;
};

TEST_F(X11SessionTest, ReadsTheActiveWindowOfTwoAndFollowsActivationRequests)
{
    const auto a = window({"--title", "Budget Q3 — Sheets", "--class", "sheets,Sheets", "--gtk-id", "org.example.Sheets"});
    const auto b = window({"--title", "Notes", "--class", "notes,Notes"});
    // Watching starts before the first activation, so the later switch to the second window is
    // sure to be announced to this session.
    ASSERT_TRUE(session->watchActivation());

    ASSERT_TRUE(activate(a.id));
    auto info = session->windowInfo(a.id);
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.title, QStringLiteral("Budget Q3 — Sheets"));
    EXPECT_EQ(info.pid, a.pid);
    EXPECT_EQ(info.wmInstance, QStringLiteral("sheets"));
    EXPECT_EQ(info.wmClass, QStringLiteral("Sheets"));
    EXPECT_EQ(info.gtkAppId, QStringLiteral("org.example.Sheets"));

    // Clears the changes noted while the first window was activated, which would otherwise satisfy
    // the wait below.
    session->takeActivationChanges();
    ASSERT_TRUE(activate(b.id));
    EXPECT_TRUE(X11Harness::waitFor([&] { return session->takeActivationChanges(); }))
        << "no PropertyNotify for the active window";
    info = session->windowInfo(b.id);
    EXPECT_EQ(info.title, QStringLiteral("Notes"));
    EXPECT_EQ(info.pid, b.pid);
    // This window was opened without --gtk-id, and an absent property must read as unset, not as
    // an empty string.
    EXPECT_EQ(info.gtkAppId, std::nullopt);
}

TEST_F(X11SessionTest, LegacyTitleAndMissingPidAreRead)
{
    const auto w = window({"--title", "Caf\u00e9 plan", "--class", "old,Old", "--legacy-name", "--no-pid"});
    const auto info = session->windowInfo(w.id);
    EXPECT_EQ(info.title, QStringLiteral("Caf\u00e9 plan"));
    EXPECT_EQ(info.pid, std::nullopt);
}

TEST_F(X11SessionTest, ALegacyNameIsDecodedByItsPropertyType)
{
    const auto w = window({"--title", "placeholder", "--class", "xterm,XTerm", "--legacy-name"});
    // Atoms are numbered per server, so the ones the session looked up are valid on this
    // connection too.
    xcb_connection_t* other = xcb_connect(x.display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    struct Row {
        const char* type;
        QByteArray bytes;
        QString title;
    };
    // The same é is the single byte E9 in STRING and the pair C3 A9 in UTF8_STRING, so decoding by
    // anything but the property's type would garble one of the rows.
    const QList<Row> rows{
        // As xterm sets it: Latin-1 text, a UTF-8 segment, then Cyrillic and Japanese in
        // their own character sets, each opened by an escape sequence.
        {"COMPOUND_TEXT", QByteArray("Caf\xe9 \x1b%G\xe2\x80\x94\x1b%@ \x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 \x1b$(BF|K\\", 33),
         QString::fromUtf8("Caf\u00e9 \u2014 \u041f\u0440\u0438\u0432\u0435\u0442 \u65e5\u672c")},
        {"UTF8_STRING", QByteArray("Caf\xc3\xa9 \xe2\x80\x94 Notes"), QString::fromUtf8("Caf\u00e9 \u2014 Notes")},
        {"STRING", QByteArray("Caf\xe9 plan"), QString::fromUtf8("Caf\u00e9 plan")},
    };
    for (const Row& row : rows) {
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, w.id, XCB_ATOM_WM_NAME, session->atom(row.type), 8,
                            std::uint32_t(row.bytes.size()), row.bytes.constData());
        // Waiting for any reply flushes the change and proves the server handled it, since one
        // connection's requests run in order. Without it the session could still read the previous
        // row's title. The reply is allocated by xcb and must be freed.
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        EXPECT_EQ(session->windowInfo(w.id).title, row.title) << row.type;
    }
    xcb_disconnect(other);
}

TEST_F(X11SessionTest, AVanishedWindowReadsAsAbsent)
{
    const auto w = window({"--title", "Gone soon"});
    x.terminate(w.pid);
    // The process ends and the server drops its window some time after terminate returns, hence
    // the wait before the fields are checked.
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
    // A failed read counts as 0 and so as not grown yet, which keeps the poll going instead of
    // ending the test.
    EXPECT_TRUE(X11Harness::waitFor([&] { return session->idleMilliseconds().value_or(0) >= *first + 1000; }));
}

} // namespace

// The serial counts announced changes of the active window. It lets a caller tell whether an
// answer it already holds includes a given announcement.
TEST_F(X11SessionTest, TheActiveWindowReadCoversTheChangesAnnouncedBeforeIt)
{
    const auto a = window({"--title", "Notes", "--class", "notes,Notes"});
    ASSERT_TRUE(session->watchActivation());
    ASSERT_TRUE(activate(a.id));

    // Another client sets the active window again, to the same window, as managers do
    // more than once per switch; its round trip makes sure the server handled both.
    xcb_connection_t* other = xcb_connect(x.display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const std::uint32_t activeAtom = session->atom("_NET_ACTIVE_WINDOW");
    // The server sends PropertyNotify even when the new value equals the old one, so each call
    // adds one announcement without changing the active window.
    const auto announce = [&] {
        const std::uint32_t value = a.id;
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, session->root(), activeAtom, XCB_ATOM_WINDOW, 32, 1, &value);
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    };
    // The manager's own announcements of the activation over first.
    std::uint64_t before = session->activationSerial();
    // Exchange stores the new serial and returns the old one, so the wait ends once two reads at
    // least 100 ms apart agree. With serials 3, 5, 5 the first comparison fails and the second
    // succeeds, leaving 5 as the base.
    ASSERT_TRUE(X11Harness::waitFor([&] {
        QThread::msleep(100);
        const std::uint64_t now = session->activationSerial();
        return std::exchange(before, now) == now;
    }));
    announce();
    announce();

    // The answer covers both: a read that counts them needs no second one.
    const auto [active, covered] = session->activeWindowAndSerial();
    EXPECT_EQ(active, a.id);
    // From a base of 5 this must be 7: both announcements were taken in along with the answer.
    EXPECT_EQ(covered, before + 2);
    // Nothing may be left in the queue to be counted afterwards, or a caller would read again for
    // a change it already knows.
    EXPECT_EQ(session->activationSerial(), covered);

    // A change after the answer is not covered.
    announce();
    EXPECT_TRUE(X11Harness::waitFor([&] { return session->activationSerial() > covered; }));
    xcb_disconnect(other);
}

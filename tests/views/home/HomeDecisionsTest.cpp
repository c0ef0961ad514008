// The Home window's pure decisions: the width breakpoints, the sign-in gate, the
// status line and the sidebar's rows.
#include "backend/AccountStore.h"
#include "support/TestRuntime.h"
#include "views/home/HomeLayout.h"
#include "views/home/HomeSidebar.h"
#include "views/home/HomeView.h"
#include "views/home/TolmStateLine.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Checks the decisions behind the Home window as plain functions, from inputs to a returned value,
// with no window or QML involved. Most tests run a table of cases through one function and name
// the failing case in the message, so a new rule usually means a new row. The rows sit on both
// sides of each limit or change few inputs at a time, which shows which input decided. The state
// line's test also sets the default locale for the whole process and puts it back at its end.
TEST(HomeLayoutTest, WidthsDecideSidebarMarginsAndTabForms)
{
    struct Case {
        double width;
        bool narrow;
        double sidebar;
        double margin;
        bool homeNarrow;
        bool settingsWide;
    };
    // The rows stand on both sides of three limits. From 759 to 760 the window stops being narrow,
    // the sidebar grows from 188 to 200 and the margin from 22 to 36. At 900 settingsWide comes
    // on, and at 1040 homeNarrow goes off. Each limit belongs to the wider form.
    const Case cases[] = {
        {560, true, 188, 22, true, false},
        {759, true, 188, 22, true, false},
        {760, false, 200, 36, true, false},
        {899, false, 200, 36, true, false},
        {900, false, 200, 36, true, true},
        {1039, false, 200, 36, true, true},
        {1040, false, 200, 36, false, true},
        {1260, false, 200, 36, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const HomeLayout l = HomeLayout::forWidth(c.width);
        EXPECT_EQ(l.narrow, c.narrow);
        EXPECT_EQ(l.sidebarWidth, c.sidebar);
        EXPECT_EQ(l.sideMargin, c.margin);
        EXPECT_EQ(l.homeNarrow, c.homeNarrow);
        EXPECT_EQ(l.settingsWide, c.settingsWide);
    }
}

// The gate needs all four at once: a backend, a stage other than signed in, no account just
// deleted, and no unlocking. Any one of them failing opens the window.
TEST(HomeGateTest, OnOnlyWithABackendWhileNotSignedInNotJustDeletedAndNotUnlocked)
{
    using Kind = AccountStore::Stage::Kind;
    struct Case {
        const char* name;
        bool configured;
        Kind stage;
        bool justDeleted;
        bool unlocked;
        bool gate;
    };
    // The last two rows are the first one with a single flag changed, so each shows that its flag
    // alone lifts the gate.
    const Case cases[] = {
        {"signed out", true, Kind::signedOut, false, false, true},
        {"a code on its way counts as signed out", true, Kind::codeSent, false, false, true},
        {"signed in", true, Kind::signedIn, false, false, false},
        {"no backend", false, Kind::signedOut, false, false, false},
        {"no backend, code sent", false, Kind::codeSent, false, false, false},
        {"just deleted", true, Kind::signedOut, true, false, false},
        {"unlocked test copy", true, Kind::signedOut, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeView::signedOutGate(c.configured, c.stage, c.justDeleted, c.unlocked), c.gate) << c.name;
}

// The order is sign-in, accessibility, a server failing for more than 120 seconds, then a pause
// begun on an earlier day. Several rows set more than one of these, to prove which one is shown.
TEST(TolmStateLineTest, FirstStateThatHoldsWins)
{
    // The weekday and time in the pause message are compared as text, such as "Monday 17:05", so
    // the locale must not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Tuesday 10 March 2026, Berlin time.
    const QDateTime now = local(2026, 3, 10, 10, 0);
    // The first moment of the same day, for the pause that starts to show when the date changes.
    const QDateTime midnight = local(2026, 3, 10, 0, 0);
    const QDateTime yesterday = local(2026, 3, 9, 17, 5);
    using A = TolmStateLine::Action;
    // An empty icon means that no line is expected at all; the message and action of such a case
    // are then not looked at.
    struct Case {
        const char* name;
        TolmStateLine::Inputs in;
        std::optional<QString> icon;
        QString message;
        A action = A::none;
    };
    const QString signIn = QStringLiteral("Sign in to sort tabs Vesk doesn't know yet.");
    const QString noAccess = QStringLiteral("Vesk can't see window names");
    const QString server = QStringLiteral("Vesk can't reach its server. New tabs wait.");
    // The inputs are, in order: sign-in needed, accessibility missing, failing since, paused until
    // turned on, paused since, now, and whether there is a backend, which counts as true when left
    // out. Failing for 120 seconds shows nothing and 121 does. A pause goes by the calendar day,
    // not its length: one from 23:30 is silent at 23:59 and shown at 00:00, half an hour after it
    // began.
    const Case cases[] = {
        {"all well", {false, false, std::nullopt, false, std::nullopt, now}, std::nullopt, {}},
        {"sign-in before accessibility", {true, true, now.addSecs(-500), true, yesterday, now}, QStringLiteral("account"),
            signIn, A::signIn},
        {"accessibility", {false, true, now.addSecs(-500), true, yesterday, now}, QStringLiteral("accessibility"),
            noAccess, A::askAccessibility},
        {"failing 120 s", {false, false, now.addSecs(-120), false, std::nullopt, now}, std::nullopt, {}},
        {"failing 121 s", {false, false, now.addSecs(-121), false, std::nullopt, now}, QStringLiteral("sorting"), server},
        {"failing 121 s without a backend", {false, false, now.addSecs(-121), false, std::nullopt, now, false},
            QStringLiteral("sorting"), QStringLiteral("Vesk can't reach Claude. New tabs wait.")},
        {"failing 121 s wins over a pause since yesterday", {false, false, now.addSecs(-121), true, yesterday, now},
            QStringLiteral("sorting"), server},
        {"failing 120 s falls through to the pause", {false, false, now.addSecs(-120), true, yesterday, now},
            QStringLiteral("pause"), QStringLiteral("Vesk is still paused, since Monday 17:05."), A::turnOn},
        {"paused until turned on since this morning", {false, false, std::nullopt, true, local(2026, 3, 10, 9, 0), now},
            std::nullopt, {}},
        {"paused at 23:30, shown from 00:00", {false, false, std::nullopt, true, local(2026, 3, 9, 23, 30), midnight},
            QStringLiteral("pause"), QStringLiteral("Vesk is still paused, since Monday 23:30."), A::turnOn},
        {"paused at 23:30, not yet at 23:59", {false, false, std::nullopt, true, local(2026, 3, 9, 23, 30),
            local(2026, 3, 9, 23, 59)}, std::nullopt, {}},
        {"an hour's pause is never shown", {false, false, std::nullopt, false, yesterday, now}, std::nullopt, {}},
        {"paused without a start", {false, false, std::nullopt, true, std::nullopt, now}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = TolmStateLine::row(c.in);
        // Stops the test on a mismatch, because the lines below read both values.
        ASSERT_EQ(row.has_value(), c.icon.has_value());
        // Here both sides are empty, so the case has already passed.
        if (!row)
            continue;
        EXPECT_EQ(row->icon, *c.icon);
        EXPECT_EQ(row->message, c.message);
        EXPECT_EQ(row->action, c.action);
        // A button has text exactly when there is an action behind it; the server line, for one,
        // has neither.
        EXPECT_EQ(row->button.isEmpty(), c.action == A::none);
    }
    // The table checks only whether a button has text. The wording for accessibility and for the
    // pause is compared here.
    EXPECT_EQ(TolmStateLine::row({false, true, std::nullopt, false, std::nullopt, now})->button,
        QStringLiteral("Turn on accessibility"));
    EXPECT_EQ(TolmStateLine::row({false, false, std::nullopt, true, yesterday, now})->button, QStringLiteral("Turn on"));
    // Back to the C locale, since the default is shared by every test in the process.
    QLocale::setDefault(QLocale::c());
}

// The first argument is the index of the selected tab, the second says whether the sign-in gate is
// on.
TEST(HomeSidebarTest, TabRowsCarryTheirLabelsAndTheGatesHelp)
{
    const auto open = HomeSidebar::tabRows(2, false);
    ASSERT_EQ(open.size(), 5);
    const QStringList labels{QStringLiteral("Your threads"), QStringLiteral("Your days"),
        QStringLiteral("What Vesk remembers"), QStringLiteral("Privacy"), QStringLiteral("Settings")};
    const QStringList icons{QStringLiteral("home"), QStringLiteral("reflect"), QStringLiteral("notes"),
        QStringLiteral("privacy"), QStringLiteral("settings")};
    // Behind the gate every tab's help asks for a sign-in, except Privacy at index 3, which keeps
    // its own name.
    const auto gated = HomeSidebar::tabRows(0, true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(open[i].label, labels[i]);
        EXPECT_EQ(open[i].icon, icons[i]);
        EXPECT_EQ(open[i].help, labels[i]);
        // Index 2 was passed above, so "What Vesk remembers" alone is selected.
        EXPECT_EQ(open[i].selected, i == 2);
        EXPECT_EQ(gated[i].help, i == 3 ? QStringLiteral("Privacy") : QStringLiteral("Sign in first"));
    }
}

// The arguments are whether the updater can update, the kind of pill, the version, and whether
// space is short.
TEST(HomeSidebarTest, UpdatePill)
{
    using K = HomeSidebar::PillKind;
    // Two separate reasons for no pill: nothing to tell, although the updater works, and a
    // finished download that the updater cannot install.
    EXPECT_FALSE(HomeSidebar::pill(true, K::none, {}, false));
    EXPECT_FALSE(HomeSidebar::pill(false, K::ready, QStringLiteral("0.1.1"), false)) << "the updater cannot update";
    const auto ready = HomeSidebar::pill(true, K::ready, QStringLiteral("0.1.1"), false);
    // The pill is optional, so it must be there before its fields are read.
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->ready);
    EXPECT_TRUE(ready->showsText);
    EXPECT_EQ(ready->text, QStringLiteral("Restart to update"));
    EXPECT_EQ(ready->help, QStringLiteral("Vesk 0.1.1 is downloaded. Click to restart on it, it takes a few seconds. "
                                          "Otherwise it installs the next time Vesk quits."));
    EXPECT_EQ(ready->accessibleName, QStringLiteral("Restart to update, Vesk 0.1.1"));
    const auto available = HomeSidebar::pill(true, K::available, QStringLiteral("0.2"), true);
    ASSERT_TRUE(available);
    // Short of space, the pill only stops showing its text. The text itself, the help and the
    // accessible name are still filled, so a screen reader loses nothing.
    EXPECT_FALSE(available->showsText);
    EXPECT_EQ(available->text, QStringLiteral("Update available"));
    EXPECT_EQ(available->help, QStringLiteral("Vesk 0.2 is out. Click to see it."));
    EXPECT_EQ(available->accessibleName, QStringLiteral("Update available, Vesk 0.2"));
}

// Off hours, a pause and missing access can hold together; the cases fix which labels appear then.
TEST(HomeSidebarTest, LookingSwitchFields)
{
    struct Case {
        const char* name;
        HomeSidebar::SwitchInputs in;
        bool on;
        std::optional<QString> label;
        bool pausedLabel;
        bool asksAccessibility;
    };
    const QString pauseText = QStringLiteral("Paused since 09:00");
    // The inputs begin with paused, off hours, access missing and workday. Missing access puts
    // "Not seeing" in the off-hours label and keeps the paused label beside it. A pause during off
    // hours shows only the paused label, with no offer to turn on. A free day changes the offer
    // from "now" to "for today".
    const Case cases[] = {
        {"on", {false, false, false, true, false, {}}, true, std::nullopt, false, false},
        {"no access while paused", {true, false, true, true, false, pauseText}, false, QStringLiteral("Not seeing"), true,
            true},
        {"off hours on a workday", {false, true, false, true, false, {}}, false, QStringLiteral("Turn on now"), false,
            false},
        {"off hours on a free day", {false, true, false, false, false, {}}, false, QStringLiteral("Turn on for today"),
            false, false},
        {"paused during off hours", {true, true, false, true, false, pauseText}, false, std::nullopt, true, false},
        {"paused", {true, false, false, true, false, pauseText}, false, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = HomeSidebar::lookingSwitch(c.in);
        EXPECT_EQ(s.on, c.on);
        EXPECT_EQ(s.offHoursLabel, c.label);
        // The help comes and goes with its label.
        EXPECT_EQ(s.offHoursHelp.has_value(), c.label.has_value());
        EXPECT_EQ(s.pausedLabel.has_value(), c.pausedLabel);
        if (c.pausedLabel) {
            // The pause text is passed through unchanged; the function does not build it from a
            // time.
            EXPECT_EQ(*s.pausedLabel, pauseText);
        }
        EXPECT_EQ(s.asksAccessibility, c.asksAccessibility);
        // These four describe the switch's form, not its state, so they hold in every case of the
        // table.
        EXPECT_TRUE(s.small && s.spread && s.labelled && !s.labelAfter);
    }
    // All other inputs keep their defaults, so the lost label is due to the narrow form alone.
    HomeSidebar::SwitchInputs narrow;
    narrow.narrow = true;
    EXPECT_FALSE(HomeSidebar::lookingSwitch(narrow).labelled);
}

// Signed in, the label is the first name, or "Account" when there is none, and the help is the
// address. Signed out, all three texts are "Sign in".
TEST(HomeSidebarTest, AccountItem)
{
    struct Case {
        const char* name;
        HomeSidebar::AccountInputs in;
        QString label;
        QString help;
        QString accessible;
    };
    // The inputs are signed in, initials, address, first name and the narrow form. Without an
    // address the accessible name is still "Account, " with nothing after the comma. The
    // signed-out row carries the name "Sam" to show that a leftover name is ignored.
    const Case cases[] = {
        {"signed in with a first name", {true, QStringLiteral("SK"), QStringLiteral("sam@example.com"), QStringLiteral("Sam"), false},
            QStringLiteral("Sam"), QStringLiteral("sam@example.com"), QStringLiteral("Account, sam@example.com")},
        {"signed in without a first name", {true, QStringLiteral("S"), QStringLiteral("sam@example.com"), {}, false},
            QStringLiteral("Account"), QStringLiteral("sam@example.com"), QStringLiteral("Account, sam@example.com")},
        {"signed in without a session", {true, {}, std::nullopt, {}, false}, QStringLiteral("Account"), QString(),
            QStringLiteral("Account, ")},
        {"signed out", {false, {}, std::nullopt, QStringLiteral("Sam"), false}, QStringLiteral("Sign in"),
            QStringLiteral("Sign in"), QStringLiteral("Sign in")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = HomeSidebar::accountItem(c.in);
        EXPECT_EQ(a.name, c.label);
        // A null QString equals an empty one, so the case without a session accepts either.
        EXPECT_EQ(a.help, c.help);
        EXPECT_EQ(a.accessibleName, c.accessible);
        EXPECT_TRUE(a.showsName);
        // Initials are expected only for a signed-in account that has some; signed out they are
        // empty whatever came in.
        EXPECT_EQ(a.initials.isEmpty(), !c.in.signedIn || c.in.initials.isEmpty());
    }
    // The last input, true only here, hides the name even for a signed-in account.
    EXPECT_FALSE(HomeSidebar::accountItem({true, QStringLiteral("S"), std::nullopt, {}, true}).showsName);
}

} // namespace

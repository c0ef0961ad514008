#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the Home window's sidebar shows, row by row, derived from the window's state
// and the stores; it keeps no state of its own. Tabs are numbered in the order of the
// rows: home, reflect, sees, privacy, settings (0 to 4).
struct HomeSidebar {
    static constexpr int tabCount = 5;
    static constexpr int privacyTab = 3;
    static constexpr int settingsTab = 4;

    struct TabRow {
        QString label;
        QString icon;
        QString help;
        bool selected = false;
        bool operator==(const TabRow&) const = default;
    };
    // The five rows; with the sign-in gate on, every row but Privacy says "Sign in first".
    static QList<TabRow> tabRows(int selectedTab, bool gate);
    // The tab's raw name ("home" ... "settings"), as the shell names tabs.
    static QString tabName(int tab);

    enum class PillKind { none, available, ready };
    struct Pill {
        bool ready = false;
        bool showsText = true; // not in a narrow window: the icon alone
        QString text;
        QString help;
        QString accessibleName;
        bool operator==(const Pill&) const = default;
    };
    // Nothing while the updater cannot update or has nothing to offer.
    static std::optional<Pill> pill(bool canUpdate, PillKind kind, const QString& version, bool narrow);

    struct SwitchInputs {
        bool paused = false;
        bool offHours = false;
        bool noAccess = false;
        bool workday = false;
        bool narrow = false;
        QString pauseText; // the pause line, read only while paused
    };
    // The fields handed to the looking switch.
    struct Switch {
        bool on = true;
        bool small = true;
        bool labelled = true;
        bool labelAfter = false;
        std::optional<QString> offHoursLabel;
        std::optional<QString> offHoursHelp;
        std::optional<QString> pausedLabel;
        bool spread = true;
        // A click asks for the Accessibility permission instead of toggling the pause.
        bool asksAccessibility = false;
        bool operator==(const Switch&) const = default;
    };
    static Switch lookingSwitch(const SwitchInputs& in);

    struct AccountInputs {
        bool signedIn = false; // codeSent counts as signed out
        QString initials;
        std::optional<QString> email; // of the session, when there is one
        QString firstName;
        bool narrow = false;
    };
    struct Account {
        bool signedIn = false;
        QString initials;   // in the avatar when signed in; else the account icon
        bool showsName = true;
        QString name;
        QString help;
        QString accessibleName;
        bool operator==(const Account&) const = default;
    };
    static Account accountItem(const AccountInputs& in);
};

} // namespace vesk

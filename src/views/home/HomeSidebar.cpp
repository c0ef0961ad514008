/*
 * Computes what the sidebar shows as plain values: tab rows, the update pill, the looking switch
 * and the account item. Each function is worked out from its arguments and the constant tab table,
 * with no state kept between calls, so a changed input needs a new call. Narrow layouts only clear
 * the flags for visible text; the texts themselves are still filled in.
 */
#include "views/home/HomeSidebar.h"

namespace vesk {

namespace {

struct TabInfo {
    const char* name;
    const char* label;
    const char* icon;
};

// An entry's position is its tab index, in tabRows and tabName alike, so reordering entries
// changes which tab an index means.
constexpr TabInfo kTabs[HomeSidebar::tabCount] = {
    {"home", "Your threads", "home"},
    {"reflect", "Your days", "reflect"},
    {"sees", "What Vesk remembers", "notes"},
    {"privacy", "Privacy", "privacy"},
    {"settings", "Settings", "settings"},
};

} // namespace

QList<HomeSidebar::TabRow> HomeSidebar::tabRows(int selectedTab, bool gate)
{
    QList<TabRow> rows;
    for (int i = 0; i < tabCount; ++i) {
        TabRow r;
        r.label = QString::fromUtf8(kTabs[i].label);
        r.icon = QString::fromUtf8(kTabs[i].icon);
        // Under the gate only the privacy tab keeps its own label as help; the row carries no
        // disabled flag, so blocking a tab is left to the caller.
        r.help = gate && i != privacyTab ? QStringLiteral("Sign in first") : r.label;
        r.selected = i == selectedTab;
        rows.append(r);
    }
    return rows;
}

QString HomeSidebar::tabName(int tab)
{
    // An index outside the table gives an empty string rather than a read past its end.
    return tab >= 0 && tab < tabCount ? QString::fromUtf8(kTabs[tab].name) : QString();
}

std::optional<HomeSidebar::Pill> HomeSidebar::pill(bool canUpdate, PillKind kind, const QString& version, bool narrow)
{
    if (!canUpdate || kind == PillKind::none)
        return std::nullopt;
    Pill p;
    p.ready = kind == PillKind::ready;
    p.showsText = !narrow;
    p.text = p.ready ? QStringLiteral("Restart to update") : QStringLiteral("Update available");
    p.help = p.ready ? QStringLiteral("Vesk ") + version
            + QStringLiteral(" is downloaded. Click to restart on it, it takes a few seconds. Otherwise it installs "
                             "the next time Vesk quits.")
                     : QStringLiteral("Vesk ") + version + QStringLiteral(" is out. Click to see it.");
    // Built from the text even when narrow hides it, so the pill keeps a spoken name.
    p.accessibleName = p.text + QStringLiteral(", Vesk ") + version;
    return p;
}

HomeSidebar::Switch HomeSidebar::lookingSwitch(const SwitchInputs& in)
{
    Switch s;
    // Any one of the three reasons turns the switch off, whatever the labels below say.
    s.on = !in.paused && !in.offHours && !in.noAccess;
    s.labelled = !in.narrow;
    s.asksAccessibility = in.noAccess;
    // Missing access wins over off hours, since turning on early would not help without the
    // permission. Off hours while paused sets no off-hours label: only the pause text remains.
    if (in.noAccess) {
        s.offHoursLabel = QStringLiteral("Not seeing");
        s.offHoursHelp = QStringLiteral("Vesk needs the Accessibility permission to see window names. Click to allow it.");
    } else if (in.offHours && !in.paused && in.workday) {
        s.offHoursLabel = QStringLiteral("Turn on now");
        s.offHoursHelp = QStringLiteral("Vesk turns on now instead of half an hour before your start.");
    } else if (in.offHours && !in.paused) {
        s.offHoursLabel = QStringLiteral("Turn on for today");
        s.offHoursHelp = QStringLiteral(
            "Vesk stays on until 4:00 in the morning. Tomorrow follows your workdays again. No cards today.");
    }
    // Independent of the chain above: paused without access fills both the paused label and the
    // "Not seeing" one.
    if (in.paused)
        s.pausedLabel = in.pauseText;
    return s;
}

HomeSidebar::Account HomeSidebar::accountItem(const AccountInputs& in)
{
    Account a;
    a.signedIn = in.signedIn;
    a.showsName = !in.narrow;
    if (in.signedIn) {
        a.initials = in.initials;
        // An empty first name falls back to a general word, so the item is never blank when signed
        // in.
        a.name = in.firstName.isEmpty() ? QStringLiteral("Account") : in.firstName;
        a.help = in.email.value_or(QString());
        a.accessibleName = QStringLiteral("Account, ") + a.help;
    } else {
        a.name = QStringLiteral("Sign in");
        a.help = a.name;
        a.accessibleName = a.name;
    }
    return a;
}

} // namespace vesk

/*
 * Picks the single status line to show, or none, from a set of facts and a given time. decide()
 * tests the facts from most to least urgent and returns at the first that applies, so moving a
 * test changes which message wins. Only when nothing special holds does placeLine() describe the
 * current or last place. A button is returned as a Choice value with its label; nothing is carried
 * out here.
 */
#include "views/cards/StatusLine.h"

#include "seeing/AppLists.h"
#include "seeing/PageKinds.h"
#include "texts/Sentences.h"

namespace vesk {

namespace {

StatusLine standard(const QString& icon, const QString& text, StatusLine::Choice choice = StatusLine::Choice::none,
    const QString& label = {})
{
    StatusLine l;
    l.form = StatusLine::Form::standard;
    l.icon = icon;
    l.text = text;
    l.choice = choice;
    l.choiceLabel = label;
    return l;
}

StatusLine plain(const QString& text)
{
    StatusLine l;
    l.form = StatusLine::Form::plain;
    l.text = text;
    return l;
}

// `moment` lies more than `seconds` before `now`.
bool olderThan(const QDateTime& moment, const QDateTime& now, qint64 seconds)
{
    // The limit itself does not count: with 60 seconds, a moment 60 seconds back is not older, one
    // 61 seconds back is. An invalid moment never counts as older, nor does one in the future,
    // whose distance is negative.
    return moment.isValid() && moment.secsTo(now) > seconds;
}

bool isAiChatApp(const QString& bundleID)
{
    for (const ChatApp& app : aiChatApps())
        if (app.bundleID == bundleID)
            return true;
    return false;
}

} // namespace

QString StatusLine::failingText(bool backendConfigured)
{
    // Without a backend the questions go straight to the model provider: there is no
    // server of Vesk's to be out of reach.
    return backendConfigured ? QStringLiteral("Vesk can't reach its server. New tabs wait.")
                             : QStringLiteral("Vesk can't reach Claude. New tabs wait.");
}

// A match made in one of these ways keeps placeLine() from asking for a thread, even if its kind
// is not notWork. The comparison is exact, so a new spelling has to be added here.
bool StatusLine::isQuietHow(const QString& how)
{
    static const QSet<QString> quiet = {QStringLiteral("personal"), QStringLiteral("feed"), QStringLiteral("talk"),
        QStringLiteral("none"), QStringLiteral("off"), QStringLiteral("signedOut")};
    return quiet.contains(how);
}

std::optional<StatusLine> StatusLine::decide(const Facts& f, const QDateTime& now)
{
    if (f.showsNoAccess)
        return standard(QStringLiteral("accessibility"), QStringLiteral("Vesk can't see window names"),
            Choice::requestAccessibility, QStringLiteral("Turn on accessibility"));
    // Without a backend there is no account to ask for, and right after a deletion the request is
    // held back.
    if (f.backendConfigured && !f.signedIn && !f.justDeleted)
        return standard(QStringLiteral("account"), QStringLiteral("You are signed out"), Choice::signIn,
            QStringLiteral("Sign in"));
    if (!f.sortWithClaude)
        return standard(QStringLiteral("sorting"), QStringLiteral("Sorting is off"), Choice::turnSortingOn,
            QStringLiteral("Turn sorting on"));
    // This comes after the sorting switch, so a failure is not reported while sorting is off. A
    // failure still within the limit falls through to the tests below.
    if (f.failingSince && olderThan(*f.failingSince, now, failingSeconds))
        return standard(QStringLiteral("sorting"), failingText(f.backendConfigured));
    // A pause or off-hours silences what follows, but not the problems above, which still show.
    if (f.paused || f.offHours)
        return std::nullopt;
    if (f.notNoting) {
        // Each case returns. A new enum value without a case would drop through to the tests below
        // and lose its message.
        switch (*f.notNoting) {
        case NotNoting::passwords:
            return plain(f.notNotingText + QStringLiteral(". Vesk never remembers password apps."));
        case NotNoting::switchedOff:
            return plain(f.notNotingText + QStringLiteral(" is off in What Vesk remembers."));
        case NotNoting::skippedSite:
            return plain(f.notNotingText + QStringLiteral(" is on your skip list."));
        case NotNoting::privateWindow:
            return plain(QStringLiteral("Private window. Vesk does not remember it."));
        }
    }
    // A window that became unreadable only a moment ago falls through to the place line, which
    // avoids a flash of warning.
    if (f.unreadable && olderThan(f.unreadable->since, now, unreadableSeconds)) {
        const QString& bundleID = f.unreadable->bundleID;
        if (f.hidesNames.contains(bundleID) || isAiChatApp(bundleID)) {
            const QString name = shortAppName(f.unreadable->app, bundleID);
            StatusLine l = standard(QStringLiteral("info"),
                name + QStringLiteral(" hides its ") + chatOrNoteWord(bundleID) + QStringLiteral(" titles"),
                Choice::showName, QStringLiteral("Show the name"));
            // The id and the name travel with the line so that whoever handles showName knows
            // which app is meant.
            l.bundleID = bundleID;
            l.appName = name;
            return l;
        }
        // If the last readable name is long past, the trouble is put down to all windows, not this
        // one. An invalid namedAt gives the milder text below.
        if (olderThan(f.namedAt, now, namelessSeconds))
            return plain(QStringLiteral("Vesk cannot read any window. If this stays, log out and back in."));
        return plain(QStringLiteral("This window has no name, so Vesk skips it."));
    }
    return placeLine(f);
}

std::optional<StatusLine> StatusLine::placeLine(const Facts& f)
{
    // Today's last entry stands in only when there is no current sighting.
    const std::optional<QString> base = rememberingLine(f.sighting, f.sighting ? std::nullopt : f.lastEntryToday);
    if (!base)
        return std::nullopt;
    const bool notWork = f.match && f.match->kind == Match::Kind::notWork;
    // An address of media or reading is quiet even without a match.
    const bool quiet = notWork || (f.match && isQuietHow(f.match->how))
        || (f.sighting && isMediaOrReadingAddress(f.sighting->url));
    const bool asked = !f.recentlyLeftThread && f.sighting && !quiet;

    StatusLine l;
    l.form = Form::place;
    l.text = *base;
    if (asked)
        l.text += QStringLiteral(", not in a thread yet");
    else if (notWork)
        l.text += QStringLiteral(", not work");
    // A line built from the last entry gets no badge and no button, as there is no current tab to
    // sort.
    if (f.sighting) {
        l.badgeBundleID = f.sighting->bundleID;
        const bool inThread = f.match && f.match->kind == Match::Kind::thread;
        // A media page without a match meets none of the three, so it shows its text and badge
        // without a button. A notWork match gets ", not work" and "Wrong thread?".
        if (asked || inThread || notWork) {
            l.choice = Choice::togglePicking;
            l.choiceLabel = asked ? QStringLiteral("Which thread is this?") : QStringLiteral("Wrong thread?");
            l.choiceHelp = QStringLiteral("Put this tab in another thread, a new one, or none.");
        }
    }
    return l;
}

} // namespace vesk

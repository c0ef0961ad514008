/*
 * Goes back to a remembered place through a chain of fallbacks and reports how close it came. A
 * location with an address is looked for among browser tabs and otherwise opened again; one
 * without an address leads to the app, then to the window by title, then after one retry to the
 * document. Each step either calls the completion or hands it on to the next step. Delayed steps
 * hold a raw pointer to the Services object, so it must outlive them, while the other values are
 * copied.
 */
#include "seeing/OpenPlace.h"

#include "seeing/WindowMenu.h"

#include "platform/AppCatalog.h"
#include "platform/AppWindows.h"
#include "platform/Opener.h"
#include "seeing/AppLists.h"
#include "seeing/BrowserTab.h"
#include "seeing/OpenAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

namespace vesk {

namespace {

using Outcome = OpenPlace::Outcome;
using Kind = Outcome::Kind;

// The video site whose stored watch pages may have lost their video id.
const QStringList& watchPageKeys()
{
    static const QStringList keys{QStringLiteral("youtube.com/watch"), QStringLiteral("m.youtube.com/watch"),
                                  QStringLiteral("music.youtube.com/watch")};
    return keys;
}
const QString kVideoTitleSuffix = QStringLiteral(" - YouTube");
const QString kVideoSearch = QStringLiteral("https://www.youtube.com/results?search_query=");

bool isTabBrowser(const QString& bundleID)
{
    return chromiumBrowsers().contains(bundleID) || safariBrowsers().contains(bundleID);
}

// The front window of the application (by process or app id), if it has one.
std::optional<AppWindow> frontWindowOf(AppWindows& windows, qint64 pid, const QString& bundleID)
{
    // A pid of 0 means unknown and matches nothing by itself, which leaves the app id to decide.
    // The first match in the order of windows() is returned.
    for (const AppWindow& w : windows.windows())
        if ((pid != 0 && w.pid == pid) || w.bundleID == bundleID)
            return w;
    return std::nullopt;
}

void activate(AppWindows& windows, qint64 pid, const QString& bundleID)
{
    if (const auto w = frontWindowOf(windows, pid, bundleID))
        windows.raise(w->window);
}

} // namespace

QString OpenPlace::comparableTitle(const QString& title)
{
    QString t = title;
    // Ellipses go before trimming, so that the blank in front of one goes too: "Quarterly Rep …"
    // becomes "quarterly rep".
    t.remove(QStringLiteral("\u2026"));
    t.remove(QStringLiteral("..."));
    return t.trimmed().toLower();
}

bool OpenPlace::titleMatches(const QString& windowTitle, const QString& wanted)
{
    const QString want = comparableTitle(wanted);
    const QString have = comparableTitle(windowTitle);
    // Every string starts with the empty string, so without this check an untitled window would
    // match whatever is wanted.
    if (want.isEmpty() || have.isEmpty())
        return false;
    // Both directions are needed: the window may show more than was remembered ("Plan - Editor"
    // for "Plan") or a shortened title ("Quarterly rep…" for "Quarterly report").
    return have == want || have.startsWith(want) || want.startsWith(have);
}

bool OpenPlace::raiseWindow(AppWindows& windows, qint64 pid, const QString& bundleID, const QString& title)
{
    if (comparableTitle(title).isEmpty())
        return false;
    for (const AppWindow& w : windows.windows()) {
        const bool ofApp = (pid != 0 && w.pid == pid) || w.bundleID == bundleID;
        if (!ofApp || !w.title || !titleMatches(*w.title, title))
            continue;
        // The first matching window decides; if raising it fails, later matches are not tried.
        return windows.raise(w.window);
    }
    return false;
}

bool OpenPlace::raiseOrPressMenuItem(Services& services, qint64 pid, const QString& bundleID, const QString& title)
{
    // The menu comes second because pressing an item needs the accessibility tree, which may be
    // absent; the result is then false.
    if (raiseWindow(services.windows, pid, bundleID, title))
        return true;
    return services.accessibility && WindowMenu::pressItem(*services.accessibility, pid, title);
}

QString OpenPlace::addressForOpening(const QString& address, const std::optional<QString>& title)
{
    static const QRegularExpression prefix(QStringLiteral("^(https?://)?(www\\.)?"));
    const QString bare = address.toLower().remove(prefix);
    if (title && watchPageKeys().contains(bare)) {
        // "Some Talk - YouTube" becomes a search for "Some%20Talk". A title that is nothing but
        // the suffix leaves an empty query, and the watch page itself is opened.
        const QString query = QString(*title).remove(kVideoTitleSuffix).trimmed();
        if (!query.isEmpty())
            return kVideoSearch + QString::fromLatin1(QUrl::toPercentEncoding(query));
    }
    // Only a real scheme counts ("httpbin.org/get" is a host); an address with another
    // scheme stays as it is, and so is never opened.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("https://") + address;
}

std::optional<QUrl> OpenPlace::existingFile(const QString& document)
{
    QString path;
    if (document.startsWith(QLatin1String("file://"))) {
        const QUrl url(document);
        if (!url.isValid() || !url.isLocalFile())
            return std::nullopt;
        path = url.toLocalFile();
    } else {
        path = document;
    }
    // An absolute path only: a relative one depends on where this program runs, and
    // "-name" would reach the app as an option. Directories and devices are no documents.
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

void OpenPlace::open(Services& services, const std::optional<WorkThread::Location>& location,
                     const std::optional<QString>& bundleID, std::function<void(Outcome)> completion)
{
    // Without a location not even a known app is started.
    if (!location) {
        completion({Kind::nothing, std::nullopt});
        return;
    }
    // An address takes precedence: once there is one, the window title and the document play no
    // part in the reopening.
    if (location->url) {
        if (bundleID && services.browserTab && isTabBrowser(*bundleID)) {
            Services* s = &services;
            // The answer may come after this function has returned, when the caller's location may
            // be gone, so the callback keeps its own copy.
            const WorkThread::Location loc = *location;
            services.browserTab->activateTab(*location->url, *bundleID, services.context,
                                             [s, loc, bundleID, completion](bool found) {
                                                 if (found)
                                                     completion({Kind::tab, std::nullopt});
                                                 else
                                                     openAddressInApp(*s, loc, bundleID, completion);
                                             });
            return;
        }
        openAddressInApp(services, *location, bundleID, completion);
        return;
    }
    if (!bundleID) {
        completion({Kind::nothing, std::nullopt});
        return;
    }
    // A running application is brought forward; otherwise it is started.
    if (const auto running = frontWindowOf(services.windows, 0, *bundleID)) {
        // Running means here that a window is listed. An app without windows takes the launch path
        // below, even if its process exists.
        afterLaunch(services, *location, *bundleID, running->pid, completion);
        return;
    }
    if (!services.catalog.application(*bundleID)) {
        completion({Kind::nothing, std::nullopt});
        return;
    }
    const auto pid = services.catalog.launch(*bundleID, {});
    if (!pid) {
        afterLaunch(services, *location, *bundleID, std::nullopt, completion);
        return;
    }
    waitForLaunch(services, *location, *bundleID, *pid, 0, completion);
}

void OpenPlace::waitForLaunch(Services& services, const WorkThread::Location& location, const QString& bundleID,
                              qint64 pid, int waitedMs, const std::function<void(Outcome)>& done)
{
    // A started program reports nothing back; it counts as launched once it shows a window.
    if (frontWindowOf(services.windows, pid, bundleID)) {
        afterLaunch(services, location, bundleID, pid, done);
        return;
    }
    // Never seen running: only the app can be named, not the place.
    if (waitedMs >= kLaunchWaitMs) {
        // The window check above comes before this limit, so the last look still counts. With 100
        // ms steps up to 5000 ms, that makes 51 looks, the first at 0 ms.
        done({Kind::app, std::nullopt});
        return;
    }
    Services* s = &services;
    QPointer<QObject> context(services.context);
    // A QPointer is null both when no context was given and when it has been destroyed. This flag
    // tells the two apart; without it, a caller that gave no context would never get an outcome.
    const bool hadContext = services.context != nullptr;
    services.later(kLaunchPollMs, [s, context, hadContext, location, bundleID, pid, waitedMs, done] {
        if (hadContext && !context)
            return;
        waitForLaunch(*s, location, bundleID, pid, waitedMs + kLaunchPollMs, done);
    });
}

void OpenPlace::openAddressInApp(Services& services, const WorkThread::Location& location,
                                 const std::optional<QString>& bundleID, const std::function<void(Outcome)>& done)
{
    const auto url = openableAddress(addressForOpening(location.url.value_or(QString()), location.title));
    if (!url) {
        done({Kind::nothing, std::nullopt});
        return;
    }
    // An app that cannot be started with an address (it takes only files, or its
    // start fails at once) leaves the address to the default browser.
    if (!bundleID || !services.catalog.application(*bundleID) || !services.catalog.launch(*bundleID, {*url}))
        services.opener.openUrl(*url);
    // The outcome is the same whether the named app or the default browser took the address.
    done({Kind::address, std::nullopt});
}

void OpenPlace::afterLaunch(Services& services, const WorkThread::Location& location, const QString& bundleID,
                            std::optional<qint64> reportedPid, const std::function<void(Outcome)>& done)
{
    // A missing pid and a pid of 0 are treated alike: both lead to a lookup by app id.
    qint64 pid = reportedPid.value_or(0);
    if (pid == 0) {
        const auto running = frontWindowOf(services.windows, 0, bundleID);
        if (!running) {
            done({Kind::app, std::nullopt});
            return;
        }
        pid = running->pid; // may stay unknown: its windows are then found by the app's id
    }
    // The app comes forward before the title is looked at, so it is in front even if no window
    // matches; a matching window is raised after it.
    activate(services.windows, pid, bundleID);
    if (!location.title || location.title->isEmpty()) {
        done({Kind::app, std::nullopt});
        return;
    }
    // The remembered name was read inside the window and need not appear in its title, so no
    // window or menu item is searched for.
    if (location.nameInside.value_or(false)) {
        done({Kind::appWithName, *location.title});
        return;
    }
    if (raiseOrPressMenuItem(services, pid, bundleID, *location.title)) {
        done({Kind::window, *location.title});
        return;
    }
    Services* s = &services;
    QPointer<QObject> context(services.context);
    const bool hadContext = services.context != nullptr;
    // A freshly started app may not have all its windows yet, so the title gets a second and last
    // try after the delay.
    services.later(kRetryDelayMs, [s, context, hadContext, location, bundleID, pid, done] {
        if (hadContext && !context)
            return; // the caller is gone
        retryRaise(*s, location, bundleID, pid, done);
    });
}

void OpenPlace::retryRaise(Services& services, const WorkThread::Location& location, const QString& bundleID,
                           qint64 pid, const std::function<void(Outcome)>& done)
{
    const QString title = location.title.value_or(QString());
    if (raiseOrPressMenuItem(services, pid, bundleID, title)) {
        done({Kind::window, title});
        return;
    }
    // The document comes last, so that one already open in a matching window is raised rather than
    // opened again.
    if (location.document) {
        // A file the app could not be started with is not reported as opened.
        if (const auto file = existingFile(*location.document); file && services.catalog.launch(bundleID, {*file})) {
            done({Kind::file, file->fileName()});
            return;
        }
    }
    // The title goes along although its window was not found, so the caller can still name the
    // place.
    done({Kind::app, title});
}

QString timeLabel(const QDateTime& date, const QDateTime& now)
{
    // Both moments are converted before their dates are compared, since the day can differ by
    // zone: 23:30 UTC is 01:30 of the next day at UTC+2.
    const QDateTime local = date.toLocalTime();
    const QLocale locale;
    const QString clock = locale.toString(local.time(), QStringLiteral("HH:mm"));
    if (local.date() == now.toLocalTime().date())
        return clock;
    return locale.toString(local.date(), QStringLiteral("dddd")) + QLatin1Char(' ') + clock;
}

} // namespace vesk

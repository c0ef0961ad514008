/*
 * Checks how a remembered place is opened again, from the most exact way to the least: a browser
 * tab, its address, a window with the right title, the remembered file, and last the app alone.
 * The fixture wires OpenPlace to fakes and keeps delayed steps in a list instead of waiting for
 * them. A test calls open(), and where that gives no outcome yet, runPending() carries the steps
 * through to the answer. The fakes record launches, raised windows and opened addresses, which
 * show the path taken. The last test covers timeLabel() on its own.
 */
#include "model/SerialQueue.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeAppWindows.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeOpener.h"
#include "seeing/BrowserTab.h"
#include "seeing/OpenPlace.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using Kind = OpenPlace::Outcome::Kind;

namespace {

} // namespace

namespace vesk {
// GoogleTest finds this by the namespace of the argument's type, so it has to stand in vesk and
// not in the unnamed namespace. A missing text prints as "-", which sets it apart from an empty
// one.
void PrintTo(const OpenPlace::Outcome& o, std::ostream* os)
{
    *os << "Outcome(" << static_cast<int>(o.kind) << ", " << (o.text ? o.text->toStdString() : "-") << ")";
}
} // namespace vesk

namespace {

const QString kEditor = QStringLiteral("org.example.Editor");
const QString kChrome = QStringLiteral("com.google.Chrome");

// Fields left out stay unset, which is not the same as empty: place(std::nullopt) and place("")
// are tested separately. The app name is fixed, because the app id that decides is passed to
// open() on its own.
WorkThread::Location place(std::optional<QString> title, std::optional<QString> url = std::nullopt,
                           std::optional<QString> document = std::nullopt, std::optional<bool> nameInside = std::nullopt)
{
    WorkThread::Location l;
    l.app = QStringLiteral("Editor");
    l.title = std::move(title);
    l.url = std::move(url);
    l.document = std::move(document);
    l.nameInside = nameInside;
    return l;
}

AppWindow window(quint64 id, qint64 pid, const QString& bundleID, const QString& title)
{
    return AppWindow{id, pid, bundleID, QStringLiteral("App"), title};
}

// Members are built in the order they are declared, so tabs and queue must come before browserTab,
// and services after everything it is given.
class OpenPlaceTest : public ::testing::Test {
protected:
    OpenPlaceTest()
    {
        catalog.installed = {CatalogApp{kEditor, "Editor", "/apps/editor.desktop"},
                        CatalogApp{kChrome, "Google Chrome", "/apps/google-chrome.desktop"}};
    }

    // Runs the reopening; delayed retries wait in `pending` until the test runs them.
    std::optional<OpenPlace::Outcome> open(const std::optional<WorkThread::Location>& location,
                                           const std::optional<QString>& bundleID)
    {
        // Drops the answers of an earlier call, so a test can call open() several times. Launches,
        // raised windows and pending steps are kept and add up.
        outcomes.clear();
        OpenPlace::open(services, location, bundleID, [this](OpenPlace::Outcome o) { outcomes.append(o); });
        // The order matters: the queue finishes its browser work first, then processEvents()
        // delivers what that work posted back to this thread. An empty result means that a delayed
        // step still has to run.
        queue.flush();
        QCoreApplication::processEvents();
        return outcomes.isEmpty() ? std::nullopt : std::optional(outcomes.last());
    }
    std::optional<OpenPlace::Outcome> runPending()
    {
        // A step may add the next one, so this runs until the list is empty. The delay is noted
        // before the entry is taken out, and no real time passes.
        while (!pending.isEmpty()) {
            delays.append(pending.first().first);
            pending.takeFirst().second();
        }
        // Counts the answers since the last open(), so a callback that is called twice fails here
        // even when both answers are right.
        EXPECT_EQ(outcomes.size(), 1) << "exactly one outcome";
        return outcomes.isEmpty() ? std::nullopt : std::optional(outcomes.last());
    }

    FakeAppCatalog catalog;
    FakeAppWindows windows;
    FakeOpener opener;
    FakeBrowserTabs tabs;
    SerialQueue queue{QStringLiteral("tolm.browser")};
    BrowserTab browserTab{tabs, queue};
    // Stands for the caller whose lifetime guards the delayed steps. Tests swap it for a null
    // pointer or for an object that is destroyed midway.
    QObject context;
    QList<QPair<int, std::function<void()>>> pending;
    OpenPlace::Services services{&browserTab, opener, catalog, windows, &context,
                                 [this](int ms, std::function<void()> task) { pending.append({ms, std::move(task)}); }};
    QList<OpenPlace::Outcome> outcomes;
    QList<int> delays; // of the delayed steps that ran
};

TEST_F(OpenPlaceTest, NothingToOpen)
{
    EXPECT_EQ(open(std::nullopt, kEditor), (OpenPlace::Outcome{Kind::nothing, {}}));
    // A title without an app id leads nowhere, and neither does an id that is not in the catalog.
    EXPECT_EQ(open(place("Plan"), std::nullopt), (OpenPlace::Outcome{Kind::nothing, {}}));
    EXPECT_EQ(open(place("Plan"), "org.example.NotInstalled"), (OpenPlace::Outcome{Kind::nothing, {}}));
    EXPECT_TRUE(catalog.launches.isEmpty());
}

TEST_F(OpenPlaceTest, ABrowserTabIsLookedForFirst)
{
    // The stored address has no scheme, yet it has to match the tab's https address.
    tabs.setTabs(kChrome, {ListedTab{1, 1, "https://other.example.com/"}, ListedTab{2, 3, "https://docs.example.com/d/1"}});
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/1"), kChrome), (OpenPlace::Outcome{Kind::tab, {}}));
    EXPECT_EQ(tabs.activated().size(), 1);
    EXPECT_TRUE(catalog.launches.isEmpty());

    // No tab shows it: the same address is opened in that browser.
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/2"), kChrome), (OpenPlace::Outcome{Kind::address, {}}));
    // One launch in total, so finding the tab in the first half started nothing.
    ASSERT_EQ(catalog.launches.size(), 1);
    EXPECT_EQ(catalog.launches[0], (FakeAppCatalog::Launch{kChrome, {QUrl("https://docs.example.com/d/2")}}));
}

TEST_F(OpenPlaceTest, AFirefoxPageOpensAgainInFirefox)
{
    // The Linux back end lists no tabs of either family, so a page of the Firefox family
    // is opened again in that browser, as stored (a local page keeps scheme and port).
    const QString firefox = QStringLiteral("org.mozilla.firefox");
    catalog.installed.append(CatalogApp{firefox, "Firefox ESR", "/apps/firefox-esr.desktop"});
    EXPECT_EQ(open(place("Plan", "http://localhost:8000/plan.html"), firefox), (OpenPlace::Outcome{Kind::address, {}}));
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/2"), firefox), (OpenPlace::Outcome{Kind::address, {}}));
    EXPECT_EQ(catalog.launches, (QList<FakeAppCatalog::Launch>{{firefox, {QUrl("http://localhost:8000/plan.html")}},
                                                               {firefox, {QUrl("https://docs.example.com/d/2")}}}));
    // The page goes to Firefox through the catalog, not to the default handler, which could be
    // another browser.
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(OpenPlaceTest, AddressesOpenInTheirAppOrTheDefaultHandler)
{
    // The editor is installed, so the address is handed to it although it is no browser. The
    // unknown app below is not, so the default handler gets the address.
    EXPECT_EQ(open(place("Ticket", "tracker.example.com/t/1"), kEditor), (OpenPlace::Outcome{Kind::address, {}}));
    EXPECT_EQ(catalog.launches.value(0).targets, (QList<QUrl>{QUrl("https://tracker.example.com/t/1")}));
    EXPECT_EQ(open(place("Ticket", "http://intranet.local:8080/x"), "org.example.Unknown"),
              (OpenPlace::Outcome{Kind::address, {}}));
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl("http://intranet.local:8080/x")}));
    // Only web addresses are opened.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "", "https://"}) {
        EXPECT_EQ(open(place("x", bad), std::nullopt), (OpenPlace::Outcome{Kind::nothing, {}})) << bad;
    }
    // Still the one address from above: none of the refused ones reached the handler.
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(OpenPlaceTest, AnAppThatCannotTakeTheAddressLeavesItToTheDefaultBrowser)
{
    catalog.nextPid = std::nullopt; // the start fails
    EXPECT_EQ(open(place("Ticket", "tracker.example.com/t/1"), kEditor), (OpenPlace::Outcome{Kind::address, {}}));
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl("https://tracker.example.com/t/1")}));
}

TEST_F(OpenPlaceTest, AFileTheAppCannotBeStartedWithIsNotReportedAsOpened)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Plan.odt";
    test::writeFile(file, "x");
    // This window makes the app count as running, and its title does not match, so the search goes
    // on to the file.
    windows.list = {window(1, 50, kEditor, "Welcome")};
    catalog.nextPid = std::nullopt;
    EXPECT_EQ(open(place("Plan", std::nullopt, file), kEditor), std::nullopt);
    // The text is the title "Plan" and not "Plan.odt", because the file was never opened.
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::app, "Plan"}));
}

TEST_F(OpenPlaceTest, AddressForOpening)
{
    struct Case {
        QString address;
        std::optional<QString> title;
        QString text;
    };
    // A YouTube watch address without its v= part names no video, so the title without " -
    // YouTube" becomes a search. The "&" in it must turn into %26, or it would end the search
    // text. A title that is only the suffix leaves nothing to search for, and the address is used
    // as it is.
    const QList<Case> cases{
        {"youtube.com/watch", "Lo-fi beats & rain - YouTube", "https://www.youtube.com/results?search_query=Lo-fi%20beats%20%26%20rain"},
        {"https://www.m.YouTube.com/watch", "Talk - YouTube", "https://www.youtube.com/results?search_query=Talk"},
        {"music.youtube.com/watch", " - YouTube", "https://music.youtube.com/watch"},
        {"youtube.com/watch", std::nullopt, "https://youtube.com/watch"},
        {"youtube.com/watch?v=abc", "Talk - YouTube", "https://youtube.com/watch?v=abc"},
        {"http://example.com/a", "A", "http://example.com/a"},
        {"HTTPS://example.com/a", "A", "HTTPS://example.com/a"},
        {"httpbin.org/get", std::nullopt, "https://httpbin.org/get"}, // a host that begins with "http"
        {"localhost:8080/x", std::nullopt, "https://localhost:8080/x"},
        {"javascript:alert(1)", std::nullopt, "javascript:alert(1)"},   // left for the scheme test to refuse
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenPlace::addressForOpening(c.address, c.title), c.text) << c.address.toStdString();
}

TEST_F(OpenPlaceTest, RaisesTheWindowWhoseTitleMatches)
{
    // Window 3 has the closest title but belongs to another app, so it must not be raised.
    windows.list = {window(1, 50, kEditor, "Notes"), window(2, 50, kEditor, "Budget Q3 — final draft"),
                    window(3, 60, "org.other", "Budget Q3")};
    // The outcome carries the remembered title with its ellipsis, not the window's full one.
    EXPECT_EQ(open(place("Budget Q3…"), kEditor), (OpenPlace::Outcome{Kind::window, "Budget Q3…"}));
    EXPECT_EQ(windows.raised.last(), 2u);
    EXPECT_TRUE(catalog.launches.isEmpty()); // it was running
    EXPECT_TRUE(pending.isEmpty());
}

TEST_F(OpenPlaceTest, WindowsWithoutAProcessIdAreFoundByTheAppId)
{
    windows.list = {window(1, 0, kEditor, "Notes"), window(2, 0, kEditor, "Budget")};
    EXPECT_EQ(open(place("Budget"), kEditor), (OpenPlace::Outcome{Kind::window, "Budget"}));
    // The app is first brought forward with its first window, then the matching window is raised
    // over it. That is why other tests look at the last raised window.
    EXPECT_EQ(windows.raised, (QList<quint64>{1, 2}));
}

TEST_F(OpenPlaceTest, TitleMatching)
{
    struct Case {
        QString window, wanted;
        bool match;
    };
    // Case, outer spaces and a closing ellipsis are ignored, and one title may be the beginning of
    // the other. "budget q3…" becomes "budget q3", which begins "budget q3 — final". "Report 2"
    // and "Report 1" differ in the last character, so neither begins the other. A title that is
    // only an ellipsis must not match, since empty text begins everything.
    const QList<Case> cases{
        {"Budget Q3 — final", "budget q3…", true},     // shortened with an ellipsis
        {"Budget Q3...", "Budget Q3 — final", true},    // the window's is the beginning
        {"  Report  ", "report", true},
        {"Report 2", "Report 1", false},
        {"…", "anything", false},                       // nothing left to compare
        {"Report", "...", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenPlace::titleMatches(c.window, c.wanted), c.match) << c.window.toStdString();
}

TEST_F(OpenPlaceTest, AWindowThatAppearsLateIsFoundOnTheRetry)
{
    bool shown = false;
    // Called when the windows are listed. The size check adds the window once, however often the
    // list is read.
    windows.onList = [&] {
        if (shown && windows.list.size() == 1)
            windows.list.append(window(9, 100, kEditor, "Plan"));
    };
    windows.list = {window(8, 100, kEditor, "Welcome")};
    catalog.nextPid = 100;
    EXPECT_EQ(open(place("Plan"), kEditor), std::nullopt); // waits for the retry
    shown = true;
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::window, "Plan"}));
    EXPECT_EQ(delays, QList<int>{600}); // running already: no wait for a launch
}

TEST_F(OpenPlaceTest, AStartedAppIsGivenTimeToShowItsWindow)
{
    int listings = 0;
    windows.onList = [&] {
        // The window appears at the fourth listing, so the first looks after the launch must come
        // back empty without giving up.
        if (++listings == 4)
            windows.list = {window(7, 321, kEditor, "Plan — Editor")};
    };
    catalog.nextPid = 300; // a launcher process; the window belongs to another one
    EXPECT_EQ(open(place("Plan"), kEditor), std::nullopt);
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::window, "Plan"}));
    EXPECT_EQ(windows.raised.last(), 7u);
    // Two short waits and no 600: once the window is there its title matches at the first look, so
    // no retry is needed.
    EXPECT_EQ(delays, (QList<int>{100, 100}));
    EXPECT_EQ(catalog.launches.size(), 1);
}

TEST_F(OpenPlaceTest, AfterTheRetryTheDocumentOrTheAppRemains)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Plan Q3.odt";
    test::writeFile(file, "x");
    catalog.nextPid = 100;
    // The started app shows a window of its own a moment later.
    int listings = 0;
    // The count starts only after a launch, because && stops at an empty launch list. The third
    // listing after it shows a window whose title does not match.
    windows.onList = [&] {
        if (!catalog.launches.isEmpty() && ++listings == 3 && windows.list.isEmpty())
            windows.list = {window(5, 100, kEditor, "Welcome")};
    };

    // Not running: started, no window matches, the remembered file is opened with it.
    EXPECT_EQ(open(place("Plan Q3", std::nullopt, "file://" + file), kEditor), std::nullopt);
    // For a file the text is its name with the extension, not the remembered title.
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::file, "Plan Q3.odt"}));
    ASSERT_EQ(catalog.launches.size(), 2);
    // The first launch only starts the app. The file goes along with the second, after the title
    // search has failed.
    EXPECT_EQ(catalog.launches[0].targets, QList<QUrl>{});
    EXPECT_EQ(catalog.launches[1].targets, QList<QUrl>{QUrl::fromLocalFile(file)});
    // It waited for a window of the started app, then retried once.
    EXPECT_EQ(delays.count(100), 2);
    EXPECT_EQ(delays.last(), 600);

    // Documents that are no existing regular file stay closed.
    for (const QString& doc : {dir.path() + "/missing.odt", dir.path(), QString("Plan Q3.odt"), QString("-rf"),
                              QString("file:///dev/null")}) {
        // Launches, windows and the count go back to the start, so each document meets an app that
        // is not running.
        catalog.launches.clear();
        windows.list.clear();
        listings = 0;
        EXPECT_EQ(open(place("Plan Q3", std::nullopt, doc), kEditor), std::nullopt);
        EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::app, "Plan Q3"})) << doc.toStdString();
        // Only the plain start: a second launch would mean that the refused document was handed
        // over.
        EXPECT_EQ(catalog.launches.size(), 1);
    }
}

TEST_F(OpenPlaceTest, AppOnlyOutcomes)
{
    // Started but never seen running: the app, without a title.
    catalog.nextPid = std::nullopt;
    // With no pid from the launch there is nothing to wait for, so the answer comes at once.
    EXPECT_EQ(open(place("Plan"), kEditor), (OpenPlace::Outcome{Kind::app, {}}));
    // Running, but no title remembered.
    windows.list = {window(1, 50, kEditor, "Notes")};
    EXPECT_EQ(open(place(std::nullopt), kEditor), (OpenPlace::Outcome{Kind::app, {}}));
    // An empty title is treated like a missing one. As the beginning of every title it would
    // otherwise match any window.
    EXPECT_EQ(open(place(""), kEditor), (OpenPlace::Outcome{Kind::app, {}}));
    // A name read inside a window raises no window.
    windows.raised.clear();
    // A name read inside a window need not be in its title, so titles are not compared and no
    // retry is queued.
    EXPECT_EQ(open(place("Inbox", std::nullopt, std::nullopt, true), kEditor),
              (OpenPlace::Outcome{Kind::appWithName, "Inbox"}));
    EXPECT_EQ(windows.raised, (QList<quint64>{1})); // the app is brought forward
    EXPECT_TRUE(pending.isEmpty());
}

TEST_F(OpenPlaceTest, AStartedAppThatNeverShowsAWindowGivesTheAppWithoutTitle)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Plan Q3.odt";
    test::writeFile(file, "x");
    catalog.nextPid = 100;
    EXPECT_EQ(open(place("Plan Q3", std::nullopt, file), kEditor), std::nullopt);
    // No text here, unlike the case where a window with another title appeared: no window of the
    // app was ever seen.
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::app, {}}));
    EXPECT_EQ(delays.count(100), 50); // five seconds of looking for it
    EXPECT_FALSE(delays.contains(600)) << "no window to raise, so no retry";
    EXPECT_EQ(catalog.launches.size(), 1) << "the file is not handed to an app that never showed up";
}

TEST_F(OpenPlaceTest, WithoutACallerToWatchEveryPathStillAnswersOnce)
{
    // A null context means there is no owner to watch, and must not be taken for an owner that is
    // gone.
    services.context = nullptr;
    tabs.setTabs(kChrome, {ListedTab{1, 1, "https://docs.example.com/d/1"}});
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/1"), kChrome), (OpenPlace::Outcome{Kind::tab, {}}));
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/2"), kChrome), (OpenPlace::Outcome{Kind::address, {}}));
    // Chrome does have a tab with this address, but tabs are looked up only for the browser asked
    // for. This id is not installed either, so the default handler gets the address.
    EXPECT_EQ(open(place("Doc", "docs.example.com/d/1"), "org.example.NotABrowser"),
              (OpenPlace::Outcome{Kind::address, {}}));
    windows.list = {window(1, 50, kEditor, "Welcome")};
    EXPECT_EQ(open(place("Plan"), kEditor), std::nullopt);
    EXPECT_EQ(runPending(), (OpenPlace::Outcome{Kind::app, "Plan"}));
}

TEST_F(OpenPlaceTest, TheRetryIsDroppedWhenTheCallerIsGone)
{
    auto owner = std::make_unique<QObject>();
    services.context = owner.get();
    EXPECT_EQ(open(place("Plan"), kEditor), std::nullopt);
    owner.reset();
    // The step is still queued after its owner is gone, so it has to notice that itself when it
    // runs. It is called directly here, because runPending() expects one outcome.
    ASSERT_EQ(pending.size(), 1);
    pending.takeFirst().second();
    EXPECT_TRUE(outcomes.isEmpty());
}

TEST(TimeLabel, ClockTodayWeekdayOtherwise)
{
    // Weekday names follow the default locale, so it is fixed here to make "Wednesday" hold on any
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime now = test::local(2026, 3, 5, 15, 0); // a Thursday
    EXPECT_EQ(timeLabel(test::local(2026, 3, 5, 9, 7), now), "09:07");
    EXPECT_EQ(timeLabel(test::local(2026, 3, 5, 0, 0), now), "00:00");
    // Only 15 hours and a minute before now, yet it gets a weekday: the calendar day decides, not
    // the time passed. A day ahead is treated the same way.
    EXPECT_EQ(timeLabel(test::local(2026, 3, 4, 23, 59), now), "Wednesday 23:59");
    EXPECT_EQ(timeLabel(test::local(2026, 3, 6, 8, 0), now), "Friday 08:00");
    // The default locale holds for the whole process, so it is set back for tests that run later.
    QLocale::setDefault(QLocale::system());
}

} // namespace

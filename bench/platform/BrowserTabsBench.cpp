// One front-tab read through AT-SPI against real browsers inside a private session: the
// Chromium family (Debian's chromium) and the Firefox family (Debian's firefox-esr), each
// showing one local page. "Warm" reads along the path to the page remembered from the
// read before (every second while the same window is in front); "cold" searches below
// the window afresh (the first read of a window, or after a tab switch).
// Re-runs itself inside run-atspi-session.sh when it is not in a session yet; a browser
// that is not installed, or shows no page through its tree, is skipped.
#include "AtspiSession.h"
#include "model/SerialQueue.h"
#include "platform/linux/AtspiAccessibilityTree.h"
#include "platform/linux/AtspiBrowserTabs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace vesk;

const QString kChromium = QStringLiteral("org.chromium.Chromium");
const QString kFirefox = QStringLiteral("org.mozilla.firefox");

struct Browser {
    Browser(QString id, QString windowClass)
        : bundleID(std::move(id))
        , windowClass(std::move(windowClass))
    {
    }
    QString bundleID;
    QString windowClass;
    QProcess process;
    std::optional<qint64> pid; // the process that shows the window
    bool ready = false;
};

struct Session {
    QTemporaryDir dir;
    std::unique_ptr<SerialQueue> queue;
    std::unique_ptr<AtspiAccessibilityTree> tree;
    std::unique_ptr<AtspiBrowserTabs> tabs;
    Browser chromium = Browser(kChromium, QStringLiteral("chromium"));
    Browser firefox = Browser(kFirefox, QStringLiteral("firefox"));
    QString page;

    Session()
    {
        queue = std::make_unique<SerialQueue>(QStringLiteral("tolm.accessibility"));
        tree = std::make_unique<AtspiAccessibilityTree>(*queue);
        // The browsers show their trees only when accessibility is on as they start.
        tree->requestAccess();
        tabs = std::make_unique<AtspiBrowserTabs>(*tree, [this](const QString& bundleID) {
            return bundleID == kChromium ? chromium.pid : firefox.pid;
        });
        page = dir.filePath(QStringLiteral("plan.html"));
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<html><head><title>Quarterly plan</title></head><body><h1>Plan</h1><p>Figures</p></body></html>");
        file.close();
        const QString url = QStringLiteral("file://") + page;

        const QString chromiumPath = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (!chromiumPath.isEmpty()) {
            QStringList args{QStringLiteral("--force-renderer-accessibility"), QStringLiteral("--no-first-run"),
                             QStringLiteral("--no-default-browser-check"), QStringLiteral("--password-store=basic"),
                             QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-sync"),
                             QStringLiteral("--disable-component-update"),
                             QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("chromium"))};
            if (geteuid() == 0)
                args << QStringLiteral("--no-sandbox");
            chromium.process.start(chromiumPath, args << url);
        }
        const QString firefoxPath = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
        if (!firefoxPath.isEmpty()) {
            const QString profile = dir.filePath(QStringLiteral("firefox"));
            QDir().mkpath(profile);
            QFile prefs(profile + QStringLiteral("/user.js"));
            if (prefs.open(QIODevice::WriteOnly))
                prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                            "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                            "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                            "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                            "user_pref(\"app.normandy.enabled\", false);\n"
                            "user_pref(\"network.captive-portal-service.enabled\", false);\n"
                            "user_pref(\"network.connectivity-service.enabled\", false);\n"
                            "user_pref(\"browser.safebrowsing.malware.enabled\", false);\n"
                            "user_pref(\"browser.safebrowsing.phishing.enabled\", false);\n"
                            "user_pref(\"services.settings.server\", \"http://127.0.0.1:9/\");\n");
            prefs.close();
            firefox.process.start(firefoxPath, {QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile, url});
        }
        for (Browser* b : {&chromium, &firefox})
            if (b->process.state() != QProcess::NotRunning)
                waitForPage(*b);
    }
    ~Session()
    {
        for (Browser* b : {&chromium, &firefox}) {
            if (b->process.state() == QProcess::NotRunning)
                continue;
            b->process.terminate();
            if (!b->process.waitForFinished(10000))
                b->process.kill();
        }
        tabs.reset();
        tree.reset();
    }

    // Runs xdotool on the browser's window; its first line of output.
    static QString xdotool(const Browser& b, const QString& command)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--class"), b.windowClass, command});
        if (!xdotool.waitForFinished(10000))
            return {};
        return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
    }

    // The process behind the browser's window (a launcher script may stand between).
    static std::optional<qint64> windowPid(const Browser& b)
    {
        bool ok = false;
        const qint64 pid = xdotool(b, QStringLiteral("getwindowpid")).toLongLong(&ok);
        return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
    }

    // The read is made for the browser in front, as the observation loop makes it.
    static void bringToFront(const Browser& b) { xdotool(b, QStringLiteral("windowactivate")); }

    // Waits (up to a minute) until the browser's front tab reads as the page, and says
    // how long that took from the start.
    void waitForPage(Browser& b)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            if (!b.pid)
                b.pid = windowPid(b);
            bringToFront(b);
            if (b.pid) {
                tree->forgetDocuments();
                const auto answer = tabs->frontTab(b.bundleID);
                if (answer && answer->url.endsWith(QLatin1String("/plan.html"))) {
                    b.ready = true;
                    std::fprintf(stderr, "%s: the page read through the tree %.1f s after the start\n",
                                 qPrintable(b.bundleID), double(timer.elapsed()) / 1000);
                    return;
                }
            }
            QThread::msleep(250);
        }
        std::fprintf(stderr, "%s: no page through the tree within a minute\n", qPrintable(b.bundleID));
    }
};

Session* session = nullptr;

Browser* ready(benchmark::State& state, const QString& bundleID)
{
    Browser* b = session ? (bundleID == kChromium ? &session->chromium : &session->firefox) : nullptr;
    if (b && b->ready)
        return b;
    state.SkipWithError("the browser is not installed or shows no page through its tree");
    return nullptr;
}

void frontTab(benchmark::State& state, const QString& bundleID, bool cold)
{
    const Browser* b = ready(state, bundleID);
    if (!b)
        return;
    Session::bringToFront(*b);
    QThread::msleep(500);
    for (auto _ : state) {
        if (cold)
            session->tree->forgetDocuments();
        const auto answer = session->tabs->frontTab(bundleID);
        if (!answer) {
            state.SkipWithError("the read found no page");
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
}

void BM_ChromiumFrontTabWarm(benchmark::State& state) { frontTab(state, kChromium, false); }
void BM_ChromiumFrontTabCold(benchmark::State& state) { frontTab(state, kChromium, true); }
void BM_FirefoxFrontTabWarm(benchmark::State& state) { frontTab(state, kFirefox, false); }
void BM_FirefoxFrontTabCold(benchmark::State& state) { frontTab(state, kFirefox, true); }
BENCHMARK(BM_ChromiumFrontTabWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChromiumFrontTabCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirefoxFrontTabWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirefoxFrontTabCold)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runAtspiBenchmarks(argc, argv, VESK_ATSPI_SESSION, session);
}

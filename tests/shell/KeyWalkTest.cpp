// The whole program by keyboard alone, on a day with several threads, closed threads,
// skipped sites, tabs left alone and an app whose window names are taught: every card
// and every Home tab is walked stop by stop, each stop pressed with Space and with
// Return and then Return again. After each press the keyboard must be on a named control
// that shows inside the window, and the second press may change nothing but the thing
// the first one acted on (a thread, a site, the day's feeling, a setting): a keyboard
// left on another thread's button would reopen, close or pick up that other thread. Each
// stop is held down with Return too, and the stops a Return brought in are walked once
// more. The cases reported by users come first, one test each.
#include "ShellRig.h"
#include "support/KeyboardPlace.h"

#include "BackendStandin.h"
#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"

#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/DayLog.h"
#include "model/RuleBook.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "shell/HomeTab.h"
#include "shell/HomeWindow.h"
#include "sorting/Brain.h"
#include "sorting/Scheduler.h"
#include "design/KeyboardKeeper.h"
#include "views/home/HomeTabView.h"
#include "views/setup/SetupView.h"

#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace vesk;

namespace {
QList<QQuickItem*> stopsOf(QQuickWindow* window);

// Whether the control with the keyboard, `f`, is one of the places that stand for the
// thread `id` on the Home page (its row or closed line, the hero that shows it, Today's
// "See all" or heading), or inside one.
std::function<bool(QQuickItem*)> standsFor(const QString& id)
{
    return [id](QQuickItem* f) {
        const QStringList keys{QStringLiteral("row:") + id, QStringLiteral("closed:") + id,
            QStringLiteral("hero:") + id, QStringLiteral("todaySeeAll"), QStringLiteral("todayHeading")};
        for (QQuickItem* up = f; up; up = up->parentItem())
            if (keys.contains(up->property("keyboardKey").toString()))
                return true;
        return false;
    };
}
} // namespace

// Texts in failures as the user reads them.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kEditor = QStringLiteral("org.example.Editor");
const QString kAgenda = QStringLiteral("com.momenta.agenda.macos");

// Every warning printed while it lives (the offscreen screen's own words about what a
// menu asks of it aside).
class Warnings {
public:
    Warnings() { s_previous = qInstallMessageHandler(&Warnings::take); }
    ~Warnings() { qInstallMessageHandler(s_previous); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    std::string text() const { return s_caught.join(QLatin1Char('\n')).toStdString(); }
    bool none() const { return s_caught.isEmpty(); }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The test's offscreen screen has no tray and no window opacity, and says so.
        const bool screen = message.startsWith(QLatin1String("This plugin does not support"))
            || message.contains(QLatin1String("QPlatformNativeInterface::systemTrayWindowChanged"));
        if (type != QtDebugMsg && type != QtInfoMsg && !screen)
            s_caught.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_caught;
    static inline QtMessageHandler s_previous = nullptr;
};

QString nameOf(QQuickItem* item)
{
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

bool inside(const QQuickItem* item, const QQuickItem* holder)
{
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up == holder)
            return true;
    return false;
}

QRectF inScene(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// What the stores hold, each value under a path, and the thing each path is about.
using Snapshot = std::map<std::string, std::string>;

void flatten(const nlohmann::json& j, const std::string& path, Snapshot& out)
{
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            flatten(it.value(), path + "/" + it.key(), out);
        return;
    }
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            const nlohmann::json& e = j[i];
            // A list of records is keyed by what names them, so a record moving in its
            // list is no change: threads by id, rules by app and place, sites by host.
            std::string key = std::to_string(i);
            if (e.is_object() && e.contains("id") && e["id"].is_string())
                key = e["id"].get<std::string>();
            else if (e.is_object() && e.contains("bundleID") && e.contains("place"))
                key = e["bundleID"].get<std::string>() + "|" + e["place"].get<std::string>();
            else if (e.is_object() && e.contains("start") && e.contains("title"))
                key = e["title"].get<std::string>();
            else if (e.is_string())
                key = e.get<std::string>();
            flatten(e, path + "/" + key, out);
        }
        return;
    }
    out[path] = j.dump();
}

// The thing a stored value is about: a thread, a site, a rule, a reader, the day's
// feeling, tomorrow's pick, a setting.
std::string thingOf(const std::string& path)
{
    const auto parts = [&] {
        std::vector<std::string> p;
        std::size_t at = 1;
        while (at <= path.size()) {
            const std::size_t next = path.find('/', at);
            p.push_back(path.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos)
                break;
            at = next + 1;
        }
        return p;
    }();
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    const std::string file = part(0);
    if (file == "threads")
        return "thread:" + (part(1) == "threads" ? part(2) : part(1));
    if (file == "state") {
        const std::string field = part(1);
        if ((field == "today" || field == "yesterday") && part(2) == "decisions")
            return "thread:" + part(3);
        if ((field == "today" && part(2) == "feeling") || field == "feelings")
            return "feeling";
        if (field == "today" || field == "yesterday")
            return "day:" + part(2);
        if (field == "prefs")
            return "prefs:" + part(2);
        return "state:" + field;
    }
    if (file == "rules")
        return "rule:" + part(2);
    if (file == "settings") {
        if (part(1) == "skipSites")
            return "site:" + part(2);
        if (part(1) == "readers")
            return "reader:" + part(2);
        return "settings:" + part(1);
    }
    if (file == "days")
        return "entry:" + part(3);
    return file;
}

struct KeyWalk : ::testing::Test, test::ShellRig {
    // A Monday in the afternoon, the pointer away from every card.
    KeyWalk()
        : ShellRig(test::local(2026, 12, 14, 16, 0))
    {
        screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 30, 1680, 1020)}};
        screens.at = {100, 500};
    }
    void TearDown() override
    {
        delegate.reset();
        settle();
        AccountStore::setShared(nullptr);
        m_accounts.clear();
        EXPECT_TRUE(warnings.none()) << warnings.text();
    }

    Warnings warnings;
    qint64 m_logRead = 0;
    QList<std::string> m_actions;

    CardPanel& side() { return delegate->side(); }
    CardPanel& resume() { return delegate->resume(); }

    // Runs what the event loop would: queued calls, the settling of a closed row (on the
    // fake delays), and the views released with deleteLater.
    void settle(int turns = 6)
    {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        settleAccount();
    }

    // --- An account over the loopback stand-in of the backend ---

    // Each store with a keychain of its own; a store is kept until the program goes, as
    // the views made over it may outlive the next one's showing.
    struct Account {
        MemorySecretStore secrets;
        std::unique_ptr<AccountStore> store;
    };
    std::unique_ptr<standin::BackendStandin> m_server;
    FakeRandom m_random;
    FakeWebAuth m_web;
    FakeComputerName m_computer;
    std::vector<std::unique_ptr<Account>> m_accounts;

    // A new account store, shared with the program, at `stage`: signed out, a code sent
    // to an address, or signed in with a session in its keychain.
    void accountAt(AccountStore::Stage::Kind stage)
    {
        if (!m_server) {
            m_server = std::make_unique<standin::BackendStandin>();
            m_server->start();
            m_server->setNow(t.clock.now().toSecsSinceEpoch());
        }
        const BackendConfig config{QString::fromStdString(m_server->baseAddress()),
            QString::fromLatin1(standin::BackendStandin::kPublishableKey)};
        auto account = std::make_unique<Account>();
        if (stage == AccountStore::Stage::Kind::signedIn) {
            const auto tokens = m_server->signIn("sam@example.com");
            AuthClient::saveSession(t.rt(), account->secrets,
                AuthSession{QString::fromStdString(tokens.accessToken), QString::fromStdString(tokens.refreshToken),
                    QDateTime::fromSecsSinceEpoch(tokens.expiresAt, Qt::UTC), QString::fromStdString(tokens.userId),
                    QStringLiteral("sam@example.com")});
        }
        account->store = std::make_unique<AccountStore>(
            AccountStore::Services{t.rt(), account->secrets, m_random, m_web, m_computer}, config);
        AccountStore* store = account->store.get();
        m_accounts.push_back(std::move(account));
        AccountStore::setShared(store);
        if (stage == AccountStore::Stage::Kind::codeSent)
            QCoro::waitFor(store->sendCode(QStringLiteral("sam@example.com")));
        settleAccount();
        ASSERT_EQ(store->stage().kind, stage);
    }
    // What the account store and the setup's panels asked the stand-in is answered, so a
    // press is judged with its answer in (a resent code, a name saved).
    void settleAccount()
    {
        AccountStore* store = m_accounts.empty() ? nullptr : m_accounts.back()->store.get();
        if (!store)
            return;
        const auto busy = [&] {
            SetupView* setup = delegate ? setupModel() : nullptr;
            return store->runningTasks() > 0 || (setup && setup->running() > 0)
                || (setup && setup->signInPanel() && setup->signInPanel()->running() > 0);
        };
        QDeadlineTimer deadline(5000);
        while (busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }
    // The clock was set past 04:00: the day turns on the scheduler's next tick, up to half
    // a minute on, and a press made before that would be charged with the turn's changes
    // to the stores. The tick comes now.
    void dayTurned()
    {
        delegate->scheduler().tick();
        settle();
        ASSERT_EQ(delegate->state().today().date, dayKey(t.clock.now()));
    }

    // Return on the control that has the keyboard opens its menu; the menu's first choice
    // is taken by key, and the window has the keyboard again once the menu went.
    void takeFirstMenuChoice(QQuickWindow* window)
    {
        QTest::keyClick(window, Qt::Key_Return);
        settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 3000));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }

    // --- The day ---

    WorkThread thread(const QString& id, const QString& title, int minutesAgo, bool placed = true)
    {
        WorkThread made;
        made.id = id;
        made.title = title;
        made.lastTouched = t.clock.now().addSecs(-60 * minutesAgo);
        if (placed)
            made.lastLocation = editorPlace(title + QStringLiteral(" doc"), made.lastTouched.value());
        return made;
    }
    void add(const QList<WorkThread>& threads)
    {
        delegate->threads().edit([&](QList<WorkThread>& list) { list.append(threads); });
        delegate->threads().save();
    }
    // Today's entry in the thread, from `hour:minute` for ten minutes.
    void entry(const QString& threadID, int hour, int minute, const QString& title)
    {
        DayEntry e;
        e.start = test::local(2026, 12, 14, hour, minute);
        e.end = e.start.addSecs(600);
        e.app = QStringLiteral("Editor");
        e.bundleID = kEditor;
        e.title = title;
        e.match.kind = Match::Kind::thread;
        e.match.threadID = threadID;
        DayLog& log = delegate->brain().dayLog();
        log.day().entries.append(e);
        log.save();
    }
    // Open threads worked on today, each with a place, newest last in the list.
    void openThreads(const QStringList& titles)
    {
        QList<WorkThread> made;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const QString id = titles.at(i).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
            made.append(thread(id, titles.at(i), 20 + 5 * int(i)));
        }
        add(made);
        for (qsizetype i = 0; i < made.size(); ++i)
            entry(made.at(i).id, 9 + int(i) / 4, int(i % 4) * 12, made.at(i).title + QStringLiteral(" doc"));
    }
    void closedThread(const QString& id, const QString& title, int daysAgo, bool workedToday = false)
    {
        WorkThread w = thread(id, title, 60 * 24 * daysAgo + 60);
        w.status = QStringLiteral("closed");
        w.closedAt = t.clock.now().addDays(-daysAgo).addSecs(-600);
        add({w});
        if (workedToday) {
            entry(id, 8, 10, title + QStringLiteral(" doc"));
            delegate->state().editToday([&](Day& d) { d.decisions.insert(id, QStringLiteral("closed")); });
            delegate->state().save();
        }
    }
    Rule leftAlone(const QString& place, int minutesAgo)
    {
        Rule r;
        r.bundleID = QStringLiteral("com.google.Chrome");
        r.place = place;
        r.confirmed = true;
        r.at = t.clock.now().addSecs(-60 * minutesAgo);
        return r;
    }
    // Sites skipped, tabs left alone, and an app that hides its window names with a
    // taught reader beside one without.
    void seeingFixture()
    {
        SeeingLayer& seeing = delegate->seeing();
        seeing.setSkipSites({QStringLiteral("shop.example.com"), QStringLiteral("news.example.org")});
        NameReader reader;
        reader.app = QStringLiteral("Agenda");
        reader.shownAt = t.clock.now();
        reader.example = QStringLiteral("Weekly review");
        seeing.setReaders({{kAgenda, reader}});
        seeing.markHidesNames(kAgenda, QStringLiteral("Agenda"));
        seeing.markHidesNames(QStringLiteral("md.obsidian"), QStringLiteral("Obsidian"));
        seeing.saveSettings();
        RuleBook& rules = delegate->brain().rules();
        rules.rules().append({leftAlone(QStringLiteral("news.example.net"), 30), leftAlone(QStringLiteral("video.example.tv"), 60)});
        rules.save();
    }
    // The whole day: eight open threads worked on today, a thread without a place, one
    // closed today, three closed before, and what is seen.
    void world()
    {
        openThreads({QStringLiteral("Quarterly plan"), QStringLiteral("Board deck"), QStringLiteral("Tax return"),
            QStringLiteral("Garden"), QStringLiteral("Bike repair"), QStringLiteral("Fresh idea"),
            QStringLiteral("Visa forms"), QStringLiteral("Call notes")});
        add({thread(QStringLiteral("loose-ends"), QStringLiteral("Loose ends"), 300, false)});
        closedThread(QStringLiteral("old-report"), QStringLiteral("Old report"), 0, true);
        closedThread(QStringLiteral("old-flat"), QStringLiteral("Old flat"), 1);
        closedThread(QStringLiteral("taxes-2025"), QStringLiteral("Taxes 2025"), 5);
        closedThread(QStringLiteral("move-house"), QStringLiteral("Move house"), 9);
        seeingFixture();
        settle();
    }

    // A thread that reopened by itself (a new one each time: one reopens once a day) and
    // the which-thread question about the window in front.
    int m_reopens = 0;
    void blocks()
    {
        // The one before is removed, so the day does not grow with each showing.
        if (m_reopens > 0) {
            delegate->threads().editThread(QStringLiteral("came-back-%1").arg(m_reopens),
                [](WorkThread& w) { w.status = QStringLiteral("dismissed"); });
            delegate->threads().save();
        }
        const QString id = QStringLiteral("came-back-%1").arg(++m_reopens);
        closedThread(id, QStringLiteral("Came back %1").arg(m_reopens), 1);
        delegate->brain().noteReopened(id);
        delegate->brain().setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), kEditor, t.clock.now()));
        settle();
    }

    // --- What the stores hold ---

    Snapshot snapshot()
    {
        t.flush();
        Snapshot out;
        const auto file = [&](const QString& relative, const std::string& name) {
            QFile f(t.rt().dataPath(relative));
            if (!f.open(QIODevice::ReadOnly))
                return;
            const auto parsed = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
            if (!parsed.is_discarded())
                flatten(parsed, "/" + name, out);
        };
        file(QStringLiteral("threads.json"), "threads");
        file(QStringLiteral("state.json"), "state");
        file(QStringLiteral("rules.json"), "rules");
        file(QStringLiteral("settings.json"), "settings");
        file(QStringLiteral("days/2026-12-14.json"), "days/2026-12-14");
        // What the program did outside its stores: a thread picked up, a tab opened (the
        // lines of debug.log read once each).
        QFile log(t.rt().dataPath(QStringLiteral("debug.log")));
        if (log.open(QIODevice::ReadOnly) && log.size() >= m_logRead) {
            log.seek(m_logRead);
            const QByteArray added = log.readAll();
            m_logRead += added.size();
            for (const QByteArray& raw : added.split('\n')) {
                const QString l = QString::fromUtf8(raw).section(QLatin1Char(' '), 1);
                for (const char* act : {"pick up ", "open tab "})
                    if (l.startsWith(QLatin1String(act)))
                        m_actions.append("/thread:" + l.mid(int(strlen(act))).section(QLatin1Char(' '), 0, 0).toStdString());
            }
        }
        for (qsizetype i = 0; i < m_actions.size(); ++i)
            out["/actions/" + std::to_string(i) + m_actions.at(i)] = "done";
        return out;
    }
    // The things whose values differ between two snapshots.
    static std::set<std::string> changed(const Snapshot& before, const Snapshot& after)
    {
        std::set<std::string> things;
        const auto note = [&](const std::string& path) {
            if (path.rfind("/actions/", 0) == 0) {
                things.insert(path.substr(path.find('/', 9) + 1));
                return;
            }
            // The day's current thread and tomorrow's pick are about the thread they name
            // now (a thread picked up, chosen), or named before (a pick that was cleared).
            for (const char* field : {"/currentThread", "/startFrom"}) {
                const std::string end = field;
                if (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) {
                    const auto now = after.find(path);
                    const auto was = before.find(path);
                    const bool named = now != after.end() && now->second != "null";
                    const auto& value = named ? now : was;
                    if (value != (named ? after.end() : before.end()) && value->second != "null")
                        things.insert("thread:" + nlohmann::json::parse(value->second).get<std::string>());
                    return;
                }
            }
            things.insert(thingOf(path));
        };
        for (const auto& [path, value] : after) {
            const auto was = before.find(path);
            if (was == before.end() || was->second != value)
                note(path);
        }
        for (const auto& [path, value] : before)
            if (!after.count(path))
                note(path);
        return things;
    }
    static std::string list(const std::set<std::string>& things)
    {
        std::string out;
        for (const std::string& t : things)
            out += (out.empty() ? "" : ", ") + t;
        return out.empty() ? "nothing" : out;
    }

    // --- Keys ---

    // Presses a key in the window and lets what it started run.
    void press(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_TRUE(window);
        QTest::keyClick(window, key, modifiers);
        settle();
        // A row closed from the Home tab settles among the closed ones.
        delays.advance(HomeTabView::settleSeconds + 0.1);
        settle();
        // A hand-over waits for its place to show: until the keyboard is on a control
        // (not for a window that went or gave the keyboard away).
        if (window->isVisible() && QGuiApplication::focusWindow() == window)
            (void)QTest::qWaitFor([&] { return bool(test::keyboardOnNamedControl(window)); }, 3000);
        settle();
    }
    // Holds `key` down as a keyboard does for about 1.5 s: the first press, then its
    // repeats (a release and a press, each marked as a repeat), each sent to the window
    // that has the keyboard by then, else, when the press closed its window, to `behind`,
    // which the window manager gives the keyboard; then the release.
    void hold(QQuickWindow* window, Qt::Key key, QWindow* behind = nullptr, int repeats = 21)
    {
        ASSERT_TRUE(window);
        const QString text = QString(QChar::fromLatin1(QTest::keyToAscii(key)));
        const auto target = [&]() -> QWindow* {
            if (QWindow* now = QGuiApplication::focusWindow(); now && now->isVisible())
                return now;
            if (behind && behind->isVisible()) {
                behind->requestActivate();
                (void)QTest::qWaitForWindowActive(behind);
                return behind;
            }
            return nullptr;
        };
        QTest::simulateEvent(window, true, key, {}, text, false);
        settle();
        for (int i = 0; i < repeats; ++i) {
            if (QWindow* to = target()) {
                QTest::simulateEvent(to, false, key, {}, text, true);
                QTest::simulateEvent(to, true, key, {}, text, true);
            }
            settle(2);
        }
        if (QWindow* to = target())
            QTest::simulateEvent(to, false, key, {}, text, false);
        settle();
        delays.advance(HomeTabView::settleSeconds + 0.1);
        settle();
        if (window->isVisible() && QGuiApplication::focusWindow() == window)
            (void)QTest::qWaitFor([&] { return bool(test::keyboardOnNamedControl(window)); }, 3000);
        settle();
    }
    qsizetype pickUps()
    {
        qsizetype n = 0;
        for (const QString& line : lines())
            n += line.startsWith(QLatin1String("pick up ")) ? 1 : 0;
        return n;
    }
    // Tab until `test` holds for the control with the keyboard (at most `limit` presses).
    ::testing::AssertionResult tabTo(QQuickWindow* window, const std::function<bool(QQuickItem*)>& test,
        Qt::Key key = Qt::Key_Tab, int limit = 120)
    {
        for (int i = 0; i < limit; ++i) {
            QQuickItem* now = window->activeFocusItem();
            if (now && test(now))
                return ::testing::AssertionSuccess();
            QTest::keyClick(window, key);
            settle(2);
        }
        return ::testing::AssertionFailure() << "never reached after " << limit << " presses; the keyboard is on "
                                             << where(window).toStdString();
    }
    ::testing::AssertionResult tabToNamed(QQuickWindow* window, const QString& name)
    {
        return tabTo(window, [&](QQuickItem* f) { return nameOf(f) == name; });
    }
    static QString where(QQuickWindow* window)
    {
        QQuickItem* now = window ? window->activeFocusItem() : nullptr;
        if (!now)
            return QStringLiteral("nothing");
        return QStringLiteral("\"%1\" (%2 %3)").arg(nameOf(now), QString::fromLatin1(now->metaObject()->className()),
            now->objectName());
    }
    // Waits for the keyboard to be on a control that passes `test`.
    ::testing::AssertionResult landsOn(QQuickWindow* window, const std::function<bool(QQuickItem*)>& test)
    {
        if (QTest::qWaitFor([&] { return window->activeFocusItem() && test(window->activeFocusItem()); }, 3000))
            return ::testing::AssertionSuccess() << where(window).toStdString();
        return ::testing::AssertionFailure() << "the keyboard is on " << where(window).toStdString();
    }

    // The setup window on the page of `step`, with the keyboard: a new setup view each
    // time (a test copy's setup starts on the step it is told).
    void showSetupPage(qint64 step)
    {
        delegate->closeAll();
        if (QQuickWindow* window = delegate->setupWindow().window(); window && window->isVisible())
            window->close();
        settle();
        t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QString::number(step);
        QQuickWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(showSetupWindow(window));
        ASSERT_TRUE(setupModel());
        ASSERT_EQ(setupModel()->step(), step);
        // The page fades in: its stops are met once they show whole.
        stopsShowWhole(window);
    }
    // Shows the setup window and waits until it has the keyboard.
    void showSetupWindow(QQuickWindow*& window)
    {
        delegate->showSetup();
        settle();
        window = delegate->setupWindow().window();
        ASSERT_TRUE(window && window->isVisible());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    // Waits until no stop of `window` is still fading in.
    static void stopsShowWhole(QQuickWindow* window)
    {
        (void)QTest::qWaitFor([&] {
            for (const QQuickItem* stop : stopsOf(window))
                for (const QQuickItem* up = stop; up; up = up->parentItem())
                    if (up->opacity() < 1)
                        return false;
            return true;
        }, 3000);
    }
    QQuickWindow* homeWindow() { return delegate->home().window(); }
    // The model of the setup view shown, if one is.
    SetupView* setupModel()
    {
        QQuickItem* root = delegate->setupWindow().root();
        return root ? qobject_cast<SetupView*>(root->property("model").value<QObject*>()) : nullptr;
    }
    QQuickItem* homeItem(const QString& name)
    {
        QQuickItem* root = delegate->home().root();
        QList<QQuickItem*> todo{root};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item || !item->isVisible())
                continue;
            if (item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    void showHome(HomeTab tab)
    {
        delegate->showHome(tab, false);
        settle();
        ASSERT_TRUE(homeWindow());
        homeWindow()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(homeWindow()));
        settle();
    }
    void showEvening()
    {
        delegate->showEvening(false);
        settle();
        ASSERT_TRUE(side().isShowing());
        ASSERT_EQ(side().tag, QStringLiteral("evening"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(side().panel()));
        settle();
    }

    // The second press changed nothing but what the first changed. A first press that
    // changed nothing stored and brought something into view (rows folded away, a list)
    // acted on what it brought: the keyboard landing there (`revealed`) may act on it.
    void secondPressKeepsToTheSameThing(const Snapshot& before, const Snapshot& between, const Snapshot& after,
        const std::string& what, bool revealed = false)
    {
        const std::set<std::string> first = changed(before, between);
        const std::set<std::string> second = changed(between, after);
        if (first.empty() && revealed)
            return;
        std::set<std::string> other;
        for (const std::string& thing : second)
            if (!first.count(thing))
                other.insert(thing);
        std::string paths;
        for (const auto& [path, value] : after)
            if (const auto was = between.find(path); was == between.end() || was->second != value)
                paths += "\n  " + path + ": " + (was == between.end() ? std::string("(none)") : was->second) + " -> " + value;
        EXPECT_TRUE(other.empty()) << what << ": the first press changed " << list(first)
                                   << ", the second changed " << list(other) << " too" << paths;
    }
};

} // namespace

// The evening card's "Pick another" list, a choice in its lower half taken with Return:
// the list closes and the keyboard goes back to "Pick another", which opened it, never
// on to the "Undo" of a closed thread or a feeling below, which the next Return would
// take.
TEST_F(KeyWalk, AnEveningChoiceInTheLowerHalfGivesTheKeyboardBackToPickAnother)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showEvening());
    QQuickWindow* card = side().panel();
    ASSERT_TRUE(tabToNamed(card, QStringLiteral("Pick another")));
    press(card, Qt::Key_Space);
    ASSERT_TRUE(landsOn(card, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Pick another"); }));
    // A choice in the lower half of the list.
    ASSERT_TRUE(tabToNamed(card, QStringLiteral("Fresh idea")));
    QQuickItem* list = card->activeFocusItem()->parentItem();
    ASSERT_TRUE(list);
    EXPECT_GT(list->childItems().indexOf(card->activeFocusItem()) * 2, list->childItems().size() - 1);
    const Snapshot before = snapshot();
    press(card, Qt::Key_Return);
    EXPECT_EQ(delegate->state().today().startFrom, QStringLiteral("fresh-idea"));
    EXPECT_TRUE(landsOn(card, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Pick another"); }));
    const Snapshot between = snapshot();
    press(card, Qt::Key_Return);
    secondPressKeepsToTheSameThing(before, between, snapshot(), "a choice, then Return");
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("old-report"))->status, QStringLiteral("closed"));
}

// Return on a Home row whose thread has no place closes the thread; the keyboard goes to
// the "Undo" that brings that thread back, never to the closed row of another thread.
TEST_F(KeyWalk, ReturnOnAHomeRowWithoutAPlaceLeavesTheKeyboardOnItsUndo)
{
    start();
    openThreads({QStringLiteral("Quarterly plan"), QStringLiteral("Board deck")});
    add({thread(QStringLiteral("loose-ends"), QStringLiteral("Loose ends"), 300, false)});
    entry(QStringLiteral("loose-ends"), 15, 0, QStringLiteral("Loose ends"));
    closedThread(QStringLiteral("old-report"), QStringLiteral("Old report"), 0, true);
    closedThread(QStringLiteral("old-flat"), QStringLiteral("Old flat"), 1);
    settle();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f) == QLatin1String("Loose ends") && QByteArray(f->metaObject()->className()).startsWith("HomeThreadRow");
    }));
    const Snapshot before = snapshot();
    press(window, Qt::Key_Return);
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("loose-ends"))->status, QStringLiteral("closed"));
    EXPECT_TRUE(landsOn(window, [](QQuickItem* f) {
        const QString name = nameOf(f);
        return name.startsWith(QLatin1String("Undo")) && name.contains(QLatin1String("Loose ends"));
    }));
    const Snapshot between = snapshot();
    press(window, Qt::Key_Return);
    secondPressKeepsToTheSameThing(before, between, snapshot(), "Return on the row, then Return");
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("loose-ends"))->status, QStringLiteral("open"));
}

// "Stop remembering" on a reader row of the Sees tab: the row stays, untaught, and the
// keyboard goes to its "Point at" button, which names the app, never to a skipped site's
// "Remove" below, which the next Return would un-skip.
TEST_F(KeyWalk, StopRememberingOnAReaderRowKeepsTheKeyboardInThatRow)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::sees));
    QQuickWindow* window = homeWindow();
    QQuickItem* row = homeItem(QStringLiteral("readerRow-") + kAgenda);
    ASSERT_TRUE(row);
    ASSERT_TRUE(tabTo(window, [&](QQuickItem* f) { return f->objectName() == QLatin1String("stop") && inside(f, row); }));
    // Each of the row's buttons says which app it acts on.
    EXPECT_TRUE(nameOf(window->activeFocusItem()).contains(QLatin1String("Agenda"))) << where(window).toStdString();
    const Snapshot before = snapshot();
    press(window, Qt::Key_Return);
    EXPECT_FALSE(delegate->seeing().readers().contains(kAgenda));
    EXPECT_TRUE(landsOn(window, [&](QQuickItem* f) {
        QQuickItem* now = homeItem(QStringLiteral("readerRow-") + kAgenda);
        return f->objectName() == QLatin1String("point") && inside(f, now) && nameOf(f).contains(QLatin1String("Agenda"));
    }));
    const Snapshot between = snapshot();
    press(window, Qt::Key_Return);
    secondPressKeepsToTheSameThing(before, between, snapshot(), "Stop remembering, then Return");
    EXPECT_EQ(delegate->seeing().skipSites().size(), 2);
}

// "2 more today" on the evening card by key: the rows come in and the keyboard goes to
// their heading, from where Tab reaches them; never to a row it brought in, whose Return
// would pick up a thread the user never chose, nor back up to the row above the button.
TEST_F(KeyWalk, MoreTodayByKeyGoesToTheHeadingOfTheRows)
{
    start();
    world();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "Return held" : "Return pressed");
        delegate->closeAll();
        settle();
        ASSERT_NO_FATAL_FAILURE(showEvening());
        QQuickWindow* card = side().panel();
        ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return nameOf(f).contains(QLatin1String(" more today")); }));
        QPointer<QQuickItem> more = card->activeFocusItem();
        const Snapshot before = snapshot();
        if (held)
            hold(card, Qt::Key_Return);
        else
            press(card, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !more || !more->isVisible(); }, 3000)) << "the button stays";
        EXPECT_TRUE(landsOn(card, [](QQuickItem* f) {
            return KeyboardKeeper::isHeading(f) && nameOf(f) == QLatin1String("Where you've been");
        }));
        const Snapshot between = snapshot();
        press(card, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(), "more, then Return");
        EXPECT_FALSE(delegate->state().today().closedAt.has_value());
    }
}

// Every thread closed: Return on a row of the resume card's all-closed block reopens the
// thread, and the keyboard goes to that thread's heading, which takes the block's place,
// never to the "Which thread is this?" band above it. On Home the keyboard follows the
// thread to its row, or to the hero when it has none.
TEST_F(KeyWalk, ReopenInTheAllClosedBlockFollowsTheThreadToItsHeading)
{
    start();
    closedThread(QStringLiteral("old-report"), QStringLiteral("Old report"), 1);
    closedThread(QStringLiteral("old-flat"), QStringLiteral("Old flat"), 2);
    closedThread(QStringLiteral("taxes-2025"), QStringLiteral("Taxes 2025"), 5);
    delegate->brain().setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), kEditor, t.clock.now()));
    settle();
    delegate->showResume();
    settle();
    ASSERT_TRUE(resume().isShowing());
    QQuickWindow* card = resume().panel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("closedRow:old-flat"); }));
    const Snapshot before = snapshot();
    press(card, Qt::Key_Return);
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("old-flat"))->status, QStringLiteral("open"));
    EXPECT_TRUE(landsOn(card, [&](QQuickItem* f) {
        QQuickItem* hero = find(resume(), QStringLiteral("heroHead"));
        return hero && inside(f, hero) && nameOf(f).contains(QLatin1String("Old flat"));
    }));
    const Snapshot between = snapshot();
    QTest::keyClick(card, Qt::Key_Return);
    settle();
    secondPressKeepsToTheSameThing(before, between, snapshot(), "Reopen, then Return");
    if (resume().isShowing())
        resume().closeCard();
    settle();

    // On Home, a thread that has no row: its heading in the hero.
    delegate->threads().editThread(QStringLiteral("old-flat"), [&](WorkThread& w) {
        w.status = QStringLiteral("closed");
        w.closedAt = t.clock.now().addDays(-2);
    });
    delegate->threads().save();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return f->objectName() == QLatin1String("closedRow:old-flat"); }));
    press(window, Qt::Key_Return);
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("old-flat"))->status, QStringLiteral("open"));
    EXPECT_TRUE(landsOn(window, [&](QQuickItem* f) {
        for (QQuickItem* up = f; up; up = up->parentItem())
            if (up->property("keyboardKey").toString() == QLatin1String("row:old-flat")
                || up->property("keyboardKey").toString() == QLatin1String("hero:old-flat"))
                return true;
        return false;
    }));
}

// The Home window opened by a command, as a test copy's "home" opens it, and at the end
// of the setup: the keyboard starts on the tab it shows, a named control.
TEST_F(KeyWalk, TheHomeWindowOpensWithTheKeyboardOnItsTab)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    EXPECT_TRUE(landsOn(homeWindow(), [](QQuickItem* f) { return bool(test::keyboardOnNamedControl(f->window())); }));
    EXPECT_TRUE(homeWindow()->activeFocusItem()
        && homeWindow()->activeFocusItem()->objectName().startsWith(QLatin1String("tabRow")))
        << where(homeWindow()).toStdString();
    homeWindow()->close();
    settle();

    // The setup's "Done".
    prefs([](Preferences& p) { p.setupDone = false; });
    delegate.reset();
    settle();
    start(false);
    add({thread(QStringLiteral("plan"), QStringLiteral("Quarterly plan"), 10)});
    delegate->finishSetup();
    settle();
    ASSERT_TRUE(homeWindow() && homeWindow()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(homeWindow()));
    EXPECT_TRUE(landsOn(homeWindow(), [](QQuickItem* f) { return bool(test::keyboardOnNamedControl(f->window())); }));
}

// The Reflect tab after a Tab round: the first control of the page shows with what
// stands above it (the week box and the day's heading), and Page Up, Page Down, Home and
// End scroll the page.
TEST_F(KeyWalk, ReflectsFirstControlShowsWithTheWeekBoxAndThePageKeysScroll)
{
    start();
    world();
    for (int day = 1; day <= 8; ++day) {
        DayEntry e;
        e.start = test::local(2026, 12, 14 - day, 10, 0);
        e.end = e.start.addSecs(3600);
        e.app = QStringLiteral("Editor");
        e.bundleID = kEditor;
        e.title = QStringLiteral("Quarterly plan doc");
        e.match.kind = Match::Kind::thread;
        e.match.threadID = QStringLiteral("quarterly-plan");
        DayFile file;
        file.entries = {e};
        const QString key = test::local(2026, 12, 14 - day, 10, 0).toString(QStringLiteral("yyyy-MM-dd"));
        test::writeFile(t.rt().dataPath(QStringLiteral("days/%1.json").arg(key)), file.encode());
    }
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::reflect));
    QQuickWindow* window = homeWindow();
    window->resize(900, 500);
    settle();
    QQuickItem* scroller = homeItem(QStringLiteral("pageScroller"));
    ASSERT_TRUE(scroller);
    const auto contentY = [&] { return scroller->property("contentY").toReal(); };
    QQuickItem* weekBox = homeItem(QStringLiteral("weekBox"));
    ASSERT_TRUE(weekBox);
    // Round the window: down to the last control of the page, then on to the first.
    QList<QQuickItem*> pageStops;
    for (QQuickItem* i = window->contentItem()->nextItemInFocusChain(true); i && !pageStops.contains(i);
         i = i->nextItemInFocusChain(true)) {
        if (inside(i, scroller) && i->isVisible() && i->activeFocusOnTab())
            pageStops.append(i);
        if (i == window->contentItem())
            break;
    }
    ASSERT_GT(pageStops.size(), 2);
    for (QQuickItem* target : {pageStops.last(), pageStops.first()}) {
        for (int i = 0; i < 300 && window->activeFocusItem() != target; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            settle(2);
        }
        ASSERT_EQ(window->activeFocusItem(), target) << where(window).toStdString();
    }
    settle();
    EXPECT_LE(inScene(weekBox).top(), inScene(scroller).bottom());
    EXPECT_GE(inScene(weekBox).top(), inScene(scroller).top() - 0.5) << "the week box is above the page";

    // The page keys (the control with the keyboard may leave the view: they move the
    // page, not the keyboard).
    const auto press = [&](QQuickWindow* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(w, key, modifiers);
        settle();
    };
    press(window, Qt::Key_PageDown);
    EXPECT_GT(contentY(), 0) << "Page Down";
    press(window, Qt::Key_PageUp);
    EXPECT_EQ(contentY(), 0) << "Page Up";
    press(window, Qt::Key_End, Qt::ControlModifier);
    const qreal bottom = contentY();
    EXPECT_GT(bottom, 0) << "Ctrl+End";
    press(window, Qt::Key_Home);
    EXPECT_EQ(contentY(), 0) << "Home";
    press(window, Qt::Key_End);
    EXPECT_EQ(contentY(), bottom) << "End";
    press(window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(contentY(), 0) << "Ctrl+Home";
}

// "Move" on a trail row is a stop of its own that Space presses; Space on a Home row's
// name picks its thread up as a click does; the arrow keys move the choice of the
// sidebar's tabs, the evening's feelings and the appearance, and the keyboard with it.
TEST_F(KeyWalk, MoveRowTitlesAndRadioArrowsWorkByKey)
{
    start();
    world();
    entry(QStringLiteral("board-deck"), 13, 0, QStringLiteral("Board deck notes"));
    entry(QStringLiteral("board-deck"), 13, 20, QStringLiteral("Board deck figures"));
    settle();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();

    // Space on a row picks its thread up.
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f) == QLatin1String("Board deck") && QByteArray(f->metaObject()->className()).startsWith("HomeThreadRow");
    }));
    const qsizetype pickedBefore = lines().count(QStringLiteral("pick up board-deck"));
    press(window, Qt::Key_Space);
    EXPECT_EQ(lines().count(QStringLiteral("pick up board-deck")), pickedBefore + 1) << "Space picked nothing up";

    // "Move", on a row of the hero's tabs.
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    // A thread of three tabs, unfolded by Space on its switch.
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return f->objectName() == QLatin1String("tabsButton") && f->parentItem() && !f->parentItem()->property("oneForm").toBool();
    }));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return f->objectName() == QLatin1String("trailPlace"); }));
    press(window, Qt::Key_Tab);
    QQuickItem* move = window->activeFocusItem();
    ASSERT_TRUE(move && move->objectName() == QLatin1String("moveButton")) << where(window).toStdString();
    for (QQuickItem* up = move; up; up = up->parentItem())
        EXPECT_GT(up->opacity(), 0) << "Move is not shown";
    press(window, Qt::Key_Space);
    EXPECT_TRUE(homeItem(QStringLiteral("moveChooser"))) << "the chooser did not open";
    EXPECT_EQ(window->activeFocusItem(), move) << where(window).toStdString();

    // The sidebar's tabs.
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    QQuickItem* homeTab = homeItem(QStringLiteral("tabRow0"));
    ASSERT_TRUE(homeTab);
    homeTab->forceActiveFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Down);
    EXPECT_EQ(delegate->home().root()->property("tab").toString(), QStringLiteral("reflect"));
    EXPECT_EQ(window->activeFocusItem(), homeItem(QStringLiteral("tabRow1"))) << where(window).toStdString();
    press(window, Qt::Key_Up);
    EXPECT_EQ(delegate->home().root()->property("tab").toString(), QStringLiteral("home"));

    // The appearance.
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::settings));
    window = homeWindow();
    QQuickItem* system = homeItem(QStringLiteral("option-system"));
    ASSERT_TRUE(system);
    system->forceActiveFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Right);
    EXPECT_EQ(delegate->state().prefs().appearance, QStringLiteral("light"));
    EXPECT_EQ(nameOf(window->activeFocusItem()), QStringLiteral("Light")) << where(window).toStdString();
    homeWindow()->close();
    settle();

    // The evening's feelings.
    ASSERT_NO_FATAL_FAILURE(showEvening());
    QQuickWindow* card = side().panel();
    ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("feeling-heavy"); }));
    press(card, Qt::Key_Right);
    EXPECT_EQ(delegate->state().today().feeling, QStringLiteral("okay"));
    EXPECT_EQ(card->activeFocusItem() ? card->activeFocusItem()->objectName() : QString(), QStringLiteral("feeling-okay"))
        << where(card).toStdString();
}

namespace {

// Why the ring of the control with the keyboard is not whole, or empty when it is: it
// shows, no area that clips cuts it, and it runs round every button the control holds.
QString ringFault(QQuickItem* focused)
{
    if (!focused)
        return QStringLiteral("no control has the keyboard");
    // A field shows the keyboard in its frame and its caret.
    if (focused->flags() & QQuickItem::ItemAcceptsInputMethod)
        return {};
    // A control's ring is its own item (the design system's, or a switch's round one),
    // or one beside it that runs round it (an inline name's).
    const auto isRing = [](QQuickItem* item) {
        return item->isVisible()
            && (QByteArray(item->metaObject()->className()).startsWith("FocusRing")
                || item->objectName() == QLatin1String("focusRing"));
    };
    QQuickItem* ring = nullptr;
    QList<QQuickItem*> todo{focused};
    while (!todo.isEmpty() && !ring) {
        QQuickItem* item = todo.takeFirst();
        if (isRing(item))
            ring = item;
        else if (item == focused || !item->activeFocusOnTab())
            todo.append(item->childItems());
    }
    if (!ring && focused->parentItem())
        for (QQuickItem* beside : focused->parentItem()->childItems())
            if (beside != focused && isRing(beside) && inScene(beside).contains(inScene(focused)))
                ring = beside;
    const QString what = nameOf(focused);
    if (!ring)
        return QStringLiteral("\"%1\" draws no ring").arg(what);
    const QRectF at = inScene(ring);
    for (QQuickItem* up = ring->parentItem(); up; up = up->parentItem())
        if (up->clip() && !inScene(up).adjusted(-0.5, -0.5, 0.5, 0.5).contains(at))
            return QStringLiteral("the ring of \"%1\" is cut by %2 %3").arg(what,
                QString::fromLatin1(up->metaObject()->className()), up->objectName());
    // The ring's line is 2 wide; what it runs round lies inside it.
    const qreal line = 2;
    const QRectF within = at.adjusted(line, line, -line, -line);
    todo = focused->childItems();
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        const QByteArray kind = item->metaObject()->className();
        if ((kind.startsWith("TolmButton") || kind.startsWith("PressStyle")) && !within.contains(inScene(item)))
            return QStringLiteral("the ring of \"%1\" runs over its \"%2\"").arg(what, nameOf(item));
        todo.append(item->childItems());
    }
    return {};
}

} // namespace

// The hero's title, the Rename pencil beside a name and a row of the all-closed block
// each draw their whole focus ring while they have the keyboard.
TEST_F(KeyWalk, EveryFocusedControlDrawsAWholeRing)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    QQuickItem* heroName = homeItem(QStringLiteral("heroName"));
    ASSERT_TRUE(heroName);
    ASSERT_TRUE(tabTo(window, [&](QQuickItem* f) { return f->objectName() == QLatin1String("threadTitle") && inside(f, heroName); }));
    EXPECT_EQ(ringFault(window->activeFocusItem()), QString());
    press(window, Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("renamePencil")) << where(window).toStdString();
    EXPECT_EQ(ringFault(window->activeFocusItem()), QString());

    // Every thread closed.
    homeWindow()->close();
    settle();
    for (const WorkThread& w : delegate->threads().threads())
        if (w.status == QLatin1String("open"))
            delegate->threads().editThread(w.id, [&](WorkThread& c) {
                c.status = QStringLiteral("closed");
                c.closedAt = t.clock.now().addSecs(-60);
            });
    delegate->threads().save();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return f->objectName().startsWith(QLatin1String("closedRow:")); }));
    // Its "Reopen" shows with the keyboard on the row.
    QQuickItem* row = window->activeFocusItem();
    const QString id = row->objectName().mid(int(strlen("closedRow:")));
    QQuickItem* reopen = nullptr;
    for (QList<QQuickItem*> todo{row}; !todo.isEmpty() && !reopen;) {
        QQuickItem* item = todo.takeFirst();
        if (item->objectName() == QStringLiteral("reopen:") + id)
            reopen = item;
        todo.append(item->childItems());
    }
    ASSERT_TRUE(reopen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopen->opacity() == 1; }, 3000));
    EXPECT_EQ(ringFault(row), QString());
}

namespace {

// The walk in parts, each a test of its own (and a ctest entry of its own, so that a
// parallel run spreads them): the Home tab, the other Home tabs, the evening card, the
// other cards, the setup's pages and their other states, the evening card's other times
// and forms, the Home tab with its blocks.
enum class WalkPart {
    homeTab,
    otherTabs,
    eveningCard,
    otherCards,
    setupPages,
    setupStates,
    eveningTimes,
    eveningStates,
    homeStates,
    homeBlocks,
    eveningScrolls,
};

// A view the walk goes through: how it comes, the window that holds it, whether it shows.
struct WalkedView {
    WalkPart part;
    const char* name;
    std::function<void(KeyWalk&)> show;
    std::function<QQuickWindow*(KeyWalk&)> window;
    // The Home tab it is, or empty for a card: a press that chose another tab is undone by
    // showing the tab again before the next stop.
    QString tab;
    // Each stop pressed with Space then Return, with Return then Return, and held down; a
    // state one action away from a view's start is walked without Space.
    bool space = true;
    // The setup page it is (its step), or -1: like a tab, a press that went to another
    // page is undone by showing the page again before the next stop.
    qint64 setupStep = -1;
    // Whether the setup page is still in the state walked (the skip question still asked,
    // the account at its stage); none: its step says.
    std::function<bool(KeyWalk&)> inState = {};
};

// Controls whose press leaves the program or asks in a window of the desktop's own (a
// file to save to, a question that waits for its answer): the walk does not press them.
bool leavesTheProgram(const QString& name)
{
    for (const char* word : {"Delete everything", "Delete\u2026", "Export", "Quit", "Share", "Forget the last"})
        if (name.startsWith(QString::fromUtf8(word)))
            return true;
    return false;
}

// The Tab stops of the window, in Tab order, that show and answer.
QList<QQuickItem*> stopsOf(QQuickWindow* window)
{
    QList<QQuickItem*> out;
    if (!window)
        return out;
    QQuickItem* start = window->contentItem();
    QQuickItem* at = start;
    for (int i = 0; i < 1000; ++i) {
        at = at->nextItemInFocusChain(true);
        if (!at || at == start || out.contains(at))
            break;
        if (at->isVisible() && at->isEnabled() && at->activeFocusOnTab())
            out.append(at);
    }
    return out;
}

} // namespace

// Every card and every Home tab, stop by stop: pressed with Space or with Return, then
// Return again. The keyboard must land on a named control that shows inside the window
// each time, and the second press must keep to the thing the first one acted on. Return
// held down on each stop changes the stores as one Return did there.
struct KeyWalkRound : KeyWalk {
    void walk(WalkPart part);
};

void KeyWalkRound::walk(WalkPart part)
{
    start();
    world();
    const bool log = qEnvironmentVariableIsSet("VESK_WALK_LOG");
    const auto home = [](HomeTab tab) {
        return [tab](KeyWalk& w) { ASSERT_NO_FATAL_FAILURE(w.showHome(tab)); };
    };
    const auto homeWindow = [](KeyWalk& w) -> QQuickWindow* {
        return w.homeWindow() && w.homeWindow()->isVisible() ? w.homeWindow() : nullptr;
    };
    const auto sideWindow = [](KeyWalk& w) -> QQuickWindow* {
        return w.side().isShowing() ? w.side().panel() : nullptr;
    };
    const auto resumeWindow = [](KeyWalk& w) -> QQuickWindow* {
        return w.resume().isShowing() ? w.resume().panel() : nullptr;
    };
    const auto card = [](std::function<void(KeyWalk&)> show, bool sidePanel) {
        return [show, sidePanel](KeyWalk& w) {
            w.delegate->closeAll();
            w.settle();
            show(w);
            w.settle();
            CardPanel& panel = sidePanel ? w.side() : w.resume();
            ASSERT_TRUE(panel.isShowing());
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel.panel()));
            w.settle();
        };
    };
    using P = WalkPart;
    const WalkedView all[] = {
        {P::homeTab, "the Home tab", home(HomeTab::home), homeWindow, QStringLiteral("home")},
        {P::otherTabs, "the Reflect tab", home(HomeTab::reflect), homeWindow, QStringLiteral("reflect")},
        {P::otherTabs, "the Sees tab", home(HomeTab::sees), homeWindow, QStringLiteral("sees")},
        {P::otherTabs, "the Privacy tab", home(HomeTab::privacy), homeWindow, QStringLiteral("privacy")},
        {P::otherTabs, "the Settings tab", home(HomeTab::settings), homeWindow, QStringLiteral("settings")},
        {P::otherCards, "the resume card", card([](KeyWalk& w) { w.delegate->showResume(); }, false), resumeWindow, {}},
        {P::otherCards, "the morning card", card([](KeyWalk& w) { w.delegate->showMorning(); }, true), sideWindow, {}},
        {P::otherCards, "the welcome-back card", card([](KeyWalk& w) { w.delegate->showWelcomeBack(25, true); }, true),
            sideWindow, {}},
        {P::eveningCard, "the evening card", card([](KeyWalk& w) { w.delegate->showEvening(false); }, true), sideWindow, {}},
        {P::otherCards, "the quick note", card([](KeyWalk& w) { w.delegate->showNote(); }, false), resumeWindow, {}},
        // A state one action away that the blocks bring in: a thread that reopened by
        // itself above the which-thread question (on Home, one of the Home states below).
        {P::otherCards, "the resume card with a reopen and a question block",
            card([](KeyWalk& w) { w.blocks(); w.delegate->showResume(); }, false), resumeWindow, {}, false},
    };
    // The setup window on one of its pages, with the keyboard; a new setup view each time
    // (a test copy's setup starts on the step it is told).
    const auto setupWindow = [](KeyWalk& w) -> QQuickWindow* {
        QQuickWindow* window = w.delegate->setupWindow().window();
        return window && window->isVisible() ? window : nullptr;
    };
    const auto setupPage = [](qint64 step) {
        return [step](KeyWalk& w) { ASSERT_NO_FATAL_FAILURE(w.showSetupPage(step)); };
    };
    const auto setup = [&](const char* name, qint64 step) {
        WalkedView v{P::setupPages, name, setupPage(step), setupWindow, {}};
        v.setupStep = step;
        return v;
    };
    const WalkedView setupPages[] = {
        setup("the setup's welcome page", 0),
        setup("the setup's seeing page", 1),
        setup("the setup's account page", 2),
        setup("the setup's workday page", 3),
        setup("the setup's apps page", 4),
        setup("the setup's describe page", 6),
    };
    // The evening card at the times and on the days that change it, each shown anew from
    // its own state (the workdays, the clock; before "Before you go" it is the evening
    // card's own part): at 17:10, at 18:05, on the week's last workday, and left open past
    // 04:00. `scrolls` shows it on a low screen after "2 more today", its middle scrolling;
    // that card has the most stops and is a part of its own.
    const QList<ScreenArea> tall = screens.list;
    const QList<ScreenArea> low{{QRectF(0, 0, 1280, 640), QRectF(0, 30, 1280, 610)}};
    const auto eveningAt = [=](int hour, int minute, bool lastWorkday, bool scrolls, bool pastFour) {
        return card([=](KeyWalk& w) {
            w.screens.list = scrolls ? low : tall;
            w.delegate->state().editPrefs([&](Preferences& p) {
                p.workdays = lastWorkday ? QList<int>{2} : QList<int>{2, 3, 4, 5, 6};
            });
            w.t.clock.set(test::local(2026, 12, 14, hour, minute));
            w.settle();
            // A day closed in the view before (a held "See you tomorrow") is open again:
            // each view starts from the day's card, not its done state.
            w.delegate->state().editToday([](Day& d) { d.closedAt.reset(); });
            QStringList days = w.delegate->state().closedDays();
            days.removeAll(QStringLiteral("2026-12-14"));
            w.delegate->state().setClosedDays(days);
            w.delegate->state().save();
            w.settle();
            w.delegate->showEvening(false);
            w.settle();
            if (pastFour) {
                w.t.clock.set(test::local(2026, 12, 15, 4, 30));
                ASSERT_NO_FATAL_FAILURE(w.dayTurned());
            }
            if (scrolls && w.side().isShowing()) {
                QQuickWindow* panel = w.side().panel();
                ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
                // Once the day's rows are all shown (a view before opened them) there is no
                // "more" left to press.
                QQuickItem* more = nullptr;
                for (QQuickItem* stop : stopsOf(panel))
                    if (!more && nameOf(stop).contains(QLatin1String(" more today")))
                        more = stop;
                if (more) {
                    more->forceActiveFocus(Qt::TabFocusReason);
                    w.settle();
                    w.press(panel, Qt::Key_Return);
                }
                // The rows it brought fade and open in: they are met once they show whole.
                (void)QTest::qWaitFor([&] {
                    for (const QQuickItem* stop : stopsOf(panel))
                        for (const QQuickItem* up = stop; up; up = up->parentItem())
                            if (up->opacity() < 1 || (up->clip() && !inScene(up).adjusted(-6, -6, 6, 6).contains(inScene(stop))))
                                return false;
                    return true;
                }, 3000);
            }
        }, true);
    };
    // The Home tab with the all-closed block (every thread closed).
    const auto homeWith = [](std::function<void(KeyWalk&)> state) {
        return [state](KeyWalk& w) {
            w.delegate->closeAll();
            w.settle();
            state(w);
            w.settle();
            ASSERT_NO_FATAL_FAILURE(w.showHome(HomeTab::home));
        };
    };
    const auto allClosed = [](KeyWalk& w) {
        w.delegate->brain().setQuestion(std::nullopt);
        w.delegate->threads().edit([&](QList<WorkThread>& list) {
            for (WorkThread& thread : list)
                if (thread.status == QLatin1String("open")) {
                    thread.status = QStringLiteral("closed");
                    thread.closedAt = w.t.clock.now().addDays(-1);
                }
        });
        w.delegate->threads().save();
    };
    // Two threads last touched on Thursday, two workdays before this Monday: they rest
    // under their fold. Each showing puts them back as they were (a press before may have
    // removed, closed or picked one up).
    const auto resting = [](KeyWalk& w) {
        QList<WorkThread> made;
        for (const auto& [id, title] : {std::pair{"book-club", "Book club"}, std::pair{"old-notes", "Old notes"}}) {
            WorkThread r = w.thread(QString::fromLatin1(id), QString::fromLatin1(title), 60 * 24 * 4);
            r.startedByTolm = r.lastTouched;
            made.append(r);
        }
        w.delegate->threads().edit([&](QList<WorkThread>& list) {
            list.removeIf([&](const WorkThread& old) { return old.id == made[0].id || old.id == made[1].id; });
            list.append(made);
        });
        w.delegate->threads().save();
    };
    const WalkedView states[] = {
        {P::eveningTimes, "the evening card at 17:10", eveningAt(17, 10, false, false, false), sideWindow, {}, false},
        {P::eveningTimes, "the evening card at 18:05", eveningAt(18, 5, false, false, false), sideWindow, {}, false},
        {P::eveningStates, "the evening card on the week's last workday", eveningAt(18, 5, true, false, false), sideWindow,
            {}, false},
        {P::eveningScrolls, "the evening card whose middle scrolls", eveningAt(18, 5, false, true, false), sideWindow, {},
            false},
        {P::eveningStates, "the evening card left open past 04:00", eveningAt(18, 5, false, false, true), sideWindow, {},
            false},
        {P::homeStates, "the Home tab with the all-closed block", homeWith(allClosed), homeWindow, QStringLiteral("home"),
            false},
        {P::homeStates, "the Home tab with resting threads", homeWith(resting), homeWindow, QStringLiteral("home"), false},
        {P::homeBlocks, "the Home tab with a reopen and a question block", homeWith([](KeyWalk& w) { w.blocks(); }),
            homeWindow, QStringLiteral("home"), false},
        {P::homeBlocks, "the resume card with every thread closed", card([=](KeyWalk& w) {
            allClosed(w);
            w.settle();
            w.delegate->showResume();
        }, false), resumeWindow, {}, false},
    };
    // The setup's pages in the states the pages above do not show, each set up anew: the
    // seeing page before the session's switch is on; the account step over the stand-in
    // of the backend, signed out (the e-mail field), with a code sent (the code field)
    // and signed in (the name); and the skip question, which the last page's "Skip for
    // now" asks by key when there is no open thread.
    using Kind = AccountStore::Stage::Kind;
    const auto setupIn = [&](const char* name, qint64 step, std::function<void(KeyWalk&)> prepare,
                             std::function<bool(KeyWalk&)> inState, std::function<void(KeyWalk&)> then = {}) {
        WalkedView v{P::setupStates, name,
            [step, prepare, then](KeyWalk& w) {
                // The switch is on unless the view turns it off.
                w.tree.trusted = true;
                prepare(w);
                ASSERT_NO_FATAL_FAILURE(w.showSetupPage(step));
                if (then) {
                    ASSERT_NO_FATAL_FAILURE(then(w));
                }
            },
            setupWindow, {}};
        v.setupStep = step;
        v.inState = std::move(inState);
        return v;
    };
    const auto atStage = [](Kind stage, const char* page) {
        return std::pair{[stage](KeyWalk& w) { ASSERT_NO_FATAL_FAILURE(w.accountAt(stage)); },
            [stage, page](KeyWalk& w) {
                return AccountStore::shared() && AccountStore::shared()->stage().kind == stage
                    && w.setupModel()->pageName() == QLatin1String(page);
            }};
    };
    const auto signedOut = atStage(Kind::signedOut, "signIn");
    const auto codeSent = atStage(Kind::codeSent, "signIn");
    const auto signedIn = atStage(Kind::signedIn, "youreIn");
    const WalkedView setupStates[] = {
        setupIn("the setup's seeing page before the switch is on", 1, [](KeyWalk& w) { w.tree.trusted = false; },
            [](KeyWalk& w) { return !w.setupModel()->accessibility(); }),
        setupIn("the setup's sign-in page", 2, signedOut.first, signedOut.second),
        setupIn("the setup's sign-in page with a code sent", 2, codeSent.first, codeSent.second),
        setupIn("the setup's you're-in page", 2, signedIn.first, signedIn.second),
        // Last: it closes every open thread.
        setupIn("the setup's skip question", 6, [&](KeyWalk& w) { allClosed(w); w.settle(); },
            [](KeyWalk& w) { return w.setupModel()->askingSkip(); },
            [](KeyWalk& w) {
                QQuickWindow* window = w.delegate->setupWindow().window();
                ASSERT_TRUE(w.tabToNamed(window, QStringLiteral("Skip for now")));
                w.press(window, Qt::Key_Return);
                ASSERT_TRUE(w.setupModel()->askingSkip());
                // The question fades in: its answers are met once they show whole.
                stopsShowWhole(window);
            }),
    };
    std::vector<const WalkedView*> views;
    for (const WalkedView& view : setupStates)
        if (view.part == part)
            views.push_back(&view);
    for (const WalkedView& view : states)
        if (view.part == part)
            views.push_back(&view);
    for (const WalkedView& view : setupPages)
        if (view.part == part)
            views.push_back(&view);
    for (const WalkedView& view : all)
        if (view.part == part)
            views.push_back(&view);
    ASSERT_FALSE(views.empty());
    // What a single Return did on each stop, by view and stop: a held Return there may
    // change no more, and act (pick up, open) no more often.
    std::map<std::string, std::pair<std::set<std::string>, qsizetype>> oneReturn;
    for (const WalkedView* walked : views) {
        const WalkedView& view = *walked;
        // The view's window as the walk needs it: showing its tab and with the keyboard. A
        // press that brought another window (a place picked up) took the keyboard from
        // this one: it comes back as the user brings it back.
        const auto onItsTab = [&](const WalkedView& v) {
            if (v.setupStep >= 0)
                return setupModel() && setupModel()->step() == v.setupStep && (!v.inState || v.inState(*this));
            return v.tab.isEmpty() || !delegate->home().root()
                || delegate->home().root()->property("tab").toString() == v.tab;
        };
        const auto showing = [&](const WalkedView& v) -> QQuickWindow* {
            QQuickWindow* window = v.window(*this);
            if (window && !onItsTab(v))
                window = nullptr;
            if (window && QGuiApplication::focusWindow() != window)
                window = nullptr;
            if (!window) {
                v.show(*this);
                if (HasFatalFailure())
                    return nullptr;
                window = v.window(*this);
            }
            return window;
        };
        // The stops whose Return brought new stops in, with the names of those.
        struct Opened {
            int index;
            QString name;
            QStringList brought;
        };
        std::vector<Opened> opened;
        QSet<QString> walkedAgain;
        for (const Qt::Key first : {Qt::Key_Space, Qt::Key_Return, Qt::Key_unknown}) {
            const bool held = first == Qt::Key_unknown;
            if (first == Qt::Key_Space && !view.space)
                continue;
            const std::string firstName = first == Qt::Key_Space ? "Space" : held ? "held Return" : "Return";
            if (homeWindow(*this))
                homeWindow(*this)->close();
            ASSERT_NO_FATAL_FAILURE(view.show(*this)) << view.name;
            for (int index = 0; index < 300; ++index) {
                QQuickWindow* window = showing(view);
                ASSERT_TRUE(window) << view.name;
                const QList<QQuickItem*> stops = stopsOf(window);
                if (index >= stops.size())
                    break;
                QPointer<QQuickItem> stop = stops.at(index);
                const QString name = nameOf(stop);
                const std::string what = std::string(view.name) + ", stop " + std::to_string(index) + " \""
                    + name.toStdString() + "\", " + firstName + (held ? "" : " then Return");
                const std::string stopKey = std::string(view.name) + "|" + std::to_string(index) + "|" + name.toStdString();
                if (leavesTheProgram(name))
                    continue;
                stop->forceActiveFocus(Qt::TabFocusReason);
                settle();
                // A page shown anew for this stop may still be coming or going (a panel
                // fading out, a field that takes the keyboard as its page comes): the stop
                // is met once the page stands still, as a user meets it.
                if (stop && window->activeFocusItem() != stop) {
                    stopsShowWhole(window);
                    (void)QTest::qWaitFor([&] {
                        for (const QQuickItem* up = window->activeFocusItem(); up; up = up->parentItem())
                            if (up->opacity() < 1)
                                return false;
                        return true;
                    }, 3000);
                    if (stop) {
                        stop->forceActiveFocus(Qt::TabFocusReason);
                        settle();
                    }
                }
                if (!stop)
                    continue;
                EXPECT_TRUE(test::keyboardOnNamedControl(window)) << what << ": a stop a user meets";
                // A block still opening (a fold's rows growing in) clips the ring for
                // its motion's moment: the ring must be whole once the motion is over.
                (void)QTest::qWaitFor([&] { return ringFault(window->activeFocusItem()).isEmpty(); }, 2000);
                EXPECT_EQ(ringFault(window->activeFocusItem()), QString()) << what;

                if (log)
                    std::fprintf(stderr, "pressing: %s\n", what.c_str());
                // What a user could meet before the press, by name (read anew: focusing
                // the stop may have rebuilt rows, as a card past 04:00 does).
                QStringList shownBefore;
                for (QQuickItem* item : stopsOf(window))
                    shownBefore << nameOf(item);
                const Snapshot before = snapshot();
                if (held) {
                    // Held down: the stores change as one Return changed them on this stop.
                    const qsizetype actedBefore = m_actions.size();
                    // The setup's pages the hold went through: at most one on.
                    QList<qint64> steps;
                    QMetaObject::Connection pages;
                    if (SetupView* model = view.setupStep >= 0 ? setupModel() : nullptr) {
                        steps << model->step();
                        pages = QObject::connect(model, &SetupView::changed, model, [&steps, model] {
                            if (steps.last() != model->step())
                                steps.append(model->step());
                        });
                    }
                    hold(window, Qt::Key_Return, nullptr, 6);
                    QObject::disconnect(pages);
                    EXPECT_LE(steps.size(), 2) << what << ": the hold went through " << steps.size() - 1 << " pages";
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        QTest::keyClick(menu, Qt::Key_Escape);
                        settle();
                        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 3000)) << what;
                        window->requestActivate();
                        (void)QTest::qWaitForWindowActive(window);
                    }
                    const std::set<std::string> things = changed(before, snapshot());
                    const qsizetype acted = m_actions.size() - actedBefore;
                    if (const auto once = oneReturn.find(stopKey); once != oneReturn.end()) {
                        // The walk's states drift between its rounds (a thread closed by a
                        // hold stays closed; a block is about a thread of its own each
                        // time), so which thread a press touches may differ: what kind of
                        // thing it changes (a day, a rule, a site, a feeling, a setting)
                        // may not, nor how often it acts.
                        const auto kind = [](const std::string& thing) { return thing.substr(0, thing.find(':')); };
                        std::set<std::string> kinds;
                        for (const std::string& thing : once->second.first)
                            kinds.insert(kind(thing));
                        std::set<std::string> more;
                        for (const std::string& thing : things)
                            if (kind(thing) != "thread" && !kinds.count(kind(thing)))
                                more.insert(thing);
                        EXPECT_TRUE(more.empty()) << what << ": one Return changed " << list(once->second.first)
                                                  << ", the held one " << list(more) << " too";
                        EXPECT_LE(acted, once->second.second) << what << ": it acted more often than one Return";
                    }
                    if (view.window(*this) == window && window->isVisible()) {
                        if (QQuickWindow* w = view.window(*this); w && QGuiApplication::focusWindow() == w) {
                            QTest::keyClick(w, Qt::Key_Escape);
                            settle(2);
                        }
                    }
                    continue;
                }
                const qsizetype actedBefore = m_actions.size();
                press(window, first);
                if (first == Qt::Key_Return)
                    oneReturn[stopKey] = {changed(before, snapshot()), m_actions.size() - actedBefore};
                QString landed;
                const auto afterPress = [&](const char* which) -> bool {
                    // A menu the control opened: Escape puts it away and gives the keyboard
                    // back to the control.
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        QTest::keyClick(menu, Qt::Key_Escape);
                        settle();
                        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 3000));
                        window->requestActivate();
                        (void)QTest::qWaitForWindowActive(window);
                        EXPECT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == stop.data(); }, 3000))
                            << what << ": Escape in its menu left the keyboard on " << where(window).toStdString();
                        return false;
                    }
                    // The view went (a card closes as it picks a thread up) or another
                    // window took the keyboard (a card the press brought): nothing more to press.
                    if (view.window(*this) != window || !window->isVisible())
                        return false;
                    // A card the press brought over the Home window ("Before you go") is
                    // put away, with or without the keyboard, before the walk goes on.
                    const bool cardCame = !view.tab.isEmpty() && (side().isShowing() || resume().isShowing());
                    if (cardCame || (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() != window)) {
                        delegate->closeAll();
                        settle();
                        return false;
                    }
                    EXPECT_TRUE(test::keyboardOnNamedControl(window)) << what << ", after " << which;
                    return true;
                };
                if (!afterPress(firstName.c_str()))
                    continue;
                landed = where(window);
                const bool revealed = !shownBefore.contains(nameOf(window->activeFocusItem()));
                if (first == Qt::Key_Return && onItsTab(view)) {
                    // What the press brought in (a field, a chooser, an "Undo", rows, a
                    // block) is walked once more from this state, after the round; once
                    // for each kind of press (the "Undo" that every "Close" brings is the
                    // same control). A press that went to another tab went to a view of
                    // its own.
                    const QString kind = name.section(QLatin1Char(' '), 0, 0);
                    QStringList brought;
                    for (QQuickItem* item : stopsOf(window))
                        if (const QString n = nameOf(item); !n.isEmpty() && !shownBefore.contains(n)
                            && !brought.contains(n) && !leavesTheProgram(n) && !walkedAgain.contains(kind + n)) {
                            brought << n;
                            walkedAgain.insert(kind + n);
                        }
                    if (!brought.isEmpty())
                        opened.push_back({index, name, brought});
                }
                const Snapshot between = snapshot();
                const qint64 stepBetween = view.setupStep >= 0 && setupModel() ? setupModel()->step() : -1;
                press(window, Qt::Key_Return);
                const bool stillThere = afterPress("Return");
                const Snapshot after = snapshot();
                if (log)
                    std::fprintf(stderr, "%s: %s -> %s\n", what.c_str(), list(changed(before, between)).c_str(),
                        landed.toUtf8().constData());
                if (stillThere && stepBetween >= 0 && setupModel() && setupModel()->step() > stepBetween) {
                    // A second Return on a control that takes none (a switch after Space)
                    // is the page's own Return, which goes on as the page's button does:
                    // the page it opened takes the keyboard on its heading, or the last
                    // page, which has none, in its field, where Return does not go on.
                    // (Back pressed again goes back again: the same control acting once
                    // more.)
                    EXPECT_TRUE(landsOn(window, [](QQuickItem* f) {
                        return KeyboardKeeper::isHeading(f) || (f->flags() & QQuickItem::ItemAcceptsInputMethod);
                    })) << what << ": the page's own Return went on";
                } else {
                    secondPressKeepsToTheSameThing(
                        before, between, after, what + " (it landed on " + landed.toStdString() + ")", revealed);
                }
                if (!stillThere)
                    continue;
                // Whatever it opened is put away before the next stop (a field, a list).
                QTest::keyClick(window, Qt::Key_Escape);
                settle(2);
            }
        }

        // One action further: each stop a Return brought in is reached again (the stop
        // that brought it pressed anew) and pressed with Return, then Return again.
        for (const Opened& from : opened) {
            for (const QString& name : from.brought) {
                QQuickWindow* window = showing(view);
                ASSERT_TRUE(window) << view.name;
                // The walk's state drifts (a thread closed stays closed): the stop that
                // brought it is found by its name, and what it brings may differ now.
                QList<QQuickItem*> stops = stopsOf(window);
                QPointer<QQuickItem> opener = from.index < stops.size() && nameOf(stops.at(from.index)) == from.name
                    ? stops.at(from.index)
                    : nullptr;
                for (qsizetype i = 0; !opener && i < stops.size(); ++i)
                    if (nameOf(stops.at(i)) == from.name)
                        opener = stops.at(i);
                if (!opener)
                    continue;
                opener->forceActiveFocus(Qt::TabFocusReason);
                settle();
                press(window, Qt::Key_Return);
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    settle();
                }
                if (view.window(*this) != window || !window->isVisible() || QGuiApplication::focusWindow() != window)
                    continue;
                QStringList shownBefore;
                QPointer<QQuickItem> stop;
                for (QQuickItem* item : stopsOf(window)) {
                    shownBefore << nameOf(item);
                    if (!stop && nameOf(item) == name)
                        stop = item;
                }
                if (!stop)
                    continue;
                const std::string what = std::string(view.name) + ", \"" + from.name.toStdString() + "\" then \""
                    + name.toStdString() + "\", Return then Return";
                if (log)
                    std::fprintf(stderr, "pressing: %s\n", what.c_str());
                // What came in may still be fading in.
                (void)QTest::qWaitFor([&] {
                    for (const QQuickItem* up = stop; up; up = up->parentItem())
                        if (up->opacity() <= 0)
                            return false;
                    return true;
                }, 3000);
                if (!stop)
                    continue;
                stop->forceActiveFocus(Qt::TabFocusReason);
                settle();
                EXPECT_TRUE(test::keyboardOnNamedControl(window)) << what << ": a stop a user meets";
                const Snapshot before = snapshot();
                press(window, Qt::Key_Return);
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    settle();
                    continue;
                }
                const auto stillThere = [&] {
                    if (view.window(*this) != window || !window->isVisible())
                        return false;
                    const bool cardCame = !view.tab.isEmpty() && (side().isShowing() || resume().isShowing());
                    if (cardCame || (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() != window)) {
                        delegate->closeAll();
                        settle();
                        return false;
                    }
                    return true;
                };
                if (!stillThere())
                    continue;
                EXPECT_TRUE(test::keyboardOnNamedControl(window)) << what << ", after Return";
                const QString landed = where(window);
                const bool revealed = !shownBefore.contains(nameOf(window->activeFocusItem()));
                const Snapshot between = snapshot();
                press(window, Qt::Key_Return);
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    settle();
                }
                const bool there = stillThere();
                if (there) {
                    EXPECT_TRUE(test::keyboardOnNamedControl(window)) << what << ", after the second Return";
                }
                if (log)
                    std::fprintf(stderr, "%s: %s -> %s\n", what.c_str(), list(changed(before, between)).c_str(),
                        landed.toUtf8().constData());
                secondPressKeepsToTheSameThing(
                    before, between, snapshot(), what + " (it landed on " + landed.toStdString() + ")", revealed);
                if (there) {
                    QTest::keyClick(window, Qt::Key_Escape);
                    settle(2);
                }
            }
        }
    }
}

TEST_F(KeyWalkRound, EveryStopOfTheHomeTabPressedTwiceKeepsToTheSameThing) { walk(WalkPart::homeTab); }
TEST_F(KeyWalkRound, EveryStopOfTheOtherHomeTabsPressedTwiceKeepsToTheSameThing) { walk(WalkPart::otherTabs); }
TEST_F(KeyWalkRound, EveryStopOfTheEveningCardPressedTwiceKeepsToTheSameThing) { walk(WalkPart::eveningCard); }
TEST_F(KeyWalkRound, EveryStopOfTheOtherCardsPressedTwiceKeepsToTheSameThing) { walk(WalkPart::otherCards); }
TEST_F(KeyWalkRound, EveryStopOfTheSetupPagesPressedTwiceKeepsToTheSameThing) { walk(WalkPart::setupPages); }
TEST_F(KeyWalkRound, EveryStopOfTheSetupStatesPressedTwiceKeepsToTheSameThing) { walk(WalkPart::setupStates); }
TEST_F(KeyWalkRound, EveryStopOfTheLaterEveningCardsPressedTwiceKeepsToTheSameThing) { walk(WalkPart::eveningTimes); }
TEST_F(KeyWalkRound, EveryStopOfTheOtherEveningCardsPressedTwiceKeepsToTheSameThing) { walk(WalkPart::eveningStates); }
TEST_F(KeyWalkRound, EveryStopOfTheBlocksOnHomePressedTwiceKeepsToTheSameThing) { walk(WalkPart::homeStates); }
TEST_F(KeyWalkRound, EveryStopOfTheQuestionAndAllClosedBlocksPressedTwiceKeepsToTheSameThing) { walk(WalkPart::homeBlocks); }
TEST_F(KeyWalkRound, EveryStopOfTheScrollingEveningCardPressedTwiceKeepsToTheSameThing) { walk(WalkPart::eveningScrolls); }

// --- Keys held down ---

// Return held on the Home hero's pick-up, on its button and on its title: the thread is
// picked up once, not once for each of the key's repeats.
TEST_F(KeyWalk, HeldReturnOnTheHomeHerosPickUpActsOnce)
{
    start();
    world();
    int tried = 0;
    for (const char* which : {"pickUpButton", "threadTitle"}) {
        ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
        QQuickWindow* window = homeWindow();
        QQuickItem* hero = homeItem(QStringLiteral("pickUpHero"));
        ASSERT_TRUE(hero);
        QQuickItem* control = nullptr;
        for (QQuickItem* stop : stopsOf(window))
            if (stop->objectName() == QLatin1String(which) && inside(stop, hero))
                control = stop;
        // The button shows only while the hero has no recent tabs.
        if (!control)
            continue;
        ++tried;
        control->forceActiveFocus(Qt::TabFocusReason);
        settle();
        const qsizetype before = pickUps();
        hold(window, Qt::Key_Return);
        EXPECT_EQ(pickUps(), before + 1) << which;
    }
    EXPECT_GT(tried, 0) << "the hero shows no pick-up";
}

// Return held on the evening card's controls: each acts once (a feeling chosen, a thread
// closed, a list opened), and the repeats the control does not take never fall through
// to the card's own Return, which closes the day.
TEST_F(KeyWalk, HeldReturnOnTheEveningCardNeverClosesTheDay)
{
    start();
    world();
    const struct {
        const char* name;
        std::function<bool(QQuickItem*)> stop;
    } stops[] = {
        {"a feeling", [](QQuickItem* f) { return f->objectName() == QLatin1String("feeling-heavy"); }},
        {"Pick another", [](QQuickItem* f) { return nameOf(f) == QLatin1String("Pick another"); }},
        {"a thread's Close", [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Close Quarterly plan")); }},
    };
    for (const auto& c : stops) {
        ASSERT_NO_FATAL_FAILURE(showEvening()) << c.name;
        QQuickWindow* card = side().panel();
        ASSERT_TRUE(tabTo(card, c.stop)) << c.name;
        const qsizetype before = pickUps();
        hold(card, Qt::Key_Return);
        EXPECT_FALSE(delegate->state().today().closedAt.has_value()) << c.name << ": the day was closed";
        EXPECT_TRUE(delegate->state().closedDays().isEmpty()) << c.name;
        EXPECT_EQ(pickUps(), before) << c.name << ": a thread was picked up";
        delegate->closeAll();
        settle();
    }
    EXPECT_EQ(delegate->state().today().feeling.value_or(QString()), QStringLiteral("heavy"));
    EXPECT_EQ(delegate->threads().threadWithID(QStringLiteral("quarterly-plan"))->status, QStringLiteral("closed"))
        << "closed, then reopened by a repeat";
}

// Return held on the setup's button that goes on: one page on, not two or three.
TEST_F(KeyWalk, HeldReturnInTheSetupGoesOnePage)
{
    start(false);
    QQuickWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(showSetupWindow(window));
    auto* model = qobject_cast<SetupView*>(delegate->setupWindow().root()->property("model").value<QObject*>());
    ASSERT_TRUE(model);
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return f->objectName() == QLatin1String("primaryButton"); }));
    // Each page the hold went through.
    QList<qint64> steps{model->step()};
    QObject::connect(model, &SetupView::changed, window, [&] {
        if (steps.last() != model->step())
            steps.append(model->step());
    });
    hold(window, Qt::Key_Return);
    EXPECT_EQ(steps.size(), 2) << "the hold went through " << steps.size() - 1 << " pages";
}

// Return on a setup page's control that takes no Return (a switch, a time picker) is
// the page's own Return: it goes on, and the keyboard lands on the new page's heading,
// not on Back, which the next Return would press.
TEST_F(KeyWalk, ReturnOnASetupControlThatTakesNoReturnLandsOnTheNextPagesHeading)
{
    start(false);
    for (const char* name : {"I usually start", "Open at login"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(showSetupPage(3));
        QQuickWindow* window = delegate->setupWindow().window();
        ASSERT_TRUE(tabToNamed(window, QString::fromUtf8(name)));
        press(window, Qt::Key_Return);
        EXPECT_EQ(setupModel()->step(), 4);
        EXPECT_TRUE(landsOn(window, [](QQuickItem* f) { return KeyboardKeeper::isHeading(f); }));
        press(window, Qt::Key_Return);
        EXPECT_EQ(setupModel()->step(), 4) << "a second Return went " << (setupModel()->step() < 4 ? "back" : "on");
    }
}

// A card that closes at the first Return (its thread picked up) passes none of the key's
// repeats on: the Home window, which has the keyboard again, picks nothing up.
// "Set up Vesk" by key while the session's accessibility is off: the page that comes
// waits for the switch and has no button that goes on. The keyboard lands on its heading,
// never on "Turn on accessibility", which a second Return would press.
TEST_F(KeyWalk, SetUpByKeyBeforeTheSwitchIsOnLandsOnTheSeeingPagesHeading)
{
    start();
    tree.trusted = false;
    ASSERT_NO_FATAL_FAILURE(showSetupPage(0));
    QQuickWindow* window = delegate->setupWindow().window();
    ASSERT_TRUE(tabToNamed(window, QStringLiteral("Set up Vesk")));
    press(window, Qt::Key_Return);
    ASSERT_EQ(setupModel()->step(), 1);
    EXPECT_TRUE(landsOn(window, [](QQuickItem* f) { return KeyboardKeeper::isHeading(f); }));
    // And a second Return there asks the session for nothing.
    tree.accessRequested = false;
    press(window, Qt::Key_Return);
    EXPECT_FALSE(tree.accessRequested);
    EXPECT_EQ(setupModel()->step(), 1);
}

TEST_F(KeyWalk, ACardThatClosesAtTheFirstReturnPassesNoRepeatsOn)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f) == QLatin1String("Board deck") && QByteArray(f->metaObject()->className()).startsWith("HomeThreadRow");
    }));
    delegate->showResume();
    settle();
    ASSERT_TRUE(resume().isShowing());
    QQuickWindow* card = resume().panel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    settle();
    // The hero's button, else its title: each picks the hero's thread up and closes the card.
    QQuickItem* pickUp = nullptr;
    for (QQuickItem* stop : stopsOf(card))
        if (!pickUp && (stop->objectName() == QLatin1String("pickUpButton")
                || (stop->objectName() == QLatin1String("threadTitle") && find(resume(), QStringLiteral("heroHead"))
                    && inside(stop, find(resume(), QStringLiteral("heroHead"))))))
            pickUp = stop;
    ASSERT_TRUE(pickUp);
    pickUp->forceActiveFocus(Qt::TabFocusReason);
    settle();
    const qsizetype before = pickUps();
    hold(card, Qt::Key_Return, window);
    EXPECT_FALSE(resume().isShowing());
    EXPECT_EQ(pickUps(), before + 1);
}

// --- Where the keyboard goes after a press, case by case ---

namespace {

bool isHeading(QQuickItem* f) { return KeyboardKeeper::isHeading(f); }

} // namespace

// A thread removed by key, "Not a thread" on a thread Vesk started or "Remove from
// Vesk" in a closed row's menu: the keyboard goes to the "Undo" that brings it back,
// never to the next thread, which a second Return would pick up or reopen.
TEST_F(KeyWalk, RemovingAThreadByKeyHandsTheKeyboardToItsUndo)
{
    start();
    world();
    delegate->threads().editThread(QStringLiteral("fresh-idea"), [&](WorkThread& w) { w.startedByTolm = t.clock.now().addDays(-1); });
    delegate->threads().save();
    settle();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f).startsWith(QLatin1String("Not a thread")) || f->objectName() == QLatin1String("notAThread");
    }, Qt::Key_Tab, 200));
    Snapshot before = snapshot();
    press(window, Qt::Key_Return);
    ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("fresh-idea"))->status, QStringLiteral("dismissed"));
    EXPECT_TRUE(landsOn(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Undo")); }));
    Snapshot between = snapshot();
    press(window, Qt::Key_Return);
    secondPressKeepsToTheSameThing(before, between, snapshot(), "Not a thread, then Return");

    // A closed thread, through its row's menu.
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Remove from Vesk Old flat"); },
        Qt::Key_Tab, 200));
    before = snapshot();
    ASSERT_NO_FATAL_FAILURE(takeFirstMenuChoice(window));
    ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("old-flat"))->status, QStringLiteral("dismissed"));
    EXPECT_TRUE(landsOn(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Undo")); }));
    between = snapshot();
    press(window, Qt::Key_Return);
    secondPressKeepsToTheSameThing(before, between, snapshot(), "Remove from Vesk, then Return");
}

// The last resting thread removed by key from under its fold: the fold goes with it,
// and the keyboard goes to the "Undo" that brings it back, never on to a place of
// another thread, which a second Return would open. Pressed once, then held.
TEST_F(KeyWalk, RemovingTheLastRestingThreadByKeyHandsTheKeyboardToItsUndo)
{
    start();
    world();
    // Last touched on Thursday: two workdays before this Monday, it rests.
    WorkThread book = thread(QStringLiteral("book-club"), QStringLiteral("Book club"), 60 * 24 * 4);
    book.startedByTolm = book.lastTouched;
    add({book});
    settle();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "Return held" : "Return pressed");
        ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
        QQuickWindow* window = homeWindow();
        ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Resting (1)")); },
            Qt::Key_Tab, 200));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
            return nameOf(f).startsWith(QLatin1String("Not a thread")) && nameOf(f).contains(QLatin1String("Book club"));
        }, Qt::Key_Tab, 200));
        const Snapshot before = snapshot();
        if (held)
            hold(window, Qt::Key_Return);
        else
            press(window, Qt::Key_Return);
        ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("book-club"))->status, QStringLiteral("dismissed"));
        EXPECT_TRUE(landsOn(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Undo")); }));
        const QString landed = where(window);
        const Snapshot between = snapshot();
        EXPECT_EQ(changed(before, between), (std::set<std::string>{"thread:book-club"}));
        press(window, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(), "Not a thread Book club, then Return (it landed on "
            + landed.toStdString() + ")");
        // Back as it was, resting and unsettled, for the held round.
        delegate->threads().editThread(QStringLiteral("book-club"), [&](WorkThread& w) {
            w = book;
        });
        delegate->threads().save();
        settle();
    }
}

// The "Undo" of a removal taken by key: the keyboard follows the thread back to what
// stands for it now (its row or closed line, else the hero that shows it, else Today's
// "See all" or heading), never to the hero's title or another thread's control; a second
// Return there changes nothing but that thread.
TEST_F(KeyWalk, UndoingARemovalByKeyFollowsTheThreadBack)
{
    start();
    world();
    delegate->threads().editThread(QStringLiteral("fresh-idea"), [&](WorkThread& w) { w.startedByTolm = t.clock.now().addDays(-1); });
    delegate->threads().save();
    settle();
    bool held = false;
    const auto undoByKey = [&](QQuickWindow* window, const QString& id, const QString& status, const char* what) {
        ASSERT_TRUE(landsOn(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Undo")); })) << what;
        const Snapshot before = snapshot();
        if (held)
            hold(window, Qt::Key_Return);
        else
            press(window, Qt::Key_Return);
        ASSERT_EQ(delegate->threads().threadWithID(id)->status, status) << what;
        EXPECT_TRUE(landsOn(window, standsFor(id))) << what;
        const Snapshot between = snapshot();
        EXPECT_EQ(changed(before, between), (std::set<std::string>{"thread:" + id.toStdString()})) << what;
        press(window, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(), what);
    };

    // An open thread, by "Not a thread".
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    QQuickWindow* window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f).startsWith(QLatin1String("Not a thread")) || f->objectName() == QLatin1String("notAThread");
    }, Qt::Key_Tab, 200));
    press(window, Qt::Key_Return);
    ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("fresh-idea"))->status, QStringLiteral("dismissed"));
    undoByKey(window, QStringLiteral("fresh-idea"), QStringLiteral("open"), "Not a thread Fresh idea, then Undo");

    // A closed thread, through its row's menu: back among the closed ones.
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Remove from Vesk Old flat"); },
        Qt::Key_Tab, 200));
    ASSERT_NO_FATAL_FAILURE(takeFirstMenuChoice(window));
    ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("old-flat"))->status, QStringLiteral("dismissed"));
    undoByKey(window, QStringLiteral("old-flat"), QStringLiteral("closed"), "Remove from Vesk Old flat, then Undo");

    // Fresh idea, back, removed and brought back again with Return held down each time
    // (unsettled again: the Return on its row above picked it up, which settles it).
    held = true;
    delegate->threads().editThread(QStringLiteral("fresh-idea"), [](WorkThread& w) {
        w.settled = false;
        w.adopted = false;
    });
    delegate->threads().save();
    settle();
    ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
    window = homeWindow();
    ASSERT_TRUE(tabTo(window, [](QQuickItem* f) {
        return nameOf(f).startsWith(QLatin1String("Not a thread")) || f->objectName() == QLatin1String("notAThread");
    }, Qt::Key_Tab, 200));
    const Snapshot before = snapshot();
    hold(window, Qt::Key_Return);
    ASSERT_EQ(delegate->threads().threadWithID(QStringLiteral("fresh-idea"))->status, QStringLiteral("dismissed"));
    EXPECT_EQ(changed(before, snapshot()), (std::set<std::string>{"thread:fresh-idea"}));
    undoByKey(window, QStringLiteral("fresh-idea"), QStringLiteral("open"), "Not a thread Fresh idea held, then Undo held");
}

// A close or a removal made in a Home window that went, and its "Undo" taken by key in
// the Home window opened again before the offer ran out: the keyboard follows the thread
// back there too, never to the hero's title, where a second Return picks another thread
// up. Pressed once, then held.
TEST_F(KeyWalk, AnUndoTakenInAHomeWindowOpenedAfterTheChangeFollowsTheThreadBack)
{
    start();
    world();
    const struct {
        const char* what;
        QString control;
        bool menu;
        QString id;
    } changes[] = {
        {"Close Board deck", QStringLiteral("Close Board deck"), false, QStringLiteral("board-deck")},
        {"Remove from Vesk Old flat", QStringLiteral("Remove from Vesk Old flat"), true, QStringLiteral("old-flat")},
    };
    for (const bool held : {false, true})
    for (const auto& c : changes) {
        const std::string what = std::string(c.what) + ", the window closed and opened, then Undo"
            + (held ? " held" : "");
        ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home)) << what;
        QQuickWindow* window = homeWindow();
        ASSERT_TRUE(tabTo(window, [&](QQuickItem* f) { return nameOf(f) == c.control; }, Qt::Key_Tab, 200)) << what;
        // The undo brings the thread back as it was (the round before may have reopened it).
        const QString status = delegate->threads().threadWithID(c.id)->status;
        if (c.menu)
            ASSERT_NO_FATAL_FAILURE(takeFirstMenuChoice(window)) << what;
        else
            press(window, Qt::Key_Return);
        ASSERT_NE(delegate->threads().threadWithID(c.id)->status, status) << what;
        window->close();
        settle();
        ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home)) << what;
        window = homeWindow();
        ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return nameOf(f).startsWith(QLatin1String("Undo")); },
            Qt::Key_Tab, 200)) << what;
        const Snapshot before = snapshot();
        if (held)
            hold(window, Qt::Key_Return);
        else
            press(window, Qt::Key_Return);
        ASSERT_EQ(delegate->threads().threadWithID(c.id)->status, status) << what;
        EXPECT_TRUE(landsOn(window, standsFor(c.id))) << what;
        const QString landed = where(window);
        const Snapshot between = snapshot();
        EXPECT_EQ(changed(before, between), (std::set<std::string>{"thread:" + c.id.toStdString()})) << what;
        press(window, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(), what + " (it landed on " + landed.toStdString() + ")");
    }
}

// The question block answered by key ("Skip for today", "Not work") and a reopen block
// answered ("Close it again", "OK"), on the resume card and on Home: the block goes and
// the keyboard rests on a line or heading, so a second Return picks no thread up, files
// the place nowhere and leaves the card where it is.
TEST_F(KeyWalk, AnsweringAQuestionOrReopenBlockByKeyActsOnNothingElse)
{
    start();
    world();
    const struct {
        const char* name;
        bool reopen;
        std::function<bool(QQuickItem*)> control;
    } answers[] = {
        {"Skip for today", false, [](QQuickItem* f) { return f->objectName() == QLatin1String("skipButton"); }},
        {"Not work", false, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Not work"); }},
        {"Close it again", true, [](QQuickItem* f) { return f->objectName() == QLatin1String("closeAgainButton"); }},
        {"OK", true, [](QQuickItem* f) { return f->objectName() == QLatin1String("okButton"); }},
    };
    // A thread reopens by itself once a day: each reopen block is about a thread of its own.
    int reopens = 0;
    for (const bool held : {false, true})
    for (const bool onHome : {false, true}) {
        for (const auto& a : answers) {
            const std::string what = std::string(a.name) + (onHome ? " on Home" : " on the resume card")
                + (held ? ", Return held" : "");
            delegate->closeAll();
            if (homeWindow())
                homeWindow()->close();
            settle();
            delegate->brain().setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), kEditor, t.clock.now()));
            if (a.reopen) {
                const QString id = QStringLiteral("reopens-%1").arg(++reopens);
                closedThread(id, QStringLiteral("Closed thread %1").arg(reopens), 1);
                delegate->brain().noteReopened(id);
            }
            settle();
            QQuickWindow* window = nullptr;
            if (onHome) {
                ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home)) << what;
                window = homeWindow();
            } else {
                delegate->showResume();
                settle();
                ASSERT_TRUE(resume().isShowing()) << what;
                window = resume().panel();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << what;
                settle();
            }
            ASSERT_TRUE(tabTo(window, a.control, Qt::Key_Tab, 200)) << what;
            const Snapshot before = snapshot();
            if (held)
                hold(window, Qt::Key_Return);
            else
                press(window, Qt::Key_Return);
            if (!window->isVisible() || QGuiApplication::focusWindow() != window) {
                ADD_FAILURE() << what << ": the press closed the view";
                continue;
            }
            const QString landed = where(window);
            const Snapshot between = snapshot();
            press(window, Qt::Key_Return);
            secondPressKeepsToTheSameThing(before, between, snapshot(), what + " (it landed on " + landed.toStdString() + ")");
            if (!onHome) {
                EXPECT_TRUE(resume().isShowing()) << what << ": a second Return (on " << landed.toStdString()
                                                  << ") closed the card";
            }
        }
    }
}

// "Before you go" pressed by key in the evening: the card opens with the keyboard on its
// title, where a second Return does not close the day; "See you tomorrow" by key rests on
// the done state's title and "Back to my day" on the card's, so a doubled Return neither
// closes the day nor opens it again.
TEST_F(KeyWalk, TheEveningCardOpenedOrTurnedByKeyRestsOnItsTitle)
{
    start();
    world();
    t.clock.set(test::local(2026, 12, 14, 17, 10));
    settle();
    // Each press made once, then with Return held down (its repeats go to the window that
    // has the keyboard by then: the card, once it opened).
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "Return held" : "Return pressed");
        const auto act = [&](QQuickWindow* window) {
            if (held)
                hold(window, Qt::Key_Return);
            else
                QTest::keyClick(window, Qt::Key_Return);
            settle();
        };
        delegate->closeAll();
        settle();
        ASSERT_NO_FATAL_FAILURE(showHome(HomeTab::home));
        QQuickWindow* window = homeWindow();
        ASSERT_TRUE(tabTo(window, [](QQuickItem* f) { return nameOf(f) == QLatin1String("Before you go"); }, Qt::Key_Tab, 200));
        act(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return side().isShowing() && side().tag == QLatin1String("evening"); }, 3000));
        QQuickWindow* card = side().panel();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card));
        EXPECT_FALSE(delegate->state().today().closedAt.has_value()) << "opening the card closed the day";
        EXPECT_TRUE(landsOn(card, isHeading));
        press(card, Qt::Key_Return);
        EXPECT_FALSE(delegate->state().today().closedAt.has_value()) << "a second Return closed the day";

        // "See you tomorrow", then Return.
        ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("closeDayButton"); }));
        act(card);
        ASSERT_TRUE(delegate->state().today().closedAt.has_value());
        EXPECT_TRUE(landsOn(card, isHeading));
        press(card, Qt::Key_Return);
        EXPECT_TRUE(delegate->state().today().closedAt.has_value()) << "a second Return opened the day again";

        // "Back to my day", then Return.
        ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("backButton"); }));
        act(card);
        ASSERT_FALSE(delegate->state().today().closedAt.has_value());
        EXPECT_TRUE(landsOn(card, isHeading));
        press(card, Qt::Key_Return);
        EXPECT_FALSE(delegate->state().today().closedAt.has_value()) << "a second Return closed the day again";
    }
}

// On an evening card whose middle scrolls (every row shown), the feeling "heavy" chosen
// by key keeps the keyboard, though its note comes in and moves the words; a second
// Return touches no closed thread.
TEST_F(KeyWalk, AFeelingOnAScrollingEveningCardKeepsTheKeyboard)
{
    // A low screen: the card's middle scrolls once every row shows.
    screens.list = {{QRectF(0, 0, 1280, 640), QRectF(0, 30, 1280, 610)}};
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showEvening());
    QQuickWindow* card = side().panel();
    ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return nameOf(f).contains(QLatin1String(" more today")); }));
    press(card, Qt::Key_Return);
    // Space, Return, and Return held down (Qt::Key_unknown).
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_unknown}) {
        SCOPED_TRACE(key == Qt::Key_unknown ? "Return held" : key == Qt::Key_Space ? "Space" : "Return");
        delegate->state().editToday([](Day& d) { d.feeling.reset(); });
        settle();
        ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("feeling-heavy"); }));
        const Snapshot before = snapshot();
        if (key == Qt::Key_unknown)
            hold(card, Qt::Key_Return);
        else
            press(card, key);
        EXPECT_EQ(delegate->state().today().feeling.value_or(QString()), QStringLiteral("heavy"));
        EXPECT_TRUE(landsOn(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("feeling-heavy"); }));
        const Snapshot between = snapshot();
        press(card, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(), "heavy, then Return");
    }
}

// A card past 04:00 (yesterday's evening card left open): a thread closed by key there
// is not listed as closed today, and the keyboard goes to the heading of the rows, not
// to the next row, which a second Return would pick up.
TEST_F(KeyWalk, AThreadClosedOnYesterdaysEveningCardLeavesTheKeyboardOnTheHeading)
{
    start();
    world();
    ASSERT_NO_FATAL_FAILURE(showEvening());
    t.clock.set(test::local(2026, 12, 15, 4, 30));
    ASSERT_NO_FATAL_FAILURE(dayTurned());
    QQuickWindow* card = side().panel();
    // Board deck closed by a Return, Garden with Return held down.
    for (const auto& [id, title, held] : {std::tuple("board-deck", "Board deck", false), std::tuple("garden", "Garden", true)}) {
        const QString closeName = QStringLiteral("Close ") + QLatin1String(title);
        ASSERT_TRUE(tabTo(card, [&](QQuickItem* f) { return nameOf(f).startsWith(closeName); })) << title;
        const Snapshot before = snapshot();
        if (held)
            hold(card, Qt::Key_Return);
        else
            press(card, Qt::Key_Return);
        ASSERT_EQ(delegate->threads().threadWithID(QLatin1String(id))->status, QStringLiteral("closed")) << title;
        EXPECT_EQ(changed(before, snapshot()), (std::set<std::string>{std::string("thread:") + id}))
            << title << (held ? ", Return held" : "");
        const QString landed = where(card);
        const Snapshot between = snapshot();
        press(card, Qt::Key_Return);
        secondPressKeepsToTheSameThing(before, between, snapshot(),
            std::string(held ? "Close held" : "Close") + ", then Return (it landed on " + landed.toStdString() + ")");
    }
}

// A rename on the morning and welcome-back cards committed by Return: the keyboard goes
// back to the Rename button that opened the field, not on to "Got it".
TEST_F(KeyWalk, ARenameCommittedByReturnStaysOnItsRenameButton)
{
    start();
    world();
    const struct {
        const char* name;
        std::function<void(AppDelegate&)> show;
    } cards[] = {
        {"the morning card", [](AppDelegate& d) { d.showMorning(); }},
        {"the welcome-back card", [](AppDelegate& d) { d.showWelcomeBack(25, true); }},
    };
    for (const bool held : {false, true})
    for (const auto& c : cards) {
        SCOPED_TRACE(held ? "committed with Return held" : "committed with Return");
        delegate->closeAll();
        settle();
        c.show(*delegate);
        settle();
        ASSERT_TRUE(side().isShowing()) << c.name;
        QQuickWindow* card = side().panel();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card)) << c.name;
        settle();
        ASSERT_TRUE(tabTo(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("renamePencil"); })) << c.name;
        QQuickItem* pencil = card->activeFocusItem();
        press(card, Qt::Key_Return);
        ASSERT_TRUE(landsOn(card, [](QQuickItem* f) { return f->objectName() == QLatin1String("renameField"); })) << c.name;
        for (const char letter : {'N', 'e', 'w'})
            QTest::keyClick(card, letter);
        settle();
        if (held)
            hold(card, Qt::Key_Return);
        else
            press(card, Qt::Key_Return);
        EXPECT_TRUE(landsOn(card, [&](QQuickItem* f) { return f == pencil || f->objectName() == QLatin1String("renamePencil"); }))
            << c.name;
    }
}

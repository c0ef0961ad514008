#include "shell/AppDelegate.h"

#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/SerialQueue.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/AccessibilityTree.h"
#include "platform/LoginItem.h"
#include "seeing/SeeingLayer.h"
#include "sorting/Brain.h"
#include "sorting/Matcher.h"
#include "sorting/Scheduler.h"
#include "shell/LaunchRequest.h"
#include "shell/ShortcutKeys.h"
#include "shell/StatusIcon.h"
#include "shell/ToastPanel.h"
#include "shell/UrlCommand.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "views/threads/ViewTypes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QQmlEngine>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vesk {

namespace {

constexpr int kDebounceMs = 50;
constexpr int kTickMs = 30'000;
constexpr int kPulseMs = 350;

} // namespace

// Tells a listening screen reader that something was shown: an alert event on the
// application. (This Qt has no event that carries the words themselves.)
void announce(const QString& text)
{
    Q_UNUSED(text);
    if (!QAccessible::isActive() || !qApp)
        return;
    QAccessibleEvent event(qApp, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

namespace {

QIcon iconFrom(bool dimmed, bool bold, bool dot, bool moon)
{
    // Drawn in the panel's text colour, at 1x and at the screen's own ratio.
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(StatusIcon::draw(dimmed, bold, dot, moon, 1.0, ink)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    if (dpr > 1.0)
        icon.addPixmap(QPixmap::fromImage(StatusIcon::draw(dimmed, bold, dot, moon, dpr, ink)));
    return icon;
}

} // namespace

AppDelegate::AppDelegate(Runtime& runtime, Platform platform, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_platform(platform)
{
    // The observation layer first, so its timer runs before the stores are read.
    m_seeing = std::make_unique<SeeingLayer>(
        m_runtime, SeeingLayer::Platform{m_platform.workspace, m_platform.frontWindow, m_platform.idle,
                                         m_platform.browsers, m_platform.accessibilityQueue,
                                         m_platform.browserQueue});
    m_seeing->start();
    m_threads = std::make_unique<ThreadStore>(m_runtime);
    m_state = std::make_unique<AppState>(m_runtime);
    m_theme = std::make_unique<Theme>(m_platform.desktop, m_platform.apps);

    QPointer<AppDelegate> self(this);
    m_shortcuts = std::make_unique<ShortcutKeys>(
        m_runtime, *m_state, m_platform.hotKeys,
        [self] {
            if (self)
                self->showNote();
        },
        [self] {
            if (self)
                self->focusCard();
        });
}

AppDelegate::~AppDelegate()
{
    // Global keys go before the state they read; the observation layer stops before
    // its workers.
    m_shortcuts.reset();
    m_scheduler.reset();
    m_brain.reset();
    delete m_tray;
    m_tray = nullptr;
    delete m_menu;
    m_menu = nullptr;
    m_toast.reset();
    m_engine.reset();
    m_seeing.reset();
    m_platform.accessibilityQueue.flush();
    m_platform.browserQueue.flush();
}

void AppDelegate::startUp(const LaunchRequest& launch)
{
    if (m_started)
        return;
    m_started = true;
    m_launchedByHand = launch.byHand();

    // A preview run only needs the fonts.
    if (m_runtime.env().equals(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS"), QStringLiteral("1"))) {
        Design::registerFonts();
        return;
    }

    brain();
    Design::registerFonts();
    m_theme->applyFontSet(m_state->prefs().fontSet);
    m_theme->setAppearancePreference(m_state->prefs().appearance);
    installStatusItem();
    registerShortcut();

    QPointer<AppDelegate> self(this);
    // The scheduler with its 30-second timer, and at once the moments it hands over.
    Scheduler& days = scheduler();
    days.showEvening = [self] {
        if (self)
            self->showEvening(false);
    };
    days.touchedToday = [self] { return self && self->touchedToday(); };
    days.showMorning = [self] {
        if (self)
            self->showMorning();
    };
    days.showWelcomeBack = [self](int minutes) {
        if (self)
            self->showWelcomeBack(minutes, false);
    };
    // Whether the AI may sort a place follows the preference; true once the delegate is gone.
    Matcher::sortingAllowed = [self] { return !self || self->m_state->prefs().sortWithClaude; };
    // A rule for the whole application lets its nameless windows be noted.
    m_seeing->setKnowsApp([self](const QString& bundleID) {
        return self && self->m_brain && self->m_brain->rules().coversWholeApp(bundleID);
    });

    // The debounced refresh: any burst of changes gives one refresh 50 ms after the last.
    m_debounce = new QTimer(this);
    m_debounce->setObjectName(QStringLiteral("refreshDebounce"));
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, &AppDelegate::refreshAfterChange);
    connect(m_threads.get(), &ThreadStore::threadsChanged, this, &AppDelegate::scheduleRefresh);
    connect(m_state.get(), &AppState::changed, this, &AppDelegate::scheduleRefresh);
    connect(m_seeing.get(), &SeeingLayer::offHoursChanged, this, &AppDelegate::scheduleRefresh);
    for (auto signal : {&Brain::currentChanged, &Brain::undoOfferChanged, &Brain::currentSightingChanged,
                        &Brain::candidatesChanged, &Brain::recentChanged, &Brain::savePointsChanged,
                        &Brain::pulsesChanged, &Brain::stuckChanged, &Brain::reopenedChanged,
                        &Brain::questionChanged, &Brain::pausedUntilChanged, &Brain::pausedSinceChanged})
        connect(m_brain.get(), signal, this, &AppDelegate::scheduleRefresh);

    // The 30-second check.
    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this,
            [this] { QMetaObject::invokeMethod(this, &AppDelegate::periodicCheck, Qt::QueuedConnection); });
    m_tick->start();

    // Away and not-noting refresh the item, never inside the layer's own update.
    connect(m_seeing.get(), &SeeingLayer::isAwayChanged, this, &AppDelegate::refreshStatusItem, Qt::QueuedConnection);
    connect(m_seeing.get(), &SeeingLayer::notNotingChanged, this, &AppDelegate::refreshStatusItem,
            Qt::QueuedConnection);
    connect(m_seeing.get(), &SeeingLayer::accessibilityChanged, this, &AppDelegate::refreshStatusItem,
            Qt::QueuedConnection);

    debugLog(m_runtime, m_launchedByHand ? QStringLiteral("launched by hand")
                                         : QStringLiteral("launched at login or by a link"));

    const bool setupDone = m_state->prefs().setupDone;
    if (!setupDone)
        showSetup();
    else if (m_launchedByHand && !m_runtime.isTestCopy())
        showHome(HomeTab::home, false);

    if (m_runtime.isTestCopy()) {
        debugLog(m_runtime, QStringLiteral("test copy running on ") + m_runtime.dataDirectory());
    } else if (setupDone && m_state->prefs().openAtLogin && !m_platform.loginItem.isEnabled()) {
        m_platform.loginItem.setEnabled(true); // a failure is tried again at the next launch
    }

    // What this launch was asked to do besides starting.
    for (const QString& text : launch.testCopyTexts)
        runTestCopyCommand(text);
    if (!launch.addresses.isEmpty())
        handleCommand(launch.addresses);
}

void AppDelegate::scheduleRefresh()
{
    if (m_debounce)
        m_debounce->start();
}

void AppDelegate::refreshAfterChange()
{
    ++m_refreshCount;
    refreshCards();
    refreshStatusItem();
    pulseStatusIcon();
    registerShortcut();
    announceFirstThread();
    emit refreshed();
}

void AppDelegate::periodicCheck()
{
    if (moonNow() != m_moonWas)
        refreshStatusItem();
    else if (m_seeing->showsNoAccess() != m_lostWas)
        refreshStatusItem();
    // The start-card check comes with the morning and welcome-back cards.
    brain().checkReopen();
    const Preferences& prefs = m_state->prefs();
    if (!prefs.setupDone || !prefs.whichThreadCard)
        return;
    // While a question is asked, no new one is worked out.
    if (m_brain->question())
        return;
    m_brain->refreshStuck();
    const auto stuck = m_brain->stuck();
    if (!stuck)
        return;
    m_brain->clearStuck();
    m_brain->setQuestion(stuck);
    if (stuck->kind == Brain::Stuck::Kind::unreadable)
        m_seeing->markHidesNames(stuck->bundleID, stuck->app);
    refreshStatusItem();
}

void AppDelegate::receiveLaunch(const LaunchRequest& request)
{
    if (request.addresses.isEmpty() && request.testCopyTexts.isEmpty()) {
        applicationShouldHandleReopen();
        return;
    }
    for (const QString& text : request.testCopyTexts)
        runTestCopyCommand(text);
    if (!request.addresses.isEmpty())
        handleCommand(request.addresses);
}

void AppDelegate::applicationShouldHandleReopen()
{
    debugLog(m_runtime, QStringLiteral("opened again"));
    if (m_state->prefs().setupDone)
        showHome(HomeTab::home, false);
    else
        showSetup();
}

Brain& AppDelegate::brain()
{
    if (!m_brain) {
        m_brain = std::make_unique<Brain>(m_runtime, *m_seeing, *m_threads, m_platform.idle, m_platform.sorter);
        m_brain->setAnswerBook(m_platform.answers);
    }
    return *m_brain;
}

Scheduler& AppDelegate::scheduler()
{
    if (!m_scheduler)
        m_scheduler = std::make_unique<Scheduler>(
            m_runtime, *m_state, *m_seeing, Scheduler::Platform{m_platform.idle, m_platform.power, m_platform.delays});
    return *m_scheduler;
}

bool AppDelegate::isPaused() { return brain().isPaused(); }
bool AppDelegate::touchedToday() { return brain().touchedToday(); }
bool AppDelegate::questionWaiting() { return brain().question().has_value(); }
int AppDelegate::pulses() { return brain().pulses(); }

bool AppDelegate::moonNow() { return m_state->openDayAfterStop(touchedToday()); }

// --- Status item ---

void AppDelegate::installStatusItem()
{
    if (m_tray || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        debugLog(m_runtime, QStringLiteral("no status area: the status item shows once one appears"));
    m_tray = new QSystemTrayIcon(iconFrom(false, false, false, false));
    m_tray->setToolTip(StatusIcon::label(m_runtime.isTestCopy()));
    m_menu = new QMenu;
    m_menu->setAccessibleName(QStringLiteral("Vesk menu"));
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // Built afresh each time it opens, so its entries match the state of the moment.
        m_menu->clear();
        for (const auto& entry : StatusMenu::entries(menuState())) {
            if (entry.action == StatusMenu::Action::separator) {
                m_menu->addSeparator();
                continue;
            }
            QAction* action = m_menu->addAction(entry.title);
            switch (entry.action) {
            case StatusMenu::Action::resume: connect(action, &QAction::triggered, this, &AppDelegate::menuResume); break;
            case StatusMenu::Action::home: connect(action, &QAction::triggered, this, &AppDelegate::menuHome); break;
            case StatusMenu::Action::closeDay: connect(action, &QAction::triggered, this, &AppDelegate::menuCloseDay); break;
            case StatusMenu::Action::pause: connect(action, &QAction::triggered, this, &AppDelegate::menuPause); break;
            case StatusMenu::Action::pauseHour: connect(action, &QAction::triggered, this, &AppDelegate::menuPauseHour); break;
            case StatusMenu::Action::start: connect(action, &QAction::triggered, this, &AppDelegate::menuStart); break;
            case StatusMenu::Action::forget: connect(action, &QAction::triggered, this, &AppDelegate::menuForget); break;
            case StatusMenu::Action::allow: connect(action, &QAction::triggered, this, &AppDelegate::menuAllow); break;
            case StatusMenu::Action::quit:
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
                connect(action, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                break;
            case StatusMenu::Action::separator: break;
            }
        }
    });
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            statusClicked(moonNow() && StatusIcon::clickOnMoon(m_tray->geometry(), QCursor::pos()));
    });
    m_tray->show();
    refreshStatusItem();
}

void AppDelegate::refreshStatusItem()
{
    const bool moon = moonNow();
    m_moonWas = moon;
    const bool noAccess = m_seeing->showsNoAccess();
    const bool on = !isPaused() && !m_seeing->offHours() && !m_seeing->isAway() && !m_seeing->notNoting() && !noAccess;
    m_lostWas = noAccess;
    m_statusValue = StatusIcon::value(noAccess, on, questionWaiting(), moon);
    if (!m_tray)
        return;
    m_tray->setIcon(iconFrom(!on, false, questionWaiting(), moon));
    // The tool tip carries what a screen reader would say of the item.
    m_tray->setToolTip(StatusIcon::label(m_runtime.isTestCopy()) + QLatin1Char('\n') + m_statusValue);
}

void AppDelegate::pulseStatusIcon()
{
    const int now = pulses();
    if (now == m_lastSavePoints)
        return;
    m_lastSavePoints = now; // also when nothing is drawn, so a pulse never comes late
    if (isPaused() || m_seeing->offHours())
        return;
    if (m_tray)
        m_tray->setIcon(iconFrom(false, true, false, moonNow()));
    QTimer::singleShot(kPulseMs, this, &AppDelegate::refreshStatusItem);
}

void AppDelegate::statusClicked(bool onMoon)
{
    if (onMoon)
        showEvening(true);
    else
        showResume();
}

StatusMenu::State AppDelegate::menuState()
{
    StatusMenu::State s;
    s.paused = isPaused();
    s.offHours = m_seeing->offHours();
    s.onByHandToday = m_state->today().onByHand;
    s.isOnNow = scheduler().isOnNow();
    s.isWorkday = m_state->isWorkday();
    s.accessibility = m_seeing->accessibility();
    return s;
}

std::optional<QRect> AppDelegate::toastAnchor() const
{
    if (!m_tray)
        return std::nullopt;
    const QRect rect = m_tray->geometry();
    if (!rect.isValid() || rect.isEmpty())
        return std::nullopt;
    return rect;
}

// --- Menu commands ---

void AppDelegate::menuResume() { showResume(); }
void AppDelegate::menuHome() { showHome(HomeTab::home, false); }
void AppDelegate::menuCloseDay() { showEvening(true); }
void AppDelegate::menuPause() { brain().pause(false); }
void AppDelegate::menuPauseHour() { brain().pause(true); }
void AppDelegate::menuStart() { menuStartBody(); }
void AppDelegate::menuForget() { forgetRecent(); }
void AppDelegate::menuAllow() { requestAccessibility(); }

void AppDelegate::menuStartBody()
{
    StatusMenu::Switch s;
    s.isPaused = [this] { return brain().isPaused(); };
    s.offHours = [this] { return m_seeing->offHours(); };
    s.onByHand = [this] { return m_state->today().onByHand; };
    s.setOnByHand = [this](bool on) { m_state->editToday([on](Day& d) { d.onByHand = on; }); };
    s.isOnNow = [this] { return scheduler().isOnNow(); };
    s.unpause = [this] { brain().unpause(); };
    s.pause = [this] { brain().pause(false); };
    s.applyWorkHours = [this] { scheduler().applyWorkHours(); };
    const QString line = StatusMenu::startBody(s);
    refreshStatusItem();
    debugLog(m_runtime, line);
}

// --- Global keys ---

void AppDelegate::registerShortcut() { m_shortcuts->registerShortcut(); }

// --- Commands ---

void AppDelegate::handleCommand(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        const QString name = UrlCommand::name(address);
        // The sign-in callback carries a code: it goes to the account store before
        // anything is written anywhere.
        if (name == u"auth" && m_authCallback) {
            const QUrl url(address);
            if (m_authCallback(url))
                continue;
        }
        if (!UrlCommand::isPublic(name) && !m_runtime.isTestCopy()) {
            debugLog(m_runtime, QStringLiteral("ignored tolm://") + name + QStringLiteral(": test copies only"));
            continue;
        }
        debugLog(m_runtime, QStringLiteral("open url ") + UrlCommand::loggable(address));
        if (name == u"resume") {
            showResume();
        } else if (name == u"home") {
            showHome(HomeTab::home, false);
        } else if (name == u"settings") {
            showHome(HomeTab::settings, false);
        } else if (name == u"note") {
            showNote();
        } else if (name == u"evening") {
            showEvening(true);
        } else if (name == u"notice") {
            showToast(QStringLiteral("Opened VS Code"),
                      QStringLiteral("Look for \u201CTolm evening round, 23 Oct, review of the account flows\u201D there."),
                      true);
        } else if (name == u"updatepill") {
            notBuilt(QStringLiteral("update pill"));
        } else if (name == u"morning") {
            showMorning();
        } else if (name == u"welcome") {
            showWelcomeBack(47, true);
        } else if (name == u"setup") {
            showSetup();
        } else if (name == u"which") {
            const QString app = QStringLiteral("Agenda");
            const QString bundleID = QStringLiteral("com.momenta.agenda.macos");
            brain().setQuestion(Brain::Stuck::unreadable(app, bundleID, m_runtime.now().addSecs(-960)));
            m_seeing->markHidesNames(bundleID, app);
            refreshStatusItem();
        } else if (name == u"which2") {
            if (const auto sighting = brain().currentSighting()) {
                brain().setQuestion(Brain::Stuck::unplaced(*sighting));
                refreshStatusItem();
            }
        } else if (name == u"close") {
            closeAll();
        } else if (name == u"font") {
            const QString set = UrlCommand::fontSet(address);
            m_state->editPrefs([&](Preferences& p) { p.fontSet = set; });
            m_theme->applyFontSet(set);
            refreshCards();
        }
    }
}

void AppDelegate::runTestCopyCommand(const QString& text)
{
    // The channel is a test copy's alone.
    if (!m_runtime.isTestCopy())
        return;
    const auto address = UrlCommand::fromTestCopyText(text);
    if (!address)
        return;
    QPointer<AppDelegate> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, a = *address] {
            if (self)
                self->handleCommand({a});
        },
        Qt::QueuedConnection);
}

// --- Cards and windows ---

void AppDelegate::notBuilt(const QString& what)
{
    debugLog(m_runtime, what + QStringLiteral(": not in this build yet"));
}

QString AppDelegate::homeTabName(HomeTab tab)
{
    switch (tab) {
    case HomeTab::home: return QStringLiteral("home");
    case HomeTab::reflect: return QStringLiteral("reflect");
    case HomeTab::sees: return QStringLiteral("sees");
    case HomeTab::privacy: return QStringLiteral("privacy");
    case HomeTab::settings: return QStringLiteral("settings");
    }
    return QStringLiteral("home");
}

void AppDelegate::showResume() { notBuilt(QStringLiteral("resume card")); }

void AppDelegate::showHome(HomeTab tab, bool describing)
{
    if (!m_state->prefs().setupDone) {
        showSetup();
        return;
    }
    Q_UNUSED(describing);
    notBuilt(QStringLiteral("home window (") + homeTabName(tab) + QLatin1Char(')'));
}

void AppDelegate::showSetup() { notBuilt(QStringLiteral("setup window")); }
void AppDelegate::showNote() { notBuilt(QStringLiteral("note card")); }
void AppDelegate::focusCard()
{
    // No card is ever on screen yet, so the card key opens the resume card.
    showResume();
}
void AppDelegate::showEvening(bool byUser)
{
    notBuilt(byUser ? QStringLiteral("evening card") : QStringLiteral("evening card (automatic)"));
}
void AppDelegate::showMorning() { notBuilt(QStringLiteral("morning card")); }
void AppDelegate::showWelcomeBack(int minutes, bool immediately)
{
    Q_UNUSED(immediately);
    notBuilt(QStringLiteral("welcome-back card (%1 minutes)").arg(minutes));
}
void AppDelegate::refreshCards()
{
    // No card is on screen until the cards are built.
}
void AppDelegate::announceFirstThread()
{
    const Preferences& prefs = m_state->prefs();
    if (!prefs.setupDone || prefs.firstThreadShown)
        return;
    for (const WorkThread& thread : m_threads->openThreads()) {
        if (!thread.lastLocation)
            continue;
        m_state->editPrefs([](Preferences& p) { p.firstThreadShown = true; });
        showToast(QStringLiteral("Your first thread: ") + thread.title +
                  QStringLiteral(". Click the tab in your menu bar to see it."));
        return;
    }
    // No open thread has a place yet: the next change tries again.
}
void AppDelegate::forgetRecent()
{
    brain().forgetRecent(15);
    showToast(QStringLiteral("Vesk forgot the last 15 minutes."));
}
void AppDelegate::closeAll()
{
    // Nothing is open that could be closed: no card or window exists yet.
}
void AppDelegate::requestAccessibility()
{
    // The user asked for it: switch the session's accessibility on, so documents,
    // browser addresses and taught names can be read.
    const bool on = m_platform.accessibility.requestAccess();
    debugLog(m_runtime, on ? QStringLiteral("accessibility: switched on for the session")
                           : QStringLiteral("accessibility: the session did not switch it on"));
    refreshStatusItem();
}
QQmlEngine& AppDelegate::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_theme->install(*m_engine);
        registerViewTypes();
    }
    return *m_engine;
}

void AppDelegate::showToast(const QString& title, const std::optional<QString>& detail, bool missed)
{
    if (!m_toast) {
        m_toast = std::make_unique<ToastPanel>(engine(), m_platform.delays, m_platform.screens, m_platform.desktop);
        m_toast->announce = [](const QString& text) { announce(text); };
    }
    std::optional<QRectF> anchor;
    if (const auto rect = toastAnchor())
        anchor = QRectF(*rect);
    m_toast->showToast(title, detail, missed, anchor);
}

} // namespace vesk

#include "shell/AppDelegate.h"

#include "views/home/HomeTabView.h"
#include "views/home/HomeView.h"
#include "views/home/reflect/ReflectTabView.h"
#include "views/home/privacy/DataExport.h"
#include "views/home/privacy/PrivacyTabView.h"
#include "views/home/sees/SeesTabView.h"
#include "seeing/InstalledApps.h"
#include "views/threads/ViewEnvironment.h"

#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "views/threads/ShareCardView.h"
#include "model/KeptFiles.h"
#include "model/SerialQueue.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/AccessibilityTree.h"
#include "platform/Delays.h"
#include "platform/DesktopSettings.h"
#include "platform/LoginItem.h"
#include "platform/ViewCode.h"
#include "seeing/NameTeacher.h"
#include "seeing/SeeingLayer.h"
#include "sorting/Brain.h"
#include "sorting/Matcher.h"
#include "sorting/Scheduler.h"
#include "sorting/Sorter.h"
#include "seeing/BrowserTab.h"
#include "views/cards/ClosesItself.h"
#include "shell/CommandBarPanel.h"
#include "shell/LaunchRequest.h"
#include "shell/ScreenInfo.h"
#include "texts/Sentences.h"
#include "texts/EngineSentences.h"
#include "sorting/PlaceKeys.h"
#include "views/cards/NoteModel.h"
#include "views/cards/QuestionActions.h"
#include "views/cards/ResumeActions.h"
#include "views/cards/ResumeModel.h"
#include "views/home/HomeActions.h"
#include "views/account/AccountTypes.h"
#include "views/account/FeedbackLink.h"
#include "views/account/SignInPanel.h"
#include "views/home/settings/SettingsTabView.h"
#include "views/account/AccountSettings.h"
#include "backend/AccountStore.h"
#include "backend/BackendConfig.h"
#include "views/setup/DescribeView.h"
#include "views/setup/SetupTypes.h"
#include "views/setup/SetupView.h"
#include "backend/AuthClient.h"
#include "texts/PlaceTexts.h"
#include "shell/ShortcutKeys.h"
#include "shell/StatusIcon.h"
#include "shell/ToastPanel.h"
#include "shell/UrlCommand.h"
#include "shell/Updates.h"
#include "shell/ViewMemory.h"
#include "ShellBuildSettings.h"
#include "design/FontSet.h"
#include "design/Theme.h"
#include "views/ViewTypes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPalette>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vesk {

namespace {

constexpr int kDebounceMs = 50;
constexpr int kTickMs = 30'000;
constexpr double kPulseSeconds = 0.35;

// The Home window's slots for views of the account module, as components made in the
// window's engine: the sign-in panel (its model comes from the root model, a fresh one
// for each showing) and the feedback link. Owned by `model`; null when they do not load.
QObject* homeSlots(QQmlEngine& engine, HomeView* model, FeedbackLink* feedback)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "import Vesk.Account\n"
                      "QtObject {\n"
                      "    id: host\n"
                      "    property var home\n"
                      "    property var feedback\n"
                      "    readonly property Component signInPanel: Component {\n"
                      "        SignInPanel { model: host.home.makeSignInPanel(this) } }\n"
                      "    readonly property Component feedbackLink: Component {\n"
                      "        FeedbackLink { model: host.feedback } }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/vesk/shell/HomeSlots.qml")));
    QObject* host = component.createWithInitialProperties(
        {{QStringLiteral("home"), QVariant::fromValue<QObject*>(model)},
         {QStringLiteral("feedback"), QVariant::fromValue<QObject*>(feedback)}});
    if (!host) {
        qWarning("Home window slots did not load: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    host->setParent(model);
    QQmlEngine::setObjectOwnership(host, QQmlEngine::CppOwnership);
    return host;
}

// A message box that shows its texts exactly as they are: a folder's path or a file's
// name never turns into markup or a link. It blocks the program's windows while it
// shows but runs no event loop of its own, and goes once answered.
QMessageBox* plainMessageBox(QMessageBox::Icon icon, const QString& text, const QString& informative)
{
    auto* box = new QMessageBox(icon, QStringLiteral("Vesk"), text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(informative);
    // The informative text has a label of its own, which would read markup and open links.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    return box;
}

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

using IconLook = AppDelegate::IconLook;

IconLook lookOf(bool dimmed, bool bold, bool dot, bool moon)
{
    // Drawn in the panel's text colour, at 1x and at the screen's own ratio.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return IconLook{dimmed, bold, dot, moon, QGuiApplication::palette().color(QPalette::WindowText).rgba(),
                    screen ? screen->devicePixelRatio() : 1.0};
}

QIcon iconFrom(const IconLook& look)
{
    const QColor ink = QColor::fromRgba(look.ink);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(StatusIcon::draw(look.dimmed, look.bold, look.dot, look.moon, 1.0, ink)));
    if (look.dpr > 1.0)
        icon.addPixmap(QPixmap::fromImage(StatusIcon::draw(look.dimmed, look.bold, look.dot, look.moon, look.dpr, ink)));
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
    // No updater is built in: a feed named at build time still finds nothing to run.
    // One question at a time: asking again while it shows brings it to the front.
    confirmDelete = [question = QPointer<QMessageBox>()](std::function<void(bool)> answer) mutable {
        if (question) {
            question->raise();
            question->activateWindow();
            return;
        }
        QMessageBox* box = plainMessageBox(QMessageBox::Warning, QStringLiteral("Delete everything Vesk kept?"),
            QStringLiteral(
            "Threads, the day logs, the windows Vesk remembered, your feelings and counts, chat titles and the "
            "privacy log on this computer. Your settings and skip list stay. This cannot be undone. Vesk quits "
            "afterwards; open it again to start fresh."));
        QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
        // Closed by any means but "Delete", nothing changes.
        QObject::connect(box, &QMessageBox::finished, box,
            [box, remove, answer = std::move(answer)] { answer(box->clickedButton() == remove); });
        question = box;
        box->show();
    };
    warnUndeleted = [folder = m_runtime.dataDirectory()](const QStringList& stayed, std::function<void()> done) {
        QMessageBox* box = plainMessageBox(QMessageBox::Warning, QStringLiteral("Vesk could not delete everything."),
            QStringLiteral("These are still in ") + folder + QStringLiteral(":\n") + stayed.join(QLatin1Char('\n')));
        QObject::connect(box, &QMessageBox::finished, box, [done = std::move(done)] {
            if (done)
                done();
        });
        box->show();
    };
    quitApp = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    m_updates = std::make_unique<Updates>(m_runtime, QStringLiteral(VESK_UPDATE_FEED),
                                          [] { return std::make_unique<NullUpdater>(); });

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
    m_viewMemory.reset();
    m_scheduler.reset();
    m_brain.reset();
    delete m_tray;
    m_tray = nullptr;
    delete m_menu;
    m_menu = nullptr;
    m_toast.reset();
    m_resume.reset();
    m_side.reset();
    m_home.reset();
    m_setup.reset();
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
    // Cards that close themselves wait on the program's clock and ask the card panels
    // whether the pointer or the keyboard is on a card.
    ClosesItself::setDefaultContext({&m_platform.delays, &m_platform.desktop, [screens = &m_platform.screens] {
                                         return CommandBarPanel::commandBarUnderMouse(screens->pointer());
                                     }});
    m_theme->applyFontSet(m_state->prefs().fontSet);
    m_theme->setAppearancePreference(m_state->prefs().appearance);
    m_viewMemory = std::make_unique<ViewMemory>(m_platform.delays,
        ViewMemory::Hooks{[self = QPointer<AppDelegate>(this)] { return self ? self->m_engine.get() : nullptr; },
                          &ViewMemory::anyViewVisible,
                          [self = QPointer<AppDelegate>(this)](bool all) {
                              return self && self->releaseHiddenWindows(all);
                          },
                          m_platform.viewCode, m_platform.toolkitEvents});
    installStatusItem();
    registerShortcut();
    m_updates->startUpdater();

    QPointer<AppDelegate> self(this);
    // The scheduler with its 30-second timer, and at once the moments it hands over.
    Scheduler& days = scheduler();
    days.showEvening = [self] {
        if (self)
            self->showEvening(true);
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
    } else if (setupDone && m_state->prefs().openAtLogin
               && m_platform.loginItem.status() == LoginItem::Status::notRegistered) {
        // Only a missing entry is written: one the user switched off in the desktop's
        // settings is their choice and stays. A failure is tried again at the next launch.
        m_platform.loginItem.setEnabled(true);
    }

    // What this launch was asked to do besides starting.
    for (const QString& text : launch.testCopyTexts)
        runTestCopyCommand(text);
    if (!launch.addresses.isEmpty())
        handleCommand(launch.addresses);
    // Started without a view, or with one that closes again: at rest like after one.
    m_viewMemory->started();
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
    checkStartCard();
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

std::shared_ptr<const ClaudeClient> AppDelegate::aiClient() const
{
    return m_platform.sorter.aiClient();
}

Brain& AppDelegate::brain()
{
    if (!m_brain) {
        m_brain = std::make_unique<Brain>(m_runtime, *m_seeing, *m_threads, m_platform.idle, m_platform.sorter,
                                          m_platform.delays);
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
    m_trayLook = lookOf(false, false, false, false);
    m_tray = new QSystemTrayIcon(iconFrom(*m_trayLook));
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
    m_pulsing = false;
    if (!m_tray)
        return;
    showOnTray(lookOf(!on, false, questionWaiting(), moon));
    // The tool tip carries what a screen reader would say of the item.
    const QString toolTip = StatusIcon::label(m_runtime.isTestCopy()) + QLatin1Char('\n') + m_statusValue;
    if (toolTip != m_tray->toolTip())
        m_tray->setToolTip(toolTip);
}

void AppDelegate::showOnTray(const IconLook& look)
{
    // The item refreshes after every change of state, most of which leave the icon as
    // it was: drawing and handing the panel the same pixels again is work for nothing.
    if (m_trayLook == look)
        return;
    m_trayLook = look;
    m_tray->setIcon(iconFrom(look));
}

void AppDelegate::pulseStatusIcon()
{
    const int now = pulses();
    if (now == m_lastSavePoints)
        return;
    m_lastSavePoints = now; // also when nothing is drawn, so a pulse never comes late
    if (isPaused() || m_seeing->offHours())
        return;
    m_pulsing = true;
    if (m_tray)
        showOnTray(lookOf(false, true, false, moonNow()));
    QPointer<AppDelegate> self(this);
    m_platform.delays.after(kPulseSeconds, [self] {
        if (self)
            self->refreshStatusItem();
    });
}

void AppDelegate::statusClicked(bool onMoon)
{
    if (onMoon)
        showEvening(false);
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

CardPanel::Anchor AppDelegate::statusButtonRect() const
{
    if (const auto rect = toastAnchor())
        return {CardPanel::Anchor::Kind::below, QRectF(*rect)};
    return {CardPanel::Anchor::Kind::topRight, {}};
}

// --- Menu commands ---

void AppDelegate::menuResume() { showResume(); }
void AppDelegate::menuHome() { showHome(HomeTab::home, false); }
void AppDelegate::menuCloseDay() { showEvening(false); }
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
            showEvening(false);
        } else if (name == u"notice") {
            showToast(QStringLiteral("Opened VS Code"),
                      QStringLiteral("Look for \u201CTolm evening round, 23 Oct, review of the account flows\u201D there."),
                      true);
        } else if (name == u"updatepill") {
            if (m_runtime.isTestCopy())
                m_updates->setPill(Updates::Pill::ready, QStringLiteral("0.1.1"));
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
            if (m_home)
                m_home->orderOut();
            if (m_setup)
                m_setup->orderOut();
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

HomeWindow& AppDelegate::home()
{
    if (!m_home) {
        m_home = std::make_unique<HomeWindow>(m_runtime, engine(), m_platform.screens, QStringLiteral("TolmHome"));
        m_home->beforeShowing = viewComing();
    }
    return *m_home;
}

HomeWindow& AppDelegate::setupWindow()
{
    if (!m_setup) {
        m_setup = std::make_unique<HomeWindow>(m_runtime, engine(), m_platform.screens, std::nullopt);
        m_setup->beforeShowing = viewComing();
    }
    return *m_setup;
}

void AppDelegate::showHome(HomeTab tab, bool describing)
{
    if (!m_state->prefs().setupDone) {
        showSetup();
        return;
    }
    if (m_resume)
        m_resume->closeCard();
    presentWindow(makeHomeView(tab, describing), home());
    // The actions, and with them the root model, go with the view they were made for,
    // after its items: a view being replaced never sees its model missing.
    if (m_homeActions) {
        if (home().root())
            m_homeActions->setParent(home().root());
        else
            m_homeActions->deleteLater();
    }
    // Rows anywhere in the window move a tab entry through the root model.
    if (home().window() && m_homeModel)
        ViewEnvironment::of(*home().window()).setTabFixer(&m_homeModel->tabFixer());
    m_updates->checkUpdatesIfDue();
}

InstalledApps* AppDelegate::installedApps()
{
    if (!m_installedApps && m_platform.catalog)
        m_installedApps = std::make_unique<InstalledApps>(m_runtime, *m_platform.catalog);
    return m_installedApps.get();
}

HomeWindow::Content AppDelegate::makeHomeView(HomeTab tab, bool describing)
{
    std::unique_ptr<HomeActions> actions = homeActions();
    actions->setParent(this);
    m_homeActions = actions.get();

    // A fresh root model with each opening: the tab asked for, nothing scrolled.
    QPointer<HomeActions> calls(actions.get());
    QPointer<AppDelegate> self(this);
    HomeView::Actions hooks;
    hooks.togglePause = [calls] {
        if (calls)
            calls->togglePause();
    };
    hooks.requestAccessibility = [self] {
        if (self)
            self->requestAccessibility();
    };
    hooks.pillTapped = [self] {
        if (self)
            self->m_updates->pillTapped();
    };
    // The Home tab's page: a fresh model each time the tab is shown.
    hooks.pages[HomeView::home] = [self, calls, describing](QObject* parent) -> QObject* {
        if (!self)
            return nullptr;
        HomeTabView::Actions pageActions;
        pageActions.pickUp = [calls](const WorkThread& t) {
            if (calls)
                calls->pickUp(t);
        };
        pageActions.openTab = [calls](const WorkThread& t, const WorkThread::Location& place) {
            if (calls)
                calls->openTab(t, place);
        };
        pageActions.openPlace = [calls](const WorkThread::Location& place) {
            if (calls)
                calls->openPlace(place);
        };
        pageActions.closeMyDay = [calls] {
            if (calls)
                calls->closeMyDay();
        };
        pageActions.question = [calls]() -> QuestionActions* { return calls ? calls->question() : nullptr; };
        auto* page = new HomeTabView(HomeTabView::Stores{self->m_runtime, self->brain(), *self->m_threads,
                                         *self->m_state, *self->m_seeing, self->m_platform.delays},
            std::move(pageActions), false, describing, parent);
        page->describeMaker = [self](QObject* owner, std::function<void()> onDone) -> QObject* {
            if (!self)
                return nullptr;
            DescribeView::Links links;
            links.threads = self->m_threads.get();
            links.client = self->aiClient();
            links.compact = true;
            links.onDone = std::move(onDone);
            return new DescribeView(std::move(links), owner);
        };
        return page;
    };
    // "Your days": the look back over two weeks, built each time the page appears.
    hooks.pages[HomeView::reflect] = [self, calls](QObject* parent) -> QObject* {
        if (!self)
            return nullptr;
        return new ReflectTabView(self->m_runtime, *self->m_threads, *self->m_state,
            self->m_brain ? &self->m_brain->dayLog() : nullptr,
            [calls](const WorkThread::Location& place) {
                if (calls)
                    calls->openPlace(place);
            },
            parent);
    };
    // The privacy tab: the export is made once and outlives its page; the save dialog
    // offers the proposed name in the current folder. It blocks the program's windows
    // while it shows but runs no event loop of its own: the answer comes once given.
    if (!m_dataExport)
        m_dataExport = new DataExport(m_runtime, m_platform.opener, [](const QString& name, DataExport::Chosen chosen) {
            auto* dialog = new QFileDialog;
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setNameFilter(QStringLiteral("Zip archive (*.zip)"));
            dialog->setDefaultSuffix(QStringLiteral("zip"));
            dialog->selectFile(name);
            QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
                const QStringList files = dialog->selectedFiles();
                chosen(result == QDialog::Accepted && !files.isEmpty() ? std::optional<QString>(files.first())
                                                                        : std::nullopt);
            });
            dialog->show();
        }, this);
    hooks.pages[HomeView::privacy] = [self, calls](QObject* parent) -> QObject* {
        if (!self)
            return nullptr;
        return new PrivacyTabView(self->m_runtime,
            PrivacyTabView::Stores{self->brain(), *self->m_state, AccountStore::shared()},
            PrivacyTabView::Services{self->m_platform.opener, self->m_dataExport.data(),
                [calls] {
                    if (calls)
                        calls->deleteEverything();
                },
                BackendConfig::build().isConfigured()},
            parent);
    };
    // The settings page: its own model each time the tab is shown.
    hooks.pages[HomeView::settings] = [self, calls](QObject* parent) -> QObject* {
        if (!self)
            return nullptr;
        AppDelegate& app = *self;
        SettingsTabView::Services services{app.m_runtime, *app.m_state, *app.m_seeing, &app.m_platform.hotKeys,
                                           app.m_platform.loginItem, app.m_platform.opener, {}, {}, {}, {}, {}, {}};
        services.applyAppearance = [self](const QString& id) {
            if (self)
                self->m_theme->setAppearancePreference(id);
        };
        services.requestAccessibility = [self] {
            if (self)
                self->requestAccessibility();
        };
        if (app.m_updates->canUpdate())
            services.checkForUpdates = [self] {
                if (self)
                    self->m_updates->checkNow();
            };
        AccountStore* account = AccountStore::shared();
        if (account && account->client().configured() && app.m_platform.opener && app.m_platform.catalog)
            services.makeAccountPage = [self, account, calls](QObject* owner) -> QObject* {
                if (!self)
                    return nullptr;
                return new AccountSettings({*account, *self->m_state, self->m_runtime.clock(), *self->m_platform.opener,
                                            *self->m_platform.catalog,
                                            [calls] {
                                                if (calls)
                                                    calls->deleteEverything();
                                            },
                                            [] { QCoreApplication::quit(); }},
                                           false, owner);
            };
        services.versionText = versionText();
        services.acknowledgementFolders = SettingsTabView::resourceFolders(QCoreApplication::applicationDirPath());
        const bool wide = app.m_homeModel && app.m_homeModel->settingsWide();
        return new SettingsTabView(std::move(services), wide, parent);
    };
    // The Sees tab: what is noted, the apps, the readers, the tabs left alone, the sites.
    hooks.pages[HomeView::sees] = [self, calls](QObject* parent) -> QObject* {
        if (!self)
            return nullptr;
        SeesTabView::Actions sees;
        sees.showName = [calls](const QString& bundleID, const QString& app) {
            if (calls)
                calls->showName(bundleID, app);
        };
        sees.forget = [calls] {
            if (calls)
                calls->forgetRecent();
        };
        sees.opener = self->m_platform.opener;
        sees.installed = self->installedApps();
        sees.catalog = self->m_platform.catalog;
        return new SeesTabView(self->m_runtime, *self->m_seeing, self->brain(), std::move(sees), parent);
    };
    auto* model = new HomeView(m_runtime, HomeView::Stores{brain(), *m_threads, *m_state, *m_seeing, AccountStore::shared()},
                               std::move(hooks), int(tab), describing, actions.get());
    // A test copy shows the pill its "updatepill" command sets, though it never updates.
    const auto followUpdates = [model, updates = m_updates.get(), testCopy = m_runtime.isTestCopy()] {
        const auto pill = updates->pill() == Updates::Pill::ready ? HomeSidebar::PillKind::ready
            : updates->pill() == Updates::Pill::available         ? HomeSidebar::PillKind::available
                                                                  : HomeSidebar::PillKind::none;
        model->setUpdates({updates->canUpdate() || testCopy, pill, updates->pillVersion()});
    };
    followUpdates();
    connect(m_updates.get(), &Updates::pillChanged, model, followUpdates);
    // The signed-out page's sign-in panel: a fresh one each time the page shows.
    model->signInPanelMaker = [self](QObject* parent) -> QObject* {
        if (!self || !AccountStore::shared() || !self->m_platform.opener || !self->m_platform.catalog)
            return nullptr;
        return new SignInPanel(*AccountStore::shared(), self->m_runtime.clock(), *self->m_platform.opener,
                               *self->m_platform.catalog, parent);
    };
    m_homeModel = model;

    HomeWindow::Content view;
    view.view = QUrl(QStringLiteral("qrc:/vesk/views/qml/HomeView.qml"));
    view.properties = {
        {QStringLiteral("model"), QVariant::fromValue<QObject*>(model)},
        // The actions of the pages, handed on to each page as it comes.
        {QStringLiteral("actions"), QVariant::fromValue<QObject*>(actions.release())},
        {QStringLiteral("updates"), QVariant::fromValue<QObject*>(m_updates.get())},
    };
    // The slots for the account module's views: the sign-in panel, made through the
    // root model, and the feedback link when this build has a support address.
    FeedbackLink* feedback = m_platform.opener ? FeedbackLink::make(feedbackMailURL(), *m_platform.opener, model) : nullptr;
    if (QObject* host = homeSlots(engine(), model, feedback)) {
        view.properties.insert(QStringLiteral("signInPanel"), host->property("signInPanel"));
        if (feedback)
            view.properties.insert(QStringLiteral("feedbackLink"), host->property("feedbackLink"));
    }
    return view;
}

void AppDelegate::showSetup()
{
    // A desktop without a Dock has no activation policy to switch: closing the setup
    // window leaves setup not done, and the next launch or reopen shows it again.
    presentWindow(makeSetupView(), setupWindow());
    // The setup's state and its once-a-second poll live as long as the view shown, and
    // go after the view's items, so no binding ever sees it missing.
    if (!m_setupModel)
        return;
    if (setupWindow().root())
        m_setupModel->setParent(setupWindow().root());
    else
        delete m_setupModel.data();
}

HomeWindow::Content AppDelegate::makeSetupView()
{
    registerSetupTypes();
    QPointer<AppDelegate> self(this);
    SetupView::Services services{m_runtime, *m_state, *m_seeing, *m_threads, AccountStore::shared(), m_platform.delays,
                                 m_runtime.clock(), m_platform.opener, m_platform.catalog,
                                 [self] { return self && self->m_platform.accessibility.isTrusted(); },
                                 [self] { return self && self->requestAccessibility(); },
                                 [self] {
                                     if (self)
                                         self->finishSetup();
                                 },
                                 [self](const QString& bundleID, const QString& app) {
                                     if (self)
                                         self->teachName(bundleID, app);
                                 },
                                 [self] {
                                     if (!self || !self->m_setup || !self->m_setup->window())
                                         return;
                                     QQuickWindow* window = self->m_setup->window();
                                     window->show();
                                     window->raise();
                                     window->requestActivate();
                                 },
                                 aiClient()};
    SetupView::Setup setup;
    // The setup is given no AI chat apps, so its AI chats step never comes into view
    // and the user always sees six steps; the chats are set in the Sees tab.
    setup.numbers.noAIApps = true;
    setup.backend = AuthClient::isConfigured();
    setup.programPath = QCoreApplication::applicationFilePath();
    // A download folder that is the home folder itself would make every program count.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads) != QDir(m_runtime.env().homePath()))
        setup.downloadFolders << downloads;
    setup.downloadFolders << m_runtime.env().tempPath() << QStringLiteral("/tmp") << QStringLiteral("/var/tmp");
    const QList<ScreenArea> screens = m_platform.screens.screens();
    if (!screens.isEmpty()) {
        const int main = m_platform.screens.mainScreen().value_or(0);
        setup.visibleHeight = screens.value(main, screens.first()).visible.height();
    }

    // The view shown now keeps its own model until it goes (showSetup hands it over).
    auto* model = new SetupView(std::move(services), std::move(setup), this);
    m_setupModel = model;

    HomeWindow::Content view;
    view.view = QUrl(QStringLiteral("qrc:/vesk/setup/qml/SetupView.qml"));
    view.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    return view;
}

void AppDelegate::presentWindow(const HomeWindow::Content& view, HomeWindow& holder)
{
    holder.present(view);
}

void AppDelegate::finishSetup()
{
    m_state->editPrefs([](Preferences& p) { p.setupDone = true; });
    // A test copy never touches the user's session start.
    if (!m_runtime.isTestCopy())
        SettingsTabView::setOpenAtLogin(m_runtime, m_platform.loginItem, m_state->prefs().openAtLogin);
    if (m_setup)
        m_setup->orderOut();
    // Noting starts from the first minute after setup, even outside the work hours.
    if (brain().isPaused() || m_seeing->offHours()) {
        m_brain->unpause();
        if (!scheduler().isOnNow())
            m_state->editToday([](Day& d) { d.onByHand = true; });
    }
    scheduler().applyWorkHours();
    refreshStatusItem();
    showHome(HomeTab::home, false);
}

std::unique_ptr<HomeActions> AppDelegate::homeActions()
{
    auto actions = std::make_unique<HomeActions>();
    QPointer<AppDelegate> self(this);
    actions->pickUpAction = [self](const WorkThread& thread) {
        if (self)
            self->pickUp(thread);
    };
    actions->openTabAction = [self](const WorkThread& thread, const WorkThread::Location& place) {
        if (self)
            self->openTab(thread, place);
    };
    actions->openPlaceAction = [self](const WorkThread::Location& place) {
        if (self)
            self->reopenPlace(place, place.bundleID, QStringLiteral("noted"));
    };
    actions->noteAction = [self] {
        if (self)
            self->showNote();
    };
    actions->closeMyDayAction = [self] {
        if (self)
            self->showEvening(false);
    };
    actions->questionAction = [self]() -> std::unique_ptr<QuestionActions> {
        return self ? self->questionActions() : nullptr;
    };
    actions->shareMonthAction = [self] {
        if (self)
            self->shareMonth();
    };
    actions->deleteEverythingAction = [self] {
        if (self)
            self->deleteEverything();
    };
    actions->forgetRecentAction = [self] {
        if (self)
            self->forgetRecent();
    };
    actions->togglePauseAction = [self] {
        if (self)
            self->menuStartBody();
    };
    // Unlike the resume card's, Home's show-name closes no card.
    actions->showNameAction = [self](const QString& bundleID, const QString& app) {
        if (self)
            self->teachName(bundleID, app);
    };
    actions->threadWithID = [self](const QString& id) -> std::optional<WorkThread> {
        return self ? self->m_threads->threadWithID(id) : std::nullopt;
    };
    return actions;
}

void AppDelegate::deleteEverything()
{
    if (!confirmDelete)
        return;
    confirmDelete([self = QPointer<AppDelegate>(this)](bool yes) {
        if (self && yes)
            self->removeEverything();
    });
}

void AppDelegate::removeEverything()
{
    // Every writer stops first: the observation layer, the scheduler and the 30-second
    // check; whatever the brain still does (a late AI answer) writes nothing once writes
    // are stopped below.
    m_seeing->stop();
    if (m_scheduler && m_scheduler->timer())
        m_scheduler->timer()->stop();
    if (m_tick)
        m_tick->stop();
    History::clearDayCache();
    // What stays is brought to its fresh form while it can still be written.
    m_state->clearHistory();
    m_seeing->forgetNames();
    m_runtime.stopWrites();
    // After every append already queued, so none of them brings a file back.
    QStringList stayed;
    const QString folder = m_runtime.dataDirectory();
    m_runtime.logsQueue().post([&stayed, folder] { stayed = KeptFiles::remove(folder); });
    m_runtime.logsQueue().flush();
    History::clearDayCache();
    const auto quit = [self = QPointer<AppDelegate>(this)] {
        if (self && self->quitApp)
            self->quitApp();
    };
    // The user reads what stayed before the program goes.
    if (!stayed.isEmpty() && warnUndeleted)
        warnUndeleted(stayed, quit);
    else
        quit();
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
                  QStringLiteral(". Click the tab in your panel to see it."));
        return;
    }
    // No open thread has a place yet: the next change tries again.
}
void AppDelegate::forgetRecent()
{
    brain().forgetRecent(15);
    showToast(QStringLiteral("Vesk forgot the last 15 minutes."));
}
bool AppDelegate::requestAccessibility()
{
    // The user asked for it: switch the session's accessibility on, so documents,
    // browser addresses and taught names can be read.
    const bool on = m_platform.accessibility.requestAccess();
    debugLog(m_runtime, on ? QStringLiteral("accessibility: switched on for the session")
                           : QStringLiteral("accessibility: the session did not switch it on"));
    refreshStatusItem();
    return on;
}

QQmlEngine& AppDelegate::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_theme->install(*m_engine);
        registerViewTypes();
        registerAccountTypes();
    }
    return *m_engine;
}

void AppDelegate::shareMonth()
{
    const History::Month month = History::month(m_runtime, m_threads->threads(), *m_state);
    // Without the desktop's opener the picture is still written, only not shown.
    const ShareCardView::Outcome outcome = m_platform.opener
        ? ShareCardView::share(month, ShareCardView::desktopFolder(), *m_platform.opener, m_runtime)
        : ShareCardView::writePicture(month, ShareCardView::desktopFolder());
    // The reason is in debug.log; the user only needs to know there is no picture.
    if (!outcome.ok)
        showToast(QStringLiteral("Vesk could not save the picture of this month."), std::nullopt, false);
}

void AppDelegate::showToast(const QString& title, const std::optional<QString>& detail, bool missed)
{
    if (!m_toast) {
        m_toast = std::make_unique<ToastPanel>(engine(), m_platform.delays, m_platform.screens, m_platform.desktop);
        m_toast->announce = [](const QString& text) { announce(text); };
        m_toast->beforeShowing = viewComing();
    }
    std::optional<QRectF> anchor;
    if (const auto rect = toastAnchor())
        anchor = QRectF(*rect);
    m_toast->showToast(title, detail, missed, anchor);
}

// --- Card presentation ---

CardPanel& AppDelegate::resume()
{
    if (!m_resume) {
        m_resume = std::make_unique<CardPanel>(m_runtime, engine(), m_platform.screens,
                                               m_platform.desktop.hasCompositor(), &m_platform.desktop);
        m_resume->beforeShowing = viewComing();
    }
    return *m_resume;
}

CardPanel& AppDelegate::side()
{
    if (!m_side) {
        m_side = std::make_unique<CardPanel>(m_runtime, engine(), m_platform.screens,
                                             m_platform.desktop.hasCompositor(), &m_platform.desktop);
        m_side->beforeShowing = viewComing();
    }
    return *m_side;
}

std::function<void()> AppDelegate::viewComing()
{
    return [self = QPointer<AppDelegate>(this)] {
        if (self && self->m_viewMemory)
            self->m_viewMemory->viewComing();
    };
}

void AppDelegate::closePanelCard(CardPanel& panel)
{
    panel.closeCard();
}

void AppDelegate::showSideCard(std::function<void()> reshow)
{
    m_sideShown = reshow;
    if (resume().isShowing()) {
        m_sideWaiting = std::move(reshow);
        return;
    }
    reshow();
}

void AppDelegate::parkSideCard()
{
    if (!m_side || !m_side->isShowing())
        return;
    m_sideWaiting = m_sideShown;
    m_side->closeCard();
}

void AppDelegate::showWaitingSideCard()
{
    if (!m_sideWaiting)
        return;
    auto action = std::move(m_sideWaiting);
    m_sideWaiting = nullptr;
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(0, this, [self, action = std::move(action)] {
        if (self)
            self->runOrKeepWaiting(action);
    });
}

void AppDelegate::runOrKeepWaiting(std::function<void()> action)
{
    if (resume().isShowing()) {
        m_sideWaiting = std::move(action);
        return;
    }
    if (action)
        action();
}

void AppDelegate::refreshCards()
{
    if (m_resume && m_resume->isShowing() && m_resume->tag == u"resume")
        m_resume->refit(560);
    if (m_side && m_side->isShowing()) {
        if (m_side->tag == u"evening")
            m_side->refit(520);
        else if (m_side->tag == u"morning")
            m_side->refit(400);
    }
}

bool AppDelegate::releaseHiddenWindows(bool all)
{
    bool released = false;
    if (all) {
        for (CardPanel* panel : {m_resume.get(), m_side.get()})
            if (panel)
                released |= panel->releaseWindow();
        if (m_toast)
            released |= m_toast->releaseWindow();
    }
    for (HomeWindow* window : {m_home.get(), m_setup.get()})
        if (window)
            released |= window->releaseWindow();
    return released;
}

void AppDelegate::closeAll()
{
    m_sideWaiting = nullptr;
    if (m_resume)
        m_resume->closeCard();
    if (m_side)
        m_side->closeCard();
}

// --- Resume card ---

void AppDelegate::showResume()
{
    if (!m_state->prefs().setupDone) {
        showSetup();
        return;
    }
    CardPanel& panel = resume();
    if (panel.isShowing() && panel.tag == u"resume") {
        panel.closeCard();
        return;
    }
    // The click on the status item that took the keyboard from the card closed it just now.
    if (panel.tag == u"resume" && panel.blurClosedAt.isValid() &&
        panel.blurClosedAt.msecsTo(m_runtime.now()) < 400)
        return;
    panel.closeCard();
    parkSideCard();

    std::unique_ptr<ResumeActions> actions = resumeActions();
    if (m_resumeActions)
        m_resumeActions->deleteLater();
    actions->setParent(this);
    m_resumeActions = actions.get();

    // The card's model lives with its actions and goes with the next card's.
    auto* model = new ResumeModel(
        ResumeModel::Stores{m_runtime, brain(), *m_threads, *m_state, *m_seeing, AccountStore::shared()},
        actions.get(), actions.get());
    model->requestAccessibility = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->requestAccessibility();
    };

    CardPanel::Showing card;
    card.view = QUrl(QStringLiteral("qrc:/vesk/cards/qml/ResumeView.qml"));
    card.properties = {
        {QStringLiteral("model"), QVariant::fromValue<QObject*>(model)},
        {QStringLiteral("actions"), QVariant::fromValue<QObject*>(actions.release())},
    };
    card.tag = QStringLiteral("resume");
    card.anchor = statusButtonRect();
    card.closesOnBlur = true;
    card.takesFocus = true;
    card.width = 560;
    card.fadeSeconds = 0.18;
    card.followsContent = true;
    QPointer<AppDelegate> self(this);
    card.onClose = [self] {
        if (self)
            self->showWaitingSideCard();
    };
    panel.showCard(std::move(card));
}

std::unique_ptr<ResumeActions> AppDelegate::resumeActions()
{
    auto actions = std::make_unique<ResumeActions>();
    QPointer<AppDelegate> self(this);
    actions->pickUpAction = [self](const WorkThread& thread) {
        if (self)
            self->pickUp(thread);
    };
    actions->noteAction = [self] {
        if (self)
            self->showNote();
    };
    actions->questionAction = [self]() -> std::unique_ptr<QuestionActions> {
        return self ? self->questionActions() : nullptr;
    };
    actions->makeThreadFromWindowAction = [self](const Sighting& sighting, const QString& name) {
        if (self)
            self->brain().startThreadFromWindow(sighting, name);
    };
    actions->openHomeAction = [self] {
        if (self)
            self->showHome(HomeTab::home, false);
    };
    actions->openPlaceAction = [self](const WorkThread::Location& place) {
        if (self)
            self->reopenPlace(place, place.bundleID, QStringLiteral("noted"));
    };
    actions->openTabAction = [self](const WorkThread& thread, const WorkThread::Location& place) {
        if (self)
            self->openTab(thread, place);
    };
    actions->openSettingsAction = [self] {
        if (self)
            self->showHome(HomeTab::settings, false);
    };
    actions->closeMyDayAction = [self] {
        if (self)
            self->showEvening(false);
    };
    actions->togglePauseAction = [self] {
        if (self)
            self->menuStartBody();
    };
    actions->showNameAction = [self](const QString& bundleID, const QString& app) {
        if (!self)
            return;
        self->resume().closeCard();
        self->teachName(bundleID, app);
    };
    actions->threadWithID = [self](const QString& id) -> std::optional<WorkThread> {
        return self ? self->m_threads->threadWithID(id) : std::nullopt;
    };
    return actions;
}

void AppDelegate::pickUp(const WorkThread& thread)
{
    debugLog(m_runtime, QStringLiteral("pick up ") + thread.id);
    m_state->editToday([&](Day& d) { d.currentThread = thread.id; });
    brain().adoptThread(thread);
    reopenPlace(thread.lastLocation, brain().lastPlaceBundleID(thread), thread.id);
}

void AppDelegate::openTab(const WorkThread& thread, const WorkThread::Location& place)
{
    debugLog(m_runtime, QStringLiteral("open tab ") + thread.id);
    m_state->editToday([&](Day& d) { d.currentThread = thread.id; });
    brain().adoptThread(thread);
    const std::optional<QString> bundleID = place.bundleID ? place.bundleID : brain().lastPlaceBundleID(thread);
    reopenPlace(place, bundleID, thread.id);
}

namespace {

QString outcomeKind(OpenPlace::Outcome::Kind kind)
{
    using K = OpenPlace::Outcome::Kind;
    switch (kind) {
    case K::window:
    case K::file:
    case K::tab:
    case K::address: return QStringLiteral("exact");
    case K::app:
    case K::appWithName: return QStringLiteral("appOnly");
    case K::nothing: return QStringLiteral("nothing");
    }
    return QStringLiteral("nothing");
}

QString outcomeText(const OpenPlace::Outcome& outcome)
{
    using K = OpenPlace::Outcome::Kind;
    QString name;
    switch (outcome.kind) {
    case K::window: name = QStringLiteral("window"); break;
    case K::file: name = QStringLiteral("file"); break;
    case K::app: name = QStringLiteral("app"); break;
    case K::appWithName: name = QStringLiteral("appWithName"); break;
    case K::tab: name = QStringLiteral("tab"); break;
    case K::address: name = QStringLiteral("address"); break;
    case K::nothing: name = QStringLiteral("nothing"); break;
    }
    if (outcome.text)
        name += QStringLiteral("(") + *outcome.text + QStringLiteral(")");
    return name;
}

} // namespace

void AppDelegate::reopenPlace(const std::optional<WorkThread::Location>& place, const std::optional<QString>& bundleID,
                              const QString& label)
{
    // The user is leaving for the place: no card stays or comes back.
    m_sideWaiting = nullptr;
    if (m_resume)
        m_resume->closeCard();
    if (m_side)
        m_side->closeCard();
    const QString shortName = shortAppName(place ? place->app : QString(), bundleID);
    m_state->setLastMissed(std::nullopt);

    QPointer<AppDelegate> self(this);
    auto done = [self, label, place, shortName](const OpenPlace::Outcome& outcome) {
        if (!self)
            return;
        QString where = place ? place->app : QStringLiteral("-");
        where += QLatin1Char(' ');
        if (place)
            where += place->title ? *place->title : place->url.value_or(QString());
        debugLog(self->m_runtime, QStringLiteral("resume ") + label + QStringLiteral(" -> ") + outcomeKind(outcome.kind) +
                                      QLatin1Char(' ') + outcomeText(outcome) + QStringLiteral(" place=") + where);
        if (outcome.kind != OpenPlace::Outcome::Kind::nothing)
            self->m_state->countPickUp();
        const auto toast = reopenToastText(outcome, shortName);
        if (!toast)
            return;
        self->showToast(toast->line, toast->detail, toast->missed);
        if (toast->missed)
            self->m_state->setLastMissed(toast->detail ? toast->line + QLatin1Char(' ') + *toast->detail : toast->line);
    };

    if (!m_platform.opener || !m_platform.windows || !m_platform.catalog) {
        // Without the desktop's opener and windows nothing can be brought back.
        QTimer::singleShot(0, this, [done] { done(OpenPlace::Outcome{}); });
        return;
    }
    if (!m_openServices) {
        m_browserTab = std::make_unique<BrowserTab>(m_platform.browsers, m_platform.browserQueue);
        m_openServices.reset(new OpenPlace::Services{
            m_browserTab.get(), *m_platform.opener, *m_platform.catalog, *m_platform.windows, this,
            // Retries and waits for a started app run on the program's delays.
            [self, delays = &m_platform.delays](int ms, std::function<void()> task) {
                delays->after(ms / 1000.0, [self, task = std::move(task)] {
                    if (self)
                        task();
                });
            },
            &m_platform.accessibility});
    }
    OpenPlace::open(*m_openServices, place, bundleID, std::move(done));
}

// --- Quick note ---

void AppDelegate::showNote()
{
    CardPanel& panel = resume();
    if (panel.isShowing() && panel.tag == u"note") {
        panel.closeCard();
        return;
    }
    panel.closeCard();
    parkSideCard();
    panel.showCard(makeNoteView());
    QPointer<AppDelegate> self(this);
    panel.beforeEscape = [self] { return self && self->noteBeforeEscape(); };
}

CardPanel::Showing AppDelegate::makeNoteView()
{
    auto* model = new NoteModel(brain(), *m_threads, m_runtime, m_state->prefs().shortcut, this);
    if (m_noteModel)
        m_noteModel->deleteLater();
    m_noteModel = model;
    QPointer<AppDelegate> self(this);
    model->saveAction = [self](const QString& text, const QString& threadID) {
        if (self)
            self->saveNote(text, threadID);
    };
    model->cancelAction = [self] {
        if (self)
            self->closePanelCard(self->resume());
    };

    CardPanel::Showing card;
    card.view = QUrl(QStringLiteral("qrc:/vesk/cards/qml/NoteView.qml"));
    card.properties = {
        {QStringLiteral("brain"), QVariant::fromValue<QObject*>(&brain())},
        {QStringLiteral("threads"), QVariant::fromValue<QObject*>(m_threads.get())},
        {QStringLiteral("model"), QVariant::fromValue<QObject*>(model)},
    };
    card.tag = QStringLiteral("note");
    card.anchor = {CardPanel::Anchor::Kind::topCenter, {}};
    card.closesOnBlur = true;
    card.takesFocus = true;
    card.width = 480;
    card.fadeSeconds = 0.08;
    card.onClose = [self] {
        if (self)
            self->showWaitingSideCard();
    };
    return card;
}

void AppDelegate::saveNote(const QString& text, const std::optional<QString>& threadID)
{
    if (!threadID) {
        closePanelCard(resume());
        return;
    }
    const auto thread = m_threads->threadWithID(threadID);
    if (!thread) {
        // The thread went while the note was open: keep the words for the next note.
        unsavedNoteText() = text;
        closePanelCard(resume());
        showToast(QStringLiteral("The note was not saved."),
                  QStringLiteral("Its thread is gone. The text waits in the next quick note."), true);
        return;
    }
    brain().addNote(text, *threadID);
    showToast(QStringLiteral("Saved to ") + thread->title + QStringLiteral("."));
    closePanelCard(resume());
}

bool AppDelegate::noteBeforeEscape()
{
    const auto& handler = noteEscapeHandler();
    return handler ? handler() : false;
}

void AppDelegate::focusCard()
{
    CommandBarPanel* window = nullptr;
    if (m_side && m_side->isShowing())
        window = m_side->panel();
    else if (m_resume && m_resume->isShowing())
        window = m_resume->panel();
    if (!window) {
        showResume();
        return;
    }
    if (window->isVisible()) {
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        window->requestActivate();
    }
}

// --- Which-thread question ---

std::optional<std::pair<QString, QString>> AppDelegate::questionNameTarget(const Brain::Stuck& question) const
{
    std::pair<QString, QString> candidate;
    if (question.kind == Brain::Stuck::Kind::unreadable) {
        candidate = {question.bundleID, question.app};
    } else {
        const Sighting& s = question.sighting;
        if (s.title && s.title->compare(s.app, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        candidate = {s.bundleID, s.app};
    }
    if (!m_seeing->hidesNames().contains(candidate.first) || m_seeing->readers().contains(candidate.first))
        return std::nullopt;
    return candidate;
}

void AppDelegate::answerQuestion(const Brain::Stuck& question, const std::function<void()>& remember)
{
    if (remember)
        remember();
    // Only the question this answer was for is cleared: a newer one stays asked.
    if (m_brain->question() == question)
        m_brain->clearQuestion();
    refreshStatusItem();
}

std::unique_ptr<QuestionActions> AppDelegate::questionActions()
{
    const auto asked = brain().question();
    if (!asked)
        return nullptr;
    const Brain::Stuck question = *asked;
    using Kind = Brain::Stuck::Kind;
    auto actions = std::make_unique<QuestionActions>();
    QPointer<AppDelegate> self(this);
    actions->pickAction = [self, question](const QString& threadID) {
        if (!self)
            return;
        self->answerQuestion(question, [&] {
            if (question.kind == Kind::unreadable)
                self->m_brain->assignPlace(question.app, question.bundleID, threadID);
            else
                self->m_brain->moveSighting(question.sighting, threadID);
            self->m_state->editToday([&](Day& d) { d.currentThread = threadID; });
        });
    };
    actions->newThreadAction = [self, question] {
        if (!self)
            return;
        self->answerQuestion(question, [&] {
            if (question.kind == Kind::unplaced) {
                self->m_brain->startThread(question.sighting, threadNameFromTitle(question.sighting));
                return;
            }
            WorkThread thread;
            thread.id = self->m_threads->newThreadID(question.app);
            thread.title = question.app;
            thread.status = QStringLiteral("open");
            thread.relevance = 0.5;
            self->m_threads->edit([&](QList<WorkThread>& list) { list.append(thread); });
            self->m_threads->save();
            self->m_brain->assignPlace(question.app, question.bundleID, thread.id);
        });
    };
    actions->notWorkAction = [self, question] {
        if (!self)
            return;
        self->answerQuestion(question, [&] {
            if (question.kind == Kind::unreadable)
                self->m_brain->assignPlace(question.app, question.bundleID, std::nullopt);
            else
                self->m_brain->moveSighting(question.sighting, std::nullopt);
        });
    };
    actions->notNowAction = [self, question] {
        if (self)
            self->answerQuestion(question, {});
    };
    if (const auto target = questionNameTarget(question)) {
        actions->showNameAction = [self, target = *target] {
            if (!self)
                return;
            self->resume().closeCard();
            self->teachName(target.first, target.second);
        };
    }
    return actions;
}

} // namespace vesk

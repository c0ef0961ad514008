// The app delegate's windows: Home with its tabs and their actions, and setup.
#include "shell/AppDelegate.h"

#include "platform/BrowserPages.h"

#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "backend/BackendConfig.h"
#include "model/AppState.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/AccessibilityTree.h"
#include "platform/BrowserPages.h"
#include "seeing/InstalledApps.h"
#include "seeing/SeeingLayer.h"
#include "shell/ScreenInfo.h"
#include "texts/Sentences.h"
#include "shell/Updates.h"
#include "design/Theme.h"
#include "sorting/Scheduler.h"
#include "views/account/AccountSettings.h"
#include "views/account/FeedbackLink.h"
#include "views/account/SignInPanel.h"
#include "views/cards/QuestionActions.h"
#include "views/home/HomeActions.h"
#include "views/home/HomeTabView.h"
#include "views/home/HomeView.h"
#include "views/home/privacy/DataExport.h"
#include "views/home/privacy/PrivacyTabView.h"
#include "views/home/reflect/ReflectTabView.h"
#include "views/home/sees/SeesTabView.h"
#include "views/home/settings/SettingsTabView.h"
#include "views/setup/DescribeView.h"
#include "views/setup/SetupTypes.h"
#include "views/setup/SetupView.h"
#include "views/threads/ViewEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>

namespace vesk {

namespace {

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

} // namespace

// --- Home and setup windows ---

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
                                            [] { QCoreApplication::quit(); },
                                            [self] {
                                                return !self || !self->m_homeModel
                                                    || self->m_homeModel->settingsSignInTakesKeyboard();
                                            },
                                            [self] {
                                                return self && self->m_homeModel
                                                    && self->m_homeModel->showsSignedOutPage();
                                            }},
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
        if (BrowserPages* pages = self->m_platform.browserPages) {
            sees.pagesShown = [pages](const QString& bundleID) { return pages->shown(bundleID); };
            sees.showPages = [pages](const QString& bundleID, bool on) { return pages->setShown(bundleID, on); };
        }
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
    if (BrowserPages* pages = m_platform.browserPages) {
        services.pagesShown = [pages](const QString& bundleID) { return pages->shown(bundleID); };
        services.showPages = [pages](const QString& bundleID, bool on) { return pages->setShown(bundleID, on); };
    }
    services.runningApps = [self]() -> QList<RunningApp> { return self ? self->brain().runningApps() : QList<RunningApp>{}; };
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

} // namespace vesk

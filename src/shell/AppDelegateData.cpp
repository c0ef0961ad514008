// The app delegate's actions on what the program kept: deleting everything, forgetting
// the last minutes, and the picture of the month.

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
#include "shell/ClosesItself.h"
#include "shell/CommandBarPanel.h"
#include "shell/LaunchRequest.h"
#include "shell/ScreenInfo.h"
#include "shell/Sentences.h"
#include "shell/ShellSentences.h"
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
#include "views/threads/PlaceTexts.h"
#include "shell/ShortcutKeys.h"
#include "shell/StatusIcon.h"
#include "shell/ToastPanel.h"
#include "shell/UrlCommand.h"
#include "shell/Updates.h"
#include "shell/ViewMemory.h"
#include "ShellBuildSettings.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "views/threads/ViewTypes.h"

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

void AppDelegate::forgetRecent()
{
    brain().forgetRecent(15);
    showToast(QStringLiteral("Vesk forgot the last 15 minutes."));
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

} // namespace vesk

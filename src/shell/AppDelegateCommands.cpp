// The app delegate's "tolm:" commands: from links, from another launch and, in a test
// copy, from the test channel.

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

} // namespace vesk

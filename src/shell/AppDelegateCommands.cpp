// The app delegate's "tolm:" commands: from links, from another launch and, in a test
// copy, from the test channel.
#include "shell/AppDelegate.h"

#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "seeing/SeeingLayer.h"
#include "shell/UrlCommand.h"
#include "shell/Updates.h"
#include "design/Theme.h"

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

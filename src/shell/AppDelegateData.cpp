// The app delegate's actions on what the program kept: deleting everything, forgetting
// the last minutes, and the picture of the month.
#include "shell/AppDelegate.h"

#include "model/AnswerBook.h"
#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/History.h"
#include "model/KeptFiles.h"
#include "model/Runtime.h"
#include "model/SerialQueue.h"
#include "model/RuleBook.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "sorting/Scheduler.h"
#include "views/threads/ShareCardView.h"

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
    const bool logsForgotten = brain().forgetRecent(15);
    // Forgotten only once it is gone from the files too: a store that could not be
    // written (a full disk) still holds what was forgotten in memory, and a log that
    // could not be rewritten (a read-only folder, a link) still holds it on the disk.
    const bool written = logsForgotten && !m_threads->behind() && !brain().dayLog().behind() && !brain().rules().behind()
                         && !(m_platform.answers && m_platform.answers->behind());
    if (!written) {
        showToast(QStringLiteral("Vesk could not forget everything."),
                  QStringLiteral("Its data folder could not be written."), true);
        return;
    }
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

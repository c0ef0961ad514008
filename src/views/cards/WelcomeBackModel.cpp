#include "views/cards/WelcomeBackModel.h"

#include "model/History.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "texts/Sentences.h"
#include "sorting/Brain.h"
#include "views/cards/StartBlocks.h"
#include "views/cards/StartThread.h"
#include "views/cards/StillPausedLine.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/TabsPlace.h"

namespace vesk {

namespace {
constexpr double rowInset = 36;
}

WelcomeBackModel::WelcomeBackModel(Brain& brain, ThreadStore& threads, Runtime& runtime, int minutes,
                                   std::optional<QString> threadID, std::optional<DayEntry> place,
                                   QList<WorkThread> alsoToday, QObject* parent)
    : QObject(parent)
    , m_brain(&brain)
    , m_threads(&threads)
    , m_runtime(runtime)
    , m_minutes(minutes)
    , m_threadID(std::move(threadID))
    , m_place(std::move(place))
    , m_alsoToday(std::move(alsoToday))
    , m_openTabs(new OpenThreadID(this))
    , m_pausedLine(new StillPausedLine(brain, runtime.clock(), this))
{
    m_pausedLine->turnOnAction = [this] {
        if (turnOnAction)
            turnOnAction();
    };
    connect(&threads, &ThreadStore::threadsChanged, this, &WelcomeBackModel::scheduleRefresh);
    connect(&brain, &Brain::dayLogChanged, this, &WelcomeBackModel::scheduleRefresh);
    refresh();
}

WelcomeBackModel::~WelcomeBackModel() = default;

bool WelcomeBackModel::hasAwayLine() const { return StartBlocks::awayLine(m_minutes).has_value(); }
QString WelcomeBackModel::awayLine() const { return StartBlocks::awayLine(m_minutes).value_or(QString()); }
QString WelcomeBackModel::listTitle() const { return StartBlocks::listTitle(StartBlocks::Card::welcome); }

void WelcomeBackModel::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void WelcomeBackModel::refresh()
{
    m_refreshQueued = false;
    if (m_pickUp)
        m_pickUp->deleteLater();
    for (StartThread* row : std::as_const(m_rows))
        row->deleteLater();
    m_pickUp = nullptr;
    m_rows.clear();

    const History::PlacesByThread recent = History::recentTitles(m_runtime, 14, 12);
    const auto thread = m_threads ? m_threads->threadWithID(m_threadID) : std::nullopt;
    if (thread) {
        const QList<DayEntry> ownRecent = recent.value(thread->id);
        const QList<DayEntry> shown = thread->threadEntries(ownRecent);
        StartThread::Texts texts;
        if (const auto date = StartBlocks::welcomePickUpDate(*thread, shown, m_place))
            texts.line = leftItText(*date, m_runtime.now());
        texts.bundleID = StartBlocks::welcomeHeroBundleID(m_place);
        texts.lead = QStringLiteral("in");
        texts.note = thread->noteForNextTime();
        m_pickUp = new StartThread(*thread, shown, texts, TabsPlace::hero(), *m_openTabs, m_runtime.clock(), this);
        if (texts.note)
            m_pickUp->setNoteLine(new NoteLine(*thread, *m_threads, m_runtime.clock(), false, m_pickUp));
        m_pickUp->makeHero(*m_threads);
        m_pickUp->activateAction = [this] { resume(); };
        const bool hasRecent = !ownRecent.isEmpty();
        const WorkThread t = *thread;
        m_pickUp->openTabAction = [this, t, hasRecent](const WorkThread::Location& location) {
            if (!hasRecent)
                resume();
            else if (openTabAction)
                openTabAction(t, location);
        };
        m_pickUpLabel = StartBlocks::pickUpLabel(StartBlocks::welcomePickUpApp(*thread, m_place));
    } else {
        m_pickUpLabel.clear();
    }
    for (const WorkThread& t : StartBlocks::listThreads(StartBlocks::Card::welcome, m_alsoToday)) {
        StartThread::Texts texts;
        texts.sub = StartBlocks::rowSub(t);
        auto* row = new StartThread(t, t.threadEntries(recent.value(t.id)), texts, TabsPlace::row(rowInset),
                                    *m_openTabs, m_runtime.clock(), this);
        row->activateAction = [this, t] {
            if (pickAction)
                pickAction(t);
        };
        row->openTabAction = [this, t](const WorkThread::Location& location) {
            if (openTabAction)
                openTabAction(t, location);
        };
        row->makeRow(*m_openTabs, m_runtime.clock());
        m_rows.append(row);
    }
    m_pausedLine->refresh();
    emit changed();
}

QVariantList WelcomeBackModel::rows() const
{
    QVariantList out;
    for (StartThread* row : m_rows)
        out.append(QVariant::fromValue<QObject*>(row));
    return out;
}

void WelcomeBackModel::registerReturn()
{
    if (!m_threads || !m_threads->threadWithID(m_threadID) || !onReturnAction)
        return;
    onReturnAction([self = QPointer<WelcomeBackModel>(this)] {
        if (self)
            self->resume();
    });
}

void WelcomeBackModel::resume()
{
    if (resumeAction)
        resumeAction();
}

void WelcomeBackModel::notNowTapped()
{
    if (notNowAction)
        notNowAction();
}

} // namespace vesk

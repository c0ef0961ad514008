#include "views/cards/MorningModel.h"

#include "model/AppState.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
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

MorningModel::MorningModel(Brain& brain, ThreadStore& threads, AppState& state, Runtime& runtime, QObject* parent)
    : QObject(parent)
    , m_brain(&brain)
    , m_threads(&threads)
    , m_state(&state)
    , m_runtime(runtime)
    , m_openTabs(new OpenThreadID(this))
    , m_pausedLine(new StillPausedLine(brain, runtime.clock(), this))
{
    m_pausedLine->turnOnAction = [this] {
        if (turnOnAction)
            turnOnAction();
    };
    connect(&threads, &ThreadStore::threadsChanged, this, &MorningModel::scheduleRefresh);
    connect(&state, &AppState::prefsChanged, this, &MorningModel::scheduleRefresh);
    connect(&state, &AppState::yesterdayChanged, this, &MorningModel::scheduleRefresh);
    connect(&brain, &Brain::dayLogChanged, this, &MorningModel::scheduleRefresh);
    refresh();
}

MorningModel::~MorningModel() = default;

MorningOffer MorningModel::offer() const
{
    if (!m_brain || !m_threads || !m_state)
        return MorningOffer(MorningOffer::Inputs{});
    return MorningOffer(MorningOffer::read(m_runtime, *m_threads, *m_state, *m_brain));
}

void MorningModel::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void MorningModel::refresh()
{
    m_refreshQueued = false;
    const MorningOffer now = offer();
    m_offered = now.offeredThreads();
    m_subtitle = StartBlocks::morningSubtitle(now.yesterdayWasHeavy(), m_offered.size());
    m_pickUpApp = StartBlocks::morningPickUpApp(m_offered.isEmpty() ? std::nullopt : std::optional(m_offered.first()));

    if (m_pickUp)
        m_pickUp->deleteLater();
    for (StartThread* row : std::as_const(m_rows))
        row->deleteLater();
    m_pickUp = nullptr;
    m_rows.clear();

    if (!m_offered.isEmpty()) {
        const WorkThread& first = m_offered.first();
        const QList<DayEntry> recent = now.recentOf(first.id);
        StartThread::Texts texts;
        const auto evening = now.eveningPick();
        if (evening && evening->thread.id == first.id && evening->why)
            texts.line = evening->why;
        texts.bundleID = first.lastLocation ? first.lastLocation->bundleID : std::nullopt;
        texts.lead = QStringLiteral("in");
        texts.note = first.noteForNextTime();
        m_pickUp = new StartThread(first, first.threadEntries(recent), texts, TabsPlace::hero(), *m_openTabs,
                                   m_runtime.clock(), this);
        if (texts.note)
            m_pickUp->setNoteLine(new NoteLine(first, *m_threads, m_runtime.clock(), false, m_pickUp));
        m_pickUp->makeHero(*m_threads);
        m_pickUp->activateAction = [this, first] { pick(first); };
        // A thread with no recent places shows its last place only: opening it is a pick-up.
        const bool hasRecent = !recent.isEmpty();
        m_pickUp->openTabAction = [this, first, hasRecent](const WorkThread::Location& location) {
            if (!hasRecent)
                pick(first);
            else if (openTabAction)
                openTabAction(first, location);
        };
    }
    for (const WorkThread& t : StartBlocks::listThreads(StartBlocks::Card::morning, m_offered)) {
        StartThread::Texts texts;
        texts.sub = StartBlocks::rowSub(t);
        texts.help = StartBlocks::rowHelp(StartBlocks::Card::morning, t);
        texts.note = StartBlocks::rowNote(StartBlocks::Card::morning, t);
        auto* row = new StartThread(t, t.threadEntries(now.recentOf(t.id)), texts, TabsPlace::row(rowInset),
                                    *m_openTabs, m_runtime.clock(), this);
        row->activateAction = [this, t] { pick(t); };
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

QString MorningModel::title() const
{
    return StartBlocks::morningTitle(m_state ? m_state->prefs().firstName : QString());
}

QString MorningModel::emptyText() const
{
    return StartBlocks::morningEmptyText(m_threads ? m_threads->threads() : QList<WorkThread>{});
}

QString MorningModel::listTitle() const { return StartBlocks::listTitle(StartBlocks::Card::morning); }

QVariantList MorningModel::rows() const
{
    QVariantList out;
    for (StartThread* row : m_rows)
        out.append(QVariant::fromValue<QObject*>(row));
    return out;
}

QString MorningModel::pickUpLabel() const { return StartBlocks::pickUpLabel(m_pickUpApp.value_or(QString())); }

void MorningModel::pick(const WorkThread& thread)
{
    if (pickUpAction)
        pickUpAction(thread);
}

void MorningModel::pickFirst()
{
    const QList<WorkThread> offered = offer().offeredThreads();
    if (!offered.isEmpty())
        pick(offered.first());
}

void MorningModel::registerReturn()
{
    if (onReturnAction)
        onReturnAction([self = QPointer<MorningModel>(this)] {
            if (self)
                self->pickFirst();
        });
}

void MorningModel::notNowTapped()
{
    if (notNowAction)
        notNowAction();
}

void MorningModel::pickUpFirst()
{
    if (!m_offered.isEmpty() && m_pickUpApp)
        pick(m_offered.first());
}

} // namespace vesk

/*
 * Turns the stores into the values and child objects the Home page shows, and turns its clicks
 * into edits of those stores. Store signals go through scheduleRefresh(), which gathers them into
 * one queued refresh(); that reads a snapshot, derives the lists through HomeTabLists and hands
 * them to the row lists. The hero, question and reopen blocks survive a refresh unless what they
 * were made from changed. Thread actions take an id and read the store again, because the snapshot
 * may lag behind it. A thread closed here sits in m_settling until a delay ends, which keeps its
 * row in place meanwhile.
 */
#include "views/home/HomeTabView.h"

#include "model/AppState.h"
#include "model/DayKey.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "design/Theme.h"
#include "platform/Delays.h"
#include "seeing/SeeingLayer.h"
#include "texts/Sentences.h"
#include "views/cards/AllClosedBlock.h"
#include "views/cards/DayPlaces.h"
#include "views/cards/NotedToday.h"
#include "views/cards/QuestionBlock.h"
#include "views/cards/ReopenBlock.h"
#include "views/home/ClosedList.h"
#include "views/home/EarlierSection.h"
#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/home/SeeAllControl.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "texts/PlaceTexts.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadTabs.h"

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>

#include <tuple>

namespace vesk {

namespace {

const QString kOpen = QStringLiteral("open");

// Taking the pointer by reference lets it be cleared here, so the `if (!m_x)` tests in refresh()
// see that a new object is due.
template <class T>
void drop(T*& object)
{
    // QML may still hold the old object until it hears of the change.
    if (object)
        object->deleteLater();
    object = nullptr;
}

} // namespace

// The three row lists share one OpenThreadID, and the hero's tabs get the same one later. The fold
// flags stay in this object: the "See all" parts read and set them through the lambdas, so a flag
// has one home.
HomeTabView::HomeTabView(Stores stores, Actions actions, bool narrow, bool describeLead, QObject* parent)
    : QObject(parent)
    , m_stores(stores)
    , m_actions(std::move(actions))
    , m_narrow(narrow)
    , m_describeLead(describeLead)
    , m_openTabs(new OpenThreadID(this))
    , m_todayRows(new HomeRowList(stores.threads, *m_openTabs, stores.runtime.clock(), this))
    , m_todaySeeAll(new SeeAllControl([this] { return m_showAllToday; }, [this](bool on) { setShowAllToday(on); }, this))
    , m_earlierSection(new EarlierSection(stores.threads, *m_openTabs, stores.runtime.clock(),
          [this] { return m_showResting; }, [this](bool on) { setShowResting(on); }, this))
    , m_closedList(new ClosedList(stores.threads, *m_openTabs, stores.runtime.clock(),
          [this] { return m_showAllClosed; }, [this](bool on) { setShowAllClosed(on); }, this))
{
    Brain& brain = stores.brain;
    // One change in Brain can raise several of these signals; scheduleRefresh() folds them into a
    // single pass.
    for (auto signal : {&Brain::currentSightingChanged, &Brain::reopenedChanged, &Brain::recentChanged,
             &Brain::pausedUntilChanged, &Brain::dayLogChanged, &Brain::currentChanged})
        connect(&brain, signal, this, &HomeTabView::scheduleRefresh);
    connect(&brain, &Brain::questionChanged, this, [this] {
        // Marks that the answers must be fetched again; updateBlocks() clears it. Other signals
        // leave the answers as they are.
        m_askQuestion = true;
        scheduleRefresh();
    });
    connect(&stores.threads, &ThreadStore::threadsChanged, this, [this] {
        // Kept apart from the refresh itself because updateBlocks() rebuilds a shown question when
        // threads changed, but not after, say, a pause.
        m_threadsChanged = true;
        scheduleRefresh();
    });
    connect(&stores.state, &AppState::changed, this, &HomeTabView::scheduleRefresh);
    connect(&stores.seeing, &SeeingLayer::accessibilityChanged, this, &HomeTabView::scheduleRefresh);
    connect(&stores.seeing, &SeeingLayer::offHoursChanged, this, &HomeTabView::scheduleRefresh);
    connect(&brain, &Brain::undoTaken, this, [this](const QUuid&, const QString& threadID) {
        // An undo that names no thread has no place for the keyboard to follow to.
        if (!threadID.isEmpty())
            undoTaken(threadID);
    });
    // Runs directly, not queued, so the page has its values before the constructor returns.
    refresh();
}

HomeTabView::~HomeTabView() = default;

void HomeTabView::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    emit narrowChanged();
}

// Asks for a refresh on the next turn of the event loop. Five signals in a row give one refresh:
// the first sets m_pending and the other four return early.
void HomeTabView::scheduleRefresh()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct refresh() may have run since this was queued. It cleared the flag, so the
            // work is not done twice.
            if (m_pending)
                refresh();
        },
        Qt::QueuedConnection);
}

void HomeTabView::refresh()
{
    // Cleared before any work, so a signal that arrives while this runs can queue another refresh
    // instead of being swallowed.
    m_pending = false;
    ++m_refreshes;
    Runtime& rt = m_stores.runtime;
    Brain& brain = m_stores.brain;
    const AppState& state = m_stores.state;
    const SeeingLayer& seeing = m_stores.seeing;
    const QDateTime now = rt.now();

    // One snapshot: the threads with their index, today's day file, and the recent
    // places and titles, each read once.
    m_threads = m_stores.threads.threads();
    // The index holds positions in m_threads, so the two must be replaced together.
    m_index = HomeTabLists::indexOf(m_threads);
    m_firstRun = m_threads.isEmpty();
    const std::optional<DayFile> todayFile = brain.dayLog().todayFile();
    const std::optional<QList<DayEntry>> todayEntries =
        todayFile ? std::optional<QList<DayEntry>>(todayFile->entries) : std::nullopt;
    const QList<DayEntry> entries = todayEntries.value_or(QList<DayEntry>{});

    // First-run page.
    m_headline = HomeTabLists::firstRunHeadline(seeing.showsNoAccess(), brain.isPaused(), seeing.offHours());
    std::optional<EntryPlace> lastEntry;
    if (!entries.isEmpty()) {
        const DayEntry& e = entries.last();
        lastEntry = EntryPlace{e.app, e.bundleID, e.title, e.url};
    }
    const auto& sighting = brain.currentSighting();
    // The window in front decides, then the last entry of today's file, then an empty string.
    m_sightingBundleID = sighting ? sighting->bundleID : lastEntry ? lastEntry->bundleID : QString();
    m_sightingLine = rememberingLine(sighting, lastEntry).value_or(texts().value(QStringLiteral("waiting")).toString());

    // With no threads there is nothing to list, but values from an earlier refresh could remain,
    // for example after the last thread left the store. They are cleared here, and `changed` is
    // still emitted because the headline and sighting line were just set.
    if (m_firstRun) {
        m_allClosed = false;
        m_recentTitles.clear();
        m_recentPlaces.clear();
        m_today = {};
        m_earlier.clear();
        m_closed.reset();
        m_notedEntries.clear();
        updateHero(std::nullopt, now);
        drop(m_allClosedBlock);
        drop(m_todayNoted);
        drop(m_notedToday);
        m_todayRows->sync({});
        // Still needed without threads: a question may be waiting, and a reopen notice whose
        // thread is gone must be taken down.
        updateBlocks();
        emit changed();
        return;
    }

    // Must be set before the top block, since updateHero() and the all-closed block both read
    // m_recentTitles.
    m_recentTitles = History::recentTitles(rt, 14, 12, todayEntries);
    m_recentPlaces = History::recentPlaces(rt, 2, todayEntries);
    const QList<History::ThreadDay> days =
        HomeTabLists::todayThreadDays(History::threadDays(rt, dayKey(now), todayEntries), m_threads, m_index);

    m_allClosed = HomeTabLists::allClosed(m_threads);

    // Top block.
    if (m_allClosed) {
        // The hero and the all-closed block exclude each other: whichever branch runs drops the
        // other's objects.
        updateHero(std::nullopt, now);
        // Made once and then only updated, so it stays the same object for as long as all threads
        // are closed.
        if (!m_allClosedBlock) {
            m_allClosedBlock = new AllClosedBlock(true, rt.clock(), this);
            m_allClosedBlock->reopen = [this](const QString& id) { reopenByID(id); };
            m_allClosedBlock->openTab = [this](const WorkThread& t, const WorkThread::Location& place) {
                if (m_actions.openTab)
                    m_actions.openTab(t, place);
            };
        }
        m_allClosedBlock->update(m_threads, m_recentTitles, now);
    } else {
        drop(m_allClosedBlock);
        const std::optional<QString> yesterdayPick = state.yesterday() ? state.yesterday()->startFrom : std::nullopt;
        const auto choice = brain.resumeChoice(state.today().currentThread, yesterdayPick);
        updateHero(choice ? std::optional<WorkThread>(choice->thread) : std::nullopt, now);
    }

    updateBlocks();

    // Today.
    m_today = HomeTabLists::todayLists(days, m_threads, m_index, m_settling, m_showAllToday);
    // Counts the thread days before folding, closed ones included, so the header does not change
    // with "See all".
    m_todaySmall = dayHeaderText(int(days.size()), now);
    // Places outside threads appear in one of two blocks. Without thread days they fill
    // m_todayNoted here; with thread days this list is empty and m_notedToday takes up to five of
    // them further down.
    const QList<DayEntry> notInThread = days.isEmpty() ? recentNotInThread(entries) : QList<DayEntry>{};
    m_todayEmptyText = days.isEmpty() && notInThread.isEmpty();
    if (!notInThread.isEmpty()) {
        if (!m_todayNoted) {
            m_todayNoted = new NotedToday(rt.clock(), this);
            m_todayNoted->open = [this](const WorkThread::Location& place) {
                if (m_actions.openPlace)
                    m_actions.openPlace(place);
            };
        }
        m_todayNoted->setEntries(notInThread);
    } else {
        drop(m_todayNoted);
    }
    const bool hasOpen = std::any_of(m_threads.cbegin(), m_threads.cend(), [](const WorkThread& t) { return t.status == kOpen; });
    // A closed day keeps its foot even when no thread is open; near the stop time an open thread
    // is needed.
    m_dayResting = state.today().closedAt.has_value();
    m_dayEndShown = HomeTabLists::dayEndShown(m_dayResting, state.isNearStopTime(), hasOpen);

    // Places not in a thread, Earlier, Closed.
    m_notedEntries = HomeTabLists::notedTodayBlock(entries, !days.isEmpty());
    if (!m_notedEntries.isEmpty()) {
        if (!m_notedToday) {
            m_notedToday = new NotedToday(rt.clock(), this);
            m_notedToday->open = [this](const WorkThread::Location& place) {
                if (m_actions.openPlace)
                    m_actions.openPlace(place);
            };
        }
        m_notedToday->setEntries(m_notedEntries);
    } else {
        drop(m_notedToday);
    }
    // When the last open thread has just closed it is still settling, and earlierThreads() would
    // list it. The all-closed block stands for it already, so Earlier stays empty.
    m_earlier = m_allClosed ? QList<WorkThread>{} : HomeTabLists::earlierThreads(m_threads, m_settling, days);
    m_closed = HomeTabLists::closedHomeSection(m_threads, m_allClosed, days, now);

    // The rows of Today, Earlier and Closed, all from the same inputs.
    HomeRows::Context context;
    context.threads = m_threads;
    context.recentPlaces = m_recentPlaces;
    context.recentEntries = m_recentTitles;
    // Left unset when the thread last left has been closed or removed since.
    if (const auto left = recentlyLeftOpenThread())
        context.recentlyLeftThread = left->id;
    context.startFrom = state.today().startFrom;
    context.now = now;
    // The row actions hold a guarded pointer, so one called after this page is gone does nothing.
    const QPointer<HomeTabView> self(this);
    // Wraps a member function that takes an id as an action that takes a thread. Just the id is
    // passed on, so the member reads the current thread and not the copy the row was made with.
    const auto byID = [self](void (HomeTabView::*action)(const QString&)) {
        return [self, action](const WorkThread& t) {
            if (self)
                (self.data()->*action)(t.id);
        };
    };
    context.actions.pickUpIfPlaced = byID(&HomeTabView::pickUpIfPlaced);
    context.actions.closeIfOpen = byID(&HomeTabView::closeIfOpen);
    context.actions.removeOpenThread = byID(&HomeTabView::removeOpenThread);
    context.actions.closeThreadAction = byID(&HomeTabView::closeThreadAction);
    context.actions.removeThreadAction = byID(&HomeTabView::removeThreadAction);
    context.actions.reopenThread = [self](const QString& id) {
        if (self)
            self->reopenByID(id);
    };
    context.actions.openTab = m_actions.openTab;
    context.actions.pickUp = m_actions.pickUp;
    const HomeRows rows(std::move(context));
    QList<HomeRows::Row> todayRows;
    // todayRow() may give no row for a day; such a day is left out, so there can be fewer rows
    // than entries in m_today.shown.
    for (const History::ThreadDay& day : std::as_const(m_today.shown))
        if (auto row = rows.todayRow(day))
            todayRows.append(std::move(*row));
    m_todayRows->sync(todayRows);
    // The open days alone are counted because they are what folds: with 9 open and 3 closed days,
    // the control is told 9.
    m_todaySeeAll->setCount(int(m_today.open.size()));
    if (!m_earlier.isEmpty())
        m_earlierSection->update(m_earlier, brain.restingIDs(state.prefs().workdays, now, m_recentTitles), rows);
    m_closedList->update(m_closed ? m_closed->threads : QList<WorkThread>{}, rows);
    emit changed();
}

// Brings the hero, its tabs and its note line in step with `thread`, or takes all three down when
// there is none. Called on every refresh, so it replaces an object only where its inputs differ;
// that keeps typed text and keyboard focus alive.
void HomeTabView::updateHero(const std::optional<WorkThread>& thread, const QDateTime& now)
{
    if (!thread) {
        m_heroThread.reset();
        m_heroEntries.clear();
        m_pickUpLabel.reset();
        m_heroFor.reset();
        drop(m_hero);
        drop(m_heroTabs);
        drop(m_heroNote);
        return;
    }
    Brain& brain = m_stores.brain;
    const WorkThread& t = *thread;
    m_heroThread = t;
    m_heroEntries = m_recentTitles.value(t.id);
    const std::optional<QString> bundleID = brain.lastPlaceBundleID(t);
    m_pickUpLabel = HomeTabLists::pickUpLabel(t, !m_heroEntries.isEmpty(), bundleID);

    std::optional<QString> line;
    if (t.lastLocation) {
        // The time comes from the thread's last activity; without one, from when its last place
        // was recorded. A thread with no last place gets no line at all.
        const std::optional<QDateTime> left = t.lastActivity(m_heroEntries);
        line = leftItText(left.value_or(t.lastLocation->at), now);
    }

    // The tabs carry the thread's id in their own, so comparing ids shows whether they belong to
    // this thread. The hero was given these tabs as an option, so it has to go with them.
    if (!m_heroTabs || m_heroTabs->id() != QStringLiteral("top|") + t.id) {
        drop(m_heroTabs);
        drop(m_hero);
        m_heroTabs = new ThreadTabs(QStringLiteral("top|") + t.id, false, TabsPlace::hero(), *m_openTabs,
            m_stores.runtime.clock(), this);
        // The id is captured, not the thread: a click may come long after this, and the handler
        // then works with what the store holds at that moment.
        const QString id = t.id;
        m_heroTabs->open = [this, id](const WorkThread::Location& place) {
            const auto current = storedThread(id);
            if (!current)
                return;
            // Without recent tabs the list shows only the last place: that is a pick-up.
            if (m_recentTitles.value(id).isEmpty()) {
                if (m_actions.pickUp)
                    m_actions.pickUp(*current);
            } else if (m_actions.openTab) {
                m_actions.openTab(*current, place);
            }
        };
    }
    // Runs on every refresh, so tabs that were kept still get the newest entries.
    m_heroTabs->setEntries(t.threadEntries(m_heroEntries));

    // The head holds the rename state and the keyboard of its controls: made again only
    // when what it is made with changed. Its name and place follow the store themselves,
    // so a note written below it (a new note changes the thread) leaves it in place, and
    // the control Tab went to from the note's field stays.
    const auto madeWith = [&](const WorkThread& w) {
        // Whether there is a last place matters here, not which one: it decides if the head can be
        // clicked. A move from one place to another does not rebuild the head by itself, though a
        // new line or bundle id does.
        return std::tuple(w.id, w.lastLocation.has_value());
    };
    if (!m_hero || !m_heroFor || madeWith(*m_heroFor) != madeWith(t) || m_heroLineFor != line
        || m_heroBundleFor != bundleID) {
        drop(m_hero);
        ThreadHero::Options options;
        options.bundleID = bundleID;
        options.lead = QStringLiteral("in");
        options.size = 26;
        options.tabs = m_heroTabs;
        options.line = line;
        if (t.lastLocation) {
            const QString id = t.id;
            options.opens = [self = QPointer<HomeTabView>(this), id] {
                if (self)
                    self->pickUpIfPlaced(id);
            };
        }
        m_hero = new ThreadHero(t, m_stores.threads, options, this);
        // These three record what the head was made with; the test above compares against them on
        // the next refresh.
        m_heroFor = t;
        m_heroLineFor = line;
        m_heroBundleFor = bundleID;
    }
    // The note line follows the store itself, its earlier notes too.
    if (!m_heroNote || m_heroNote->thread().id != t.id) {
        drop(m_heroNote);
        m_heroNote = new NoteLine(t, m_stores.threads, m_stores.runtime.clock(), true, this);
    }
}

// Keeps the question and reopen blocks in step with Brain. It reads m_threads and m_index, so both
// must be fresh when it is called.
void HomeTabView::updateBlocks()
{
    const Brain& brain = m_stores.brain;

    // The question: its answers are asked for again only when the question changed.
    if (m_askQuestion) {
        m_askQuestion = false;
        // Actions are fetched only when there is a question and the page was given a way to fetch
        // them; otherwise no block is shown.
        m_question = (brain.question() && m_actions.question) ? m_actions.question() : nullptr;
    }
    if (!brain.question())
        m_question = nullptr;
    const std::optional<Brain::Stuck> question = m_question ? brain.question() : std::nullopt;
    // The block is rebuilt when the question differs, when its actions are another object, or when
    // threads changed while a question shows, as the block was given the thread store.
    const bool questionStale = question != m_questionFor || m_question.data() != m_questionBlockActions
        || (question && m_threadsChanged);
    // Cleared after the test above has read it, so one change of threads causes one rebuild at
    // most.
    m_threadsChanged = false;
    if (questionStale) {
        drop(m_questionBlock);
        if (question)
            m_questionBlock = new QuestionBlock(*question, &m_stores.threads, m_question, true, this);
        m_questionFor = question;
        m_questionBlockActions = m_question.data();
    }

    // The reopen notice, only while its thread is still in the store.
    std::optional<Brain::Reopened> reopened = brain.reopened();
    QString title;
    if (reopened) {
        if (const WorkThread* t = HomeTabLists::find(m_threads, m_index, reopened->id))
            title = t->title;
        else
            reopened.reset();
    }
    // The title takes part in the comparison, so renaming the thread remakes the notice with its
    // new name.
    if (reopened != m_reopenFor || title != m_reopenTitle) {
        drop(m_reopenBlock);
        if (reopened) {
            m_reopenBlock = new ReopenBlock(title, reopened->closedAt, m_stores.runtime.clock(), true, this);
            m_reopenBlock->closeAgainAction = [this] { keepReopenedClosed(); };
            m_reopenBlock->okAction = [this] { dismissReopened(); };
        }
        // Stored also when there is no notice, so that the next refresh sees no difference and
        // leaves things alone.
        m_reopenFor = reopened;
        m_reopenTitle = title;
    }
}

// Reads the store and not m_threads: between an edit and the queued refresh the snapshot still
// shows the old status.
std::optional<WorkThread> HomeTabView::storedThread(const QString& id) const
{
    return m_stores.threads.threadWithID(id);
}

// --- Closing and reopening ---

void HomeTabView::closeOrReopen(const QString& threadID)
{
    // One entry for both directions: an open thread is closed, a closed or dropped one is
    // reopened. An unknown id does nothing.
    const std::optional<WorkThread> thread = storedThread(threadID);
    if (!thread)
        return;
    ThreadStore& store = m_stores.threads;
    AppState& state = m_stores.state;
    Brain& brain = m_stores.brain;

    if (thread->status != kOpen) {
        // Only a closed or dropped thread comes back; a removed one stays removed.
        if (!HomeTabLists::isClosed(*thread))
            return;
        brain.reopenThread(threadID);
        // Its "… is closed." is no longer true, whichever page made the close: it goes.
        // (Only a close's offer can name a thread that can be reopened: a removed one
        // cannot.)
        if (const auto& offer = brain.undoOffer(); offer && offer->threadID == threadID) {
            // Copied first, because `offer` may refer to Brain's own value, which expireUndo() is
            // about to change.
            const QUuid id = offer->id;
            brain.expireUndo(id);
        }
        // Today's decision is overwritten, so closing a thread and reopening it on the same day
        // leaves "open" as the last word.
        state.editToday([&](Day& d) { d.decisions.insert(threadID, kOpen); });
        state.save();
        emit keyboardMoves(QStringLiteral("closed:") + threadID, keyboardAfterReopening(threadID));
        return;
    }

    // Done before the store is edited, so any refresh the edit causes finds the thread settling
    // and leaves its row among the open ones.
    m_settling.insert(threadID);
    emit viewStateChanged();
    m_stores.delays.after(settleSeconds, [self = QPointer<HomeTabView>(this), threadID] {
        if (self)
            self->endSettling(threadID);
    });
    // Must be read before editToday() below clears it. If today's start was this thread, "Undo"
    // then puts it back.
    const std::optional<QString> savedStart = state.today().startFrom;
    const QDateTime now = m_stores.runtime.now();
    store.editThread(threadID, [&](WorkThread& t) {
        t.status = QStringLiteral("closed");
        t.closedAt = now;
    });
    store.save();
    // The undo holds guarded pointers to the stores and none to this page, so it still works after
    // the page has closed.
    brain.offerUndo(thread->title + QStringLiteral(" is closed."),
        [brain = QPointer<Brain>(&brain), threads = QPointer<ThreadStore>(&store), state = QPointer<AppState>(&state),
            threadID, savedStart] { undoClose(brain, threads, state, threadID, savedStart); },
        threadID);
    state.editToday([&](Day& d) {
        d.decisions.insert(threadID, QStringLiteral("closed"));
        // A closed thread cannot stay the one to start from; another thread's pick is left alone.
        if (d.startFrom == threadID)
            d.startFrom.reset();
    });
    state.save();
    scheduleRefresh();
    // Closed by key from its row: the keyboard goes to the "Undo" that brings this thread
    // back, never to the row of another thread that moves into its place.
    emit keyboardMoves(QStringLiteral("row:") + threadID, {QStringLiteral("undoLine")});
}

QStringList HomeTabView::keyboardAfterReopening(const QString& threadID)
{
    // Its row, else the hero that shows it; a row folded away under "See all" leaves the
    // keyboard on that, and a thread listed nowhere on the page on the Today heading:
    // never on another thread's control.
    return {QStringLiteral("row:") + threadID, QStringLiteral("hero:") + threadID, QStringLiteral("todaySeeAll"),
        QStringLiteral("todayHeading")};
}

void HomeTabView::closeIfOpen(const QString& threadID)
{
    // closeOrReopen() would reopen a closed thread, so a late or repeated "close" has to be
    // stopped here.
    const auto thread = storedThread(threadID);
    if (thread && thread->status == kOpen)
        closeOrReopen(threadID);
}

void HomeTabView::endSettling(const QString& threadID)
{
    // False when settling has already ended, as when an earlier timer for the same thread ran
    // first; then there is nothing to redraw.
    if (!m_settling.remove(threadID))
        return;
    emit viewStateChanged();
    refresh();
}

void HomeTabView::undoClose(QPointer<Brain> brain, QPointer<ThreadStore> threads, QPointer<AppState> state,
    const QString& threadID, const std::optional<QString>& savedStart)
{
    // The offer can outlive any of the three stores. If one is gone, nothing is changed, rather
    // than half of it.
    if (!brain || !threads || !state)
        return;
    // Only while the close still stands: never a removed thread, nor one reopened since.
    const auto thread = threads->threadWithID(threadID);
    if (!thread || !HomeTabLists::isClosed(*thread))
        return;
    brain->reopenThread(threadID);
    // Reverses both edits the close made to today: the decision goes back to "open", and the start
    // pick to what it was before, also when that was none.
    state->editToday([&](Day& d) {
        d.decisions.insert(threadID, kOpen);
        d.startFrom = savedStart;
    });
    state->save();
}

void HomeTabView::removeOpenThread(const QString& threadID)
{
    const auto thread = storedThread(threadID);
    if (!thread)
        return;
    m_stores.brain.removeThread(*thread);
    AppState& state = m_stores.state;
    // Today is edited and saved only if the removed thread was the one to start from.
    if (state.today().startFrom == threadID) {
        state.editToday([](Day& d) { d.startFrom.reset(); });
        state.save();
    }
    keyboardAfterRemoving(threadID);
}

void HomeTabView::removeThreadAction(const QString& threadID)
{
    if (const auto thread = storedThread(threadID)) {
        // Unlike removeOpenThread(), this leaves today's start pick as it is.
        m_stores.brain.removeThread(*thread);
        keyboardAfterRemoving(threadID);
    }
}

void HomeTabView::undoTaken(const QString& threadID)
{
    // "Undo" pressed by key: the keyboard follows the thread back to what stands for it
    // now, a closed one to its closed line. Any page whose "Undo" had the keyboard
    // follows, also one opened after the close or removal was made: the keyboard moves
    // only from the line it was on.
    const auto thread = storedThread(threadID);
    if (!thread)
        return;
    // The places are in order of preference. Undoing the removal of a closed thread puts its
    // closed line first, ahead of a row it does not have.
    QStringList places = keyboardAfterReopening(threadID);
    if (HomeTabLists::isClosed(*thread))
        places.prepend(QStringLiteral("closed:") + threadID);
    emit keyboardMoves(QStringLiteral("undoLine"), places);
}

void HomeTabView::keyboardAfterRemoving(const QString& threadID)
{
    // Removed by key from its row, its closed line or the hero: the keyboard goes to the
    // "Undo" that brings the thread back, never to the thread that moves into its place.
    for (const QString& from : {QStringLiteral("row:"), QStringLiteral("closed:"), QStringLiteral("hero:")})
        emit keyboardMoves(from + threadID, {QStringLiteral("undoLine")});
}

void HomeTabView::pickUpIfPlaced(const QString& threadID)
{
    const auto thread = storedThread(threadID);
    // A thread without a last place has nowhere to go back to, so the click is dropped.
    if (thread && thread->lastLocation && m_actions.pickUp)
        m_actions.pickUp(*thread);
}

void HomeTabView::reopenByID(const QString& threadID)
{
    m_stores.brain.reopenThread(threadID);
    emit keyboardMoves(QStringLiteral("closed:") + threadID, keyboardAfterReopening(threadID));
}

void HomeTabView::dismissReopened() { m_stores.brain.clearReopened(); }

void HomeTabView::keepReopenedClosed()
{
    // The notice can still be on screen after its thread left the store; then there is nothing to
    // close again.
    if (const auto& reopened = m_stores.brain.reopened(); reopened && storedThread(reopened->id))
        m_stores.brain.keepClosed(reopened->id);
}

// --- The page's controls ---

void HomeTabView::setViewState(bool& field, bool value)
{
    // An unchanged value sends no signal, so bindings are not evaluated again for nothing.
    if (field == value)
        return;
    field = value;
    emit viewStateChanged();
}

// Opens or closes an area and says whether the change should spring.
void HomeTabView::setOpen(bool& field, bool value, bool springs)
{
    if (field == value)
        return;
    // Told before the field changes, so whoever reacts to the field already sees the right
    // m_springs. When the field does not change, the early return leaves m_springs alone too.
    if (springs != m_springs) {
        m_springs = springs;
        emit springsChanged();
    }
    setViewState(field, value);
}

// A toggle springs in both directions; the plain hide and close calls below do not.
void HomeTabView::toggleDescribeLead() { setOpen(m_describeLead, !m_describeLead, true); }
void HomeTabView::hideDescribeLead() { setOpen(m_describeLead, false, false); }
void HomeTabView::toggleNewThread() { setOpen(m_describeOpen, !m_describeOpen, true); }
void HomeTabView::closeNewThread() { setOpen(m_describeOpen, false, false); }

QObject* HomeTabView::makeDescribe(QObject* owner, bool inNewThreadArea)
{
    if (!describeMaker || !owner)
        return nullptr;
    QPointer<HomeTabView> self(this);
    // The callback closes whichever area the model was made for. It checks the guarded pointer
    // first, as the model belongs to `owner` and may outlast this page.
    QObject* model = describeMaker(owner, [self, inNewThreadArea] {
        if (!self)
            return;
        if (inNewThreadArea)
            self->closeNewThread();
        else
            self->hideDescribeLead();
    });
    // An object handed to QML from C++ can otherwise be claimed, and deleted, by the engine's
    // garbage collector.
    if (model)
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

// Goes through the control, which reads and sets the flag with the lambdas from the constructor,
// so setShowAllToday() is where the change arrives.
void HomeTabView::toggleShowAllToday() { m_todaySeeAll->toggle(false); }
void HomeTabView::toggleShowAllClosed() { m_closedList->seeAll()->toggle(false); }
void HomeTabView::toggleShowResting() { setShowResting(!m_showResting); }

void HomeTabView::setShowAllToday(bool on)
{
    setViewState(m_showAllToday, on);
    // A full refresh, because folding is part of todayLists(). The Closed and Earlier setters
    // below refresh just their own section.
    refresh();
}

void HomeTabView::setShowAllClosed(bool on)
{
    setViewState(m_showAllClosed, on);
    m_closedList->refresh();
}

void HomeTabView::setShowResting(bool on)
{
    setViewState(m_showResting, on);
    m_earlierSection->refresh();
}

std::optional<WorkThread> HomeTabView::recentlyLeftOpenThread() const
{
    // Brain remembers an id; the thread behind it may have been closed or removed since, and then
    // it does not count.
    const auto thread = m_stores.threads.threadWithID(m_stores.brain.recentlyLeftThread());
    if (thread && thread->status == kOpen)
        return thread;
    return std::nullopt;
}

void HomeTabView::setNewThreadName(const QString& name)
{
    if (name == m_newThreadName)
        return;
    m_newThreadName = name;
    emit viewStateChanged();
}

// Uses the same trimming as addNamedThread(), so the button is enabled exactly when adding would
// get past the name check: "  " is not enough, " a " is.
bool HomeTabView::addEnabled() const { return HomeTabLists::trimmedName(m_newThreadName).has_value(); }

bool HomeTabView::addNamedThread()
{
    const std::optional<QString> name = HomeTabLists::trimmedName(m_newThreadName);
    if (!name)
        return false;
    ThreadStore& store = m_stores.threads;
    // The trimmed name is used for both the id and the title, so stray spaces reach neither.
    const WorkThread thread = HomeTabLists::namedThread(*name, store.newThreadID(*name));
    store.edit([&](QList<WorkThread>& threads) { threads.append(thread); });
    store.save();
    // Cleared only after a successful add; a blank entry returns earlier and leaves the field as
    // typed.
    m_newThreadName.clear();
    if (m_describeOpen)
        setOpen(m_describeOpen, false, false);
    emit viewStateChanged();
    // The area closes with the field: what was made is said, as it shows only further down.
    if (Theme* theme = Theme::instance())
        theme->announce(addedText(thread.title));
    return true;
}

void HomeTabView::pickUpHero()
{
    // m_heroThread is a copy from the last refresh. Only its id is used, and pickUpIfPlaced()
    // reads the thread again.
    if (m_heroThread)
        pickUpIfPlaced(m_heroThread->id);
}

void HomeTabView::closeMyDay()
{
    if (m_actions.closeMyDay)
        m_actions.closeMyDay();
}

// --- Published values ---

QStringList HomeTabView::settlingIDs() const
{
    QStringList ids(m_settling.cbegin(), m_settling.cend());
    // A QSet has no fixed order; sorting keeps the published list the same for the same ids.
    ids.sort();
    return ids;
}

QString HomeTabView::describeLeadLabel() const
{
    return m_describeLead ? QStringLiteral("Cancel") : QStringLiteral("Tell Vesk what you are working on");
}

QVariantList HomeTabView::placeholderRows()
{
    const auto row = [](int bar, int icons) {
        return QVariantMap{{QStringLiteral("bar"), bar}, {QStringLiteral("icons"), icons}};
    };
    return {row(220, 3), row(160, 2), row(260, 3)};
}

QStringList HomeTabView::earlierIDs() const
{
    QStringList ids;
    for (const WorkThread& t : m_earlier)
        ids << t.id;
    return ids;
}

QStringList HomeTabView::closedIDs() const
{
    QStringList ids;
    // No section gives an empty list, so callers need not tell "no section" from "no ids".
    if (m_closed)
        for (const WorkThread& t : m_closed->threads)
            ids << t.id;
    return ids;
}

// The page's fixed texts by key. refresh() reads "waiting" from here as well, so renaming that key
// would leave the sighting line empty without any error.
QVariantMap HomeTabView::texts()
{
    return {
        {QStringLiteral("intro1"),
            QStringLiteral("Go back to your work. Spend a few minutes on something, then move to the next thing. "
                           "Your first thread appears here.")},
        {QStringLiteral("intro2"), QStringLiteral("Vesk lives in your panel, top right. Click its tab icon any time.")},
        {QStringLiteral("intro3"),
            QStringLiteral("When you open your browser, it does not ask if Vesk may control it. Vesk only reads the "
                           "address of the tab in front.")},
        {QStringLiteral("waiting"), QStringLiteral("Waiting for your first window…")},
        {QStringLiteral("noPickUp"), QStringLiteral("Your last tabs show up here as you work.")},
        {QStringLiteral("today"), QStringLiteral("Today")},
        {QStringLiteral("closed"), QStringLiteral("Closed")},
        {QStringLiteral("todayEmpty"), QStringLiteral("Open something you are working on. Vesk sorts it in a few seconds.")},
        {QStringLiteral("newThreadHelp"),
            QStringLiteral("New thread: type its name, or describe your work and Vesk makes threads from it")},
        {QStringLiteral("newThread"), QStringLiteral("New thread")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("namePlaceholder"), QStringLiteral("Name a new thread")},
        {QStringLiteral("add"), QStringLiteral("Add")},
        {QStringLiteral("resting"), QStringLiteral("Your day is resting.")},
        {QStringLiteral("beforeYouGo"), QStringLiteral("Before you go")},
    };
}

} // namespace vesk

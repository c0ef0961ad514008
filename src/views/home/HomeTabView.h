#pragma once

#include "model/History.h"
#include "model/WorkThread.h"
#include "sorting/Brain.h"
#include "views/cards/QuestionActions.h"
#include "views/home/HomeTabLists.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class AllClosedBlock;
class ClosedList;
class EarlierSection;
class HomeRowList;
class SeeAllControl;
class AppState;
class Delays;
class NoteLine;
class NotedToday;
class OpenThreadID;
class QuestionBlock;
class ReopenBlock;
class Runtime;
class SeeingLayer;
class ThreadHero;
class ThreadStore;
class ThreadTabs;

// The Home tab's page: the first-run page while the store holds no thread, otherwise
// the pick-up hero (or the all-closed block), the reopen and question blocks, Today,
// the places not in a thread, Earlier and Closed. It owns the page's view state (what
// is unfolded, the settling threads, the typed name) and recomputes everything from
// one snapshot of the stores per refresh, coalesced to once per event-loop turn.
// A fresh one is made each time the tab is shown. Main thread only.
class HomeTabView final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/cards/AllClosedBlock.h")
    Q_MOC_INCLUDE("views/cards/NotedToday.h")
    Q_MOC_INCLUDE("views/cards/QuestionBlock.h")
    Q_MOC_INCLUDE("views/cards/ReopenBlock.h")
    Q_MOC_INCLUDE("views/home/ClosedList.h")
    Q_MOC_INCLUDE("views/home/EarlierSection.h")
    Q_MOC_INCLUDE("views/home/HomeRowList.h")
    Q_MOC_INCLUDE("views/home/SeeAllControl.h")
    Q_MOC_INCLUDE("views/threads/NoteLine.h")
    Q_MOC_INCLUDE("views/threads/OpenThreadID.h")
    Q_MOC_INCLUDE("views/threads/ThreadHero.h")
    Q_MOC_INCLUDE("views/threads/ThreadTabs.h")
    Q_PROPERTY(bool narrow READ narrow WRITE setNarrow NOTIFY narrowChanged)
    Q_PROPERTY(bool firstRun READ firstRun NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // View state.
    Q_PROPERTY(bool describeLead READ describeLead NOTIFY viewStateChanged)
    // Whether the page can offer "Describe my work" (the shell gave it a maker).
    Q_PROPERTY(bool canDescribe READ canDescribe CONSTANT)
    Q_PROPERTY(bool describeOpen READ describeOpen NOTIFY viewStateChanged)
    // Whether the last opening or closing of the describe lead or the new-thread area
    // moves: the user's own toggle does; a finished describe view or an added thread
    // closes at once. Told before the flip it belongs to.
    Q_PROPERTY(bool springs READ springs NOTIFY springsChanged)
    Q_PROPERTY(bool showAllToday READ showAllToday NOTIFY viewStateChanged)
    Q_PROPERTY(bool showAllClosed READ showAllClosed NOTIFY viewStateChanged)
    Q_PROPERTY(bool showResting READ showResting NOTIFY viewStateChanged)
    Q_PROPERTY(QStringList settling READ settlingIDs NOTIFY viewStateChanged)
    Q_PROPERTY(QString newThreadName READ newThreadName WRITE setNewThreadName NOTIFY viewStateChanged)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY viewStateChanged)
    Q_PROPERTY(vesk::OpenThreadID* openTabs READ openTabs CONSTANT)
    // First-run page.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString sightingLine READ sightingLine NOTIFY changed)
    Q_PROPERTY(QString sightingBundleID READ sightingBundleID NOTIFY changed)
    Q_PROPERTY(QString describeLeadLabel READ describeLeadLabel NOTIFY viewStateChanged)
    Q_PROPERTY(QVariantList placeholderRows READ placeholderRows CONSTANT)
    // Top block.
    Q_PROPERTY(bool allClosed READ allClosed NOTIFY changed)
    Q_PROPERTY(vesk::AllClosedBlock* allClosedBlock READ allClosedBlock NOTIFY changed)
    Q_PROPERTY(QString heroID READ heroID NOTIFY changed)
    Q_PROPERTY(vesk::ThreadHero* hero READ hero NOTIFY changed)
    Q_PROPERTY(vesk::ThreadTabs* heroTabs READ heroTabs NOTIFY changed)
    Q_PROPERTY(vesk::NoteLine* heroNote READ heroNote NOTIFY changed)
    Q_PROPERTY(QString pickUpLabel READ pickUpLabel NOTIFY changed)
    // Reopen and question blocks.
    Q_PROPERTY(vesk::ReopenBlock* reopenBlock READ reopenBlock NOTIFY changed)
    Q_PROPERTY(vesk::QuestionBlock* questionBlock READ questionBlock NOTIFY changed)
    // Today.
    Q_PROPERTY(QString todaySmall READ todaySmall NOTIFY changed)
    Q_PROPERTY(vesk::NotedToday* todayNoted READ todayNoted NOTIFY changed)
    Q_PROPERTY(bool todayEmptyText READ todayEmptyText NOTIFY changed)
    Q_PROPERTY(vesk::HomeRowList* todayRows READ todayRows CONSTANT)
    Q_PROPERTY(bool todaySeeAll READ todaySeeAll NOTIFY changed)
    Q_PROPERTY(vesk::SeeAllControl* todaySeeAllControl READ todaySeeAllControl CONSTANT)
    Q_PROPERTY(bool dayEndShown READ dayEndShown NOTIFY changed)
    Q_PROPERTY(bool dayResting READ dayResting NOTIFY changed)
    // The places not in a thread, Earlier and Closed.
    Q_PROPERTY(vesk::NotedToday* notedToday READ notedToday NOTIFY changed)
    Q_PROPERTY(bool earlierShown READ earlierShown NOTIFY changed)
    Q_PROPERTY(vesk::EarlierSection* earlierSection READ earlierSection CONSTANT)
    Q_PROPERTY(bool closedShown READ closedShown NOTIFY changed)
    Q_PROPERTY(QString closedSmall READ closedSmall NOTIFY changed)
    Q_PROPERTY(vesk::ClosedList* closedList READ closedList CONSTANT)

public:
    struct Stores {
        Runtime& runtime;
        Brain& brain;
        ThreadStore& threads;
        AppState& state;
        SeeingLayer& seeing;
        Delays& delays;
    };

    // What the page calls back into the application with (the shell fills them from its
    // Home actions, holding them weakly); empty ones do nothing.
    struct Actions {
        std::function<void(const WorkThread&)> pickUp;
        std::function<void(const WorkThread&, const WorkThread::Location&)> openTab;
        std::function<void(const WorkThread::Location&)> openPlace;
        std::function<void()> closeMyDay;
        // The answers to the question asked now, owned by the caller; none without one.
        std::function<QuestionActions*()> question;
    };

    // How long a thread closed from the page keeps its place before the lists move it.
    static constexpr double settleSeconds = 0.8;

    HomeTabView(Stores stores, Actions actions, bool narrow, bool describeLead, QObject* parent = nullptr);
    ~HomeTabView() override;

    // Makes the describe-my-work model (the shell sets it; the views cannot reach the AI
    // client). Empty: the page offers no describing.
    std::function<QObject*(QObject* owner, std::function<void()> onDone)> describeMaker;

    bool canDescribe() const { return bool(describeMaker); }
    bool narrow() const { return m_narrow; }
    void setNarrow(bool narrow);
    bool firstRun() const { return m_firstRun; }
    static QVariantMap texts();

    bool describeLead() const { return m_describeLead; }
    bool describeOpen() const { return m_describeOpen; }
    bool springs() const { return m_springs; }
    bool showAllToday() const { return m_showAllToday; }
    bool showAllClosed() const { return m_showAllClosed; }
    bool showResting() const { return m_showResting; }
    const QSet<QString>& settling() const { return m_settling; }
    QStringList settlingIDs() const;
    QString newThreadName() const { return m_newThreadName; }
    void setNewThreadName(const QString& name);
    bool addEnabled() const;
    OpenThreadID* openTabs() const { return m_openTabs; }

    QString headline() const { return m_headline; }
    QString sightingLine() const { return m_sightingLine; }
    QString sightingBundleID() const { return m_sightingBundleID; }
    QString describeLeadLabel() const;
    static QVariantList placeholderRows();

    bool allClosed() const { return m_allClosed; }
    AllClosedBlock* allClosedBlock() const { return m_allClosedBlock; }
    QString heroID() const { return m_heroThread ? m_heroThread->id : QString(); }
    const std::optional<WorkThread>& heroThread() const { return m_heroThread; }
    const QList<DayEntry>& heroEntries() const { return m_heroEntries; }
    ThreadHero* hero() const { return m_hero; }
    ThreadTabs* heroTabs() const { return m_heroTabs; }
    NoteLine* heroNote() const { return m_heroNote; }
    QString pickUpLabel() const { return m_pickUpLabel.value_or(QString()); }
    ReopenBlock* reopenBlock() const { return m_reopenBlock; }
    QuestionBlock* questionBlock() const { return m_questionBlock; }

    QString todaySmall() const { return m_todaySmall; }
    const HomeTabLists::TodayLists& todayLists() const { return m_today; }
    NotedToday* todayNoted() const { return m_todayNoted; }
    bool todayEmptyText() const { return m_todayEmptyText; }
    HomeRowList* todayRows() const { return m_todayRows; }
    bool todaySeeAll() const { return m_today.open.size() >= HomeTabLists::todayFoldAt; }
    SeeAllControl* todaySeeAllControl() const { return m_todaySeeAll; }
    bool dayEndShown() const { return m_dayEndShown; }
    bool dayResting() const { return m_dayResting; }
    NotedToday* notedToday() const { return m_notedToday; }
    const QList<DayEntry>& notedTodayEntries() const { return m_notedEntries; }
    const QList<WorkThread>& earlierThreads() const { return m_earlier; }
    QStringList earlierIDs() const;
    bool earlierShown() const { return !m_earlier.isEmpty(); }
    EarlierSection* earlierSection() const { return m_earlierSection; }
    ClosedList* closedList() const { return m_closedList; }
    bool closedShown() const { return m_closed.has_value(); }
    const std::optional<HomeTabLists::ClosedSection>& closedSection() const { return m_closed; }
    QString closedSmall() const { return m_closed ? m_closed->smallText : QString(); }
    QStringList closedIDs() const;
    // The recent places and entries read in the last refresh, for the rows.
    const History::PlacesByThread& recentTitles() const { return m_recentTitles; }
    const History::PlacesByThread& recentPlaces() const { return m_recentPlaces; }
    const QList<WorkThread>& threadsSnapshot() const { return m_threads; }
    int refreshCount() const { return m_refreshes; }
    // The thread the user just stepped out of, while it is still open.
    std::optional<WorkThread> recentlyLeftOpenThread() const;

    // Recomputes now from one snapshot of the stores.
    Q_INVOKABLE void refresh();

    // --- Closing and reopening ---
    // Closes an open thread, reopens a closed one; the store is read again here, so a
    // row's stale copy never decides. A thread no longer in the store changes nothing.
    Q_INVOKABLE void closeOrReopen(const QString& threadID);
    Q_INVOKABLE void closeIfOpen(const QString& threadID);
    Q_INVOKABLE void closeThreadAction(const QString& threadID) { closeOrReopen(threadID); }
    // The delayed end of closing: the thread leaves `settling`.
    void endSettling(const QString& threadID);
    // The undo of a close: reopens the thread while it is still closed and puts back
    // tomorrow's pick. Holds the stores weakly, so it may run after the page is gone.
    static void undoClose(QPointer<Brain> brain, QPointer<ThreadStore> threads, QPointer<AppState> state,
        const QString& threadID, const std::optional<QString>& savedStart);
    Q_INVOKABLE void removeOpenThread(const QString& threadID);
    Q_INVOKABLE void removeThreadAction(const QString& threadID);
    Q_INVOKABLE void pickUpIfPlaced(const QString& threadID);
    Q_INVOKABLE void reopenByID(const QString& threadID);
    Q_INVOKABLE void dismissReopened();
    Q_INVOKABLE void keepReopenedClosed();

    // --- The page's controls ---
    Q_INVOKABLE void toggleDescribeLead();
    Q_INVOKABLE void hideDescribeLead();
    Q_INVOKABLE void toggleNewThread();
    Q_INVOKABLE void closeNewThread();
    // A fresh describe-my-work model owned by `owner`, or null without a maker. Finishing
    // in it closes the place it was opened from: the new-thread area or the describe lead.
    Q_INVOKABLE QObject* makeDescribe(QObject* owner, bool inNewThreadArea);
    // Starts a thread by the typed name; false when the name is blank.
    Q_INVOKABLE bool addNamedThread();
    // What a screen reader is told of a thread started by name.
    static QString addedText(const QString& title) { return QStringLiteral("Added ") + title + QLatin1Char('.'); }
    Q_INVOKABLE void toggleShowAllToday();
    Q_INVOKABLE void toggleShowAllClosed();
    Q_INVOKABLE void toggleShowResting();
    Q_INVOKABLE void pickUpHero();
    Q_INVOKABLE void closeMyDay();

signals:
    void changed();
    void viewStateChanged();
    void springsChanged();
    void narrowChanged();
    // A thread moved out of the place keyed `from`: the keyboard, if it was there, goes
    // to the first of the places keyed `to` that shows, each standing for the same thread
    // (keys: "row:<id>" an open thread's row, "closed:<id>" a closed one's, "hero:<id>"
    // the pick-up hero's head, "undoLine" the line that undoes a close).
    void keyboardMoves(const QString& from, const QStringList& to);

public:
    // Where the keyboard goes once the thread came back (reopened, or its close undone):
    // its open row, else the hero that shows it, else Today's "See all" or heading.
    static QStringList keyboardAfterReopening(const QString& threadID);
    // A thread removed: the keyboard that was on it goes to the "Undo" line.
    void keyboardAfterRemoving(const QString& threadID);

private:
    // Flips the describe lead or the new-thread area, with or without their springs.
    void setOpen(bool& field, bool value, bool springs);
    void scheduleRefresh();
    void updateHero(const std::optional<WorkThread>& thread, const QDateTime& now);
    void updateBlocks();
    void setViewState(bool& field, bool value);
    void setShowAllToday(bool on);
    void setShowAllClosed(bool on);
    void setShowResting(bool on);
    std::optional<WorkThread> storedThread(const QString& id) const;
    void undoTaken(const QString& threadID);

    Stores m_stores;
    Actions m_actions;
    bool m_narrow;
    bool m_pending = false;
    int m_refreshes = 0;

    // View state.
    bool m_describeLead;
    bool m_describeOpen = false;
    bool m_springs = true;
    bool m_showAllToday = false;
    bool m_showAllClosed = false;
    bool m_showResting = false;
    QSet<QString> m_settling;
    QString m_newThreadName;
    OpenThreadID* m_openTabs;

    // The last refresh.
    QList<WorkThread> m_threads;
    HomeTabLists::Index m_index;
    bool m_firstRun = true;
    bool m_allClosed = false;
    QString m_headline;
    QString m_sightingLine;
    QString m_sightingBundleID;
    History::PlacesByThread m_recentTitles;
    History::PlacesByThread m_recentPlaces;
    HomeTabLists::TodayLists m_today;
    QString m_todaySmall;
    bool m_todayEmptyText = false;
    bool m_dayEndShown = false;
    bool m_dayResting = false;
    QList<DayEntry> m_notedEntries;
    QList<WorkThread> m_earlier;
    std::optional<HomeTabLists::ClosedSection> m_closed;

    std::optional<WorkThread> m_heroThread;
    QList<DayEntry> m_heroEntries;
    std::optional<QString> m_pickUpLabel;
    ThreadHero* m_hero = nullptr;
    ThreadTabs* m_heroTabs = nullptr;
    NoteLine* m_heroNote = nullptr;
    std::optional<WorkThread> m_heroFor;
    std::optional<QString> m_heroLineFor;
    std::optional<QString> m_heroBundleFor;
    AllClosedBlock* m_allClosedBlock = nullptr;
    NotedToday* m_todayNoted = nullptr;
    NotedToday* m_notedToday = nullptr;
    HomeRowList* m_todayRows;
    SeeAllControl* m_todaySeeAll;
    EarlierSection* m_earlierSection;
    ClosedList* m_closedList;

    bool m_askQuestion = true;
    QPointer<QuestionActions> m_question;
    QuestionBlock* m_questionBlock = nullptr;
    std::optional<Brain::Stuck> m_questionFor;
    QuestionActions* m_questionBlockActions = nullptr;
    bool m_threadsChanged = false;
    ReopenBlock* m_reopenBlock = nullptr;
    std::optional<Brain::Reopened> m_reopenFor;
    QString m_reopenTitle;
};

} // namespace vesk

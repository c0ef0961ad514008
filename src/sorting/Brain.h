#pragma once

#include "model/Candidate.h"
#include "model/DayEntry.h"
#include "model/DayLog.h"
#include "model/RuleBook.h"
#include "model/Sighting.h"
#include "model/WorkThread.h"
#include "platform/Delays.h"
#include "platform/IdleClock.h"
#include "platform/RunningApp.h"
#include "sorting/Match.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QCoroTask>

#include <functional>
#include <optional>

class QTimer;

namespace vesk {

class AnswerBook;
class Runtime;
class SeeingLayer;
class Sorter;
class ThreadStore;

// The sorting engine's one long-lived object. It takes every place the observation
// layer publishes, waits for the user to stay, has the place sorted, attaches it to a
// thread, keeps today's place statistics from which it proposes and makes threads,
// notices closed threads coming back, raises the which-thread question and owns the
// pause. Main thread only.
class Brain final : public QObject {
    Q_OBJECT
    // The published fields. An optional field reads as an invalid QVariant (a date as
    // an invalid QDateTime) while it is absent, else as a QVariant holding its value.
    Q_PROPERTY(QVariant current READ currentValue NOTIFY currentChanged)
    Q_PROPERTY(QVariant undoOffer READ undoOfferValue NOTIFY undoOfferChanged)
    Q_PROPERTY(QVariant currentSighting READ currentSightingValue NOTIFY currentSightingChanged)
    Q_PROPERTY(QVariant candidates READ candidatesValue NOTIFY candidatesChanged)
    Q_PROPERTY(QVariant recent READ recentValue NOTIFY recentChanged)
    Q_PROPERTY(int savePoints READ savePoints NOTIFY savePointsChanged)
    Q_PROPERTY(int pulses READ pulses NOTIFY pulsesChanged)
    Q_PROPERTY(QVariant stuck READ stuckValue NOTIFY stuckChanged)
    Q_PROPERTY(QVariant reopened READ reopenedValue NOTIFY reopenedChanged)
    Q_PROPERTY(QVariant question READ questionValue NOTIFY questionChanged)
    Q_PROPERTY(QDateTime pausedUntil READ pausedUntilOrNull NOTIFY pausedUntilChanged)
    Q_PROPERTY(QDateTime pausedSince READ pausedSinceOrNull NOTIFY pausedSinceChanged)

public:
    // A which-thread question: an application whose window names cannot be read, or a
    // window that stays in no thread.
    struct Stuck {
        enum class Kind { unreadable, unplaced };
        Kind kind = Kind::unplaced;
        QString app;      // unreadable only
        QString bundleID; // unreadable only
        QDateTime since;  // unreadable only
        Sighting sighting; // unplaced only

        static Stuck unreadable(QString app, QString bundleID, QDateTime since)
        {
            Stuck s;
            s.kind = Kind::unreadable;
            s.app = std::move(app);
            s.bundleID = std::move(bundleID);
            s.since = std::move(since);
            return s;
        }
        static Stuck unplaced(Sighting sighting)
        {
            Stuck s;
            s.kind = Kind::unplaced;
            s.sighting = std::move(sighting);
            return s;
        }
        bool operator==(const Stuck& o) const
        {
            if (kind != o.kind)
                return false;
            if (kind == Kind::unreadable)
                return app == o.app && bundleID == o.bundleID && since == o.since;
            return sighting == o.sighting;
        }
    };

    // A closed thread that reopened by itself, offered to be closed again.
    struct Reopened {
        QString id;
        std::optional<QDateTime> closedAt;
        bool operator==(const Reopened&) const = default;
    };

    // An offer to undo the user's last correction; told apart by its id only.
    struct UndoOffer {
        QUuid id;
        QString text;
        std::function<void()> undo;
        // The thread the undo brings back, if it brings one back (a close, a removal).
        QString threadID;
    };

    struct Recent {
        QString threadID;
        Sighting sighting;
        QDateTime left;
    };

    struct PlaceStats {
        qint64 visits = 0;
        qint64 seconds = 0;
        bool operator==(const PlaceStats&) const = default;
    };

    struct Pending {
        QString threadID;
        Sighting sighting;
    };

    struct Displaced {
        QString threadID;
        std::optional<WorkThread::Location> location;
        std::optional<QDateTime> touched;
    };

    struct Outside {
        std::optional<QString> threadID;
        QDateTime left;
    };

    struct LastPlace {
        QString key;
        QDateTime at;
    };

    static constexpr double dwell = 10.0;
    static constexpr qint64 stayForPlace = 120;
    static constexpr qint64 settleSeconds = 600;
    static constexpr qint64 reopenSeconds = 600;
    static constexpr qint64 closedSpan = 1209600;
    static constexpr qint64 recentSpan = 600;
    static constexpr qint64 candidateSeconds = 120;
    static constexpr qint64 proposeSeconds = 300;
    static constexpr qint64 stuckSeconds = 900;
    static constexpr qint64 endIdleSeconds = 60;
    static constexpr double confident = 0.8;

    // Loads the rules, today's day log and the stored pause, counts today, repairs cut
    // thread titles and subscribes to the observation layer's current sighting. The
    // layer, store, idle clock, sorter and delays must outlive the Brain.
    Brain(Runtime& runtime, SeeingLayer& seeing, ThreadStore& threads, IdleClock& idle, Sorter& sorter,
          Delays& delays, QObject* parent = nullptr);
    ~Brain() override;

    // Chat and mail applications (the which-thread question leaves them alone).
    static const QSet<QString>& talkApps();
    // Chat applications whose windows are filed as talk without asking.
    static const QSet<QString>& chatApps();
    // Editors, terminals and AI chat apps: their other windows stay out of the recent lines.
    static const QSet<QString>& workbenchApps();

    // --- Published state ---
    const std::optional<Match>& current() const { return m_current; }
    const std::optional<UndoOffer>& undoOffer() const { return m_undoOffer; }
    const std::optional<Sighting>& currentSighting() const { return m_currentSighting; }
    const QList<Candidate>& candidates() const { return m_candidates; }
    const std::optional<Recent>& recent() const { return m_recent; }
    int savePoints() const { return m_savePoints; }
    int pulses() const { return m_pulses; }
    const std::optional<Stuck>& stuck() const { return m_stuck; }
    const std::optional<Reopened>& reopened() const { return m_reopened; }
    const std::optional<Stuck>& question() const { return m_question; }
    const std::optional<QDateTime>& pausedUntil() const { return m_pausedUntil; }
    const std::optional<QDateTime>& pausedSince() const { return m_pausedSince; }
    QDateTime pausedUntilOrNull() const { return m_pausedUntil.value_or(QDateTime()); }
    QDateTime pausedSinceOrNull() const { return m_pausedSince.value_or(QDateTime()); }
    QVariant currentValue() const { return variantOf(m_current); }
    QVariant undoOfferValue() const { return variantOf(m_undoOffer); }
    QVariant currentSightingValue() const { return variantOf(m_currentSighting); }
    QVariant candidatesValue() const { return QVariant::fromValue(m_candidates); }
    QVariant recentValue() const { return variantOf(m_recent); }
    QVariant stuckValue() const { return variantOf(m_stuck); }
    QVariant reopenedValue() const { return variantOf(m_reopened); }
    QVariant questionValue() const { return variantOf(m_question); }

    void setCurrent(std::optional<Match> match);
    void setUndoOffer(std::optional<UndoOffer> offer);
    void setQuestion(std::optional<Stuck> question);
    // The pause end as the views set it; the observation layer and the stored value
    // follow only through pause(), unpause() and savePause().
    void setPausedUntil(std::optional<QDateTime> until);

    // --- Stores ---
    RuleBook& rules() { return m_rules; }
    DayLog& dayLog() { return m_dayLog; }
    ThreadStore& threads() { return m_threads; }

    // --- Working state, read by the other operations and by tests ---
    const QHash<QString, PlaceStats>& stats() const { return m_stats; }
    const QHash<QString, Sighting>& placeSamples() const { return m_placeSamples; }
    const QHash<QString, QString>& group() const { return m_group; }
    const QHash<QString, int>& switches() const { return m_switches; }
    const QSet<QString>& pairAsked() const { return m_pairAsked; }
    const QHash<QString, qint64>& settleTime() const { return m_settleTime; }
    const QHash<QString, qint64>& closedStay() const { return m_closedStay; }
    const QSet<QString>& offeredToday() const { return m_offeredToday; }
    const std::optional<Pending>& pendingPlace() const { return m_pendingPlace; }
    void clearPendingPlace() { m_pendingPlace.reset(); }
    const std::optional<Displaced>& displaced() const { return m_displaced; }
    void clearDisplaced() { m_displaced.reset(); }
    const std::optional<Outside>& outside() const { return m_outside; }
    const QSet<QString>& joining() const { return m_joining; }
    int askedCount() const { return m_askedCount; }
    // The sighting the running dwell timer was started for.
    const std::optional<Sighting>& dwelling() const { return m_dwellSighting; }
    const QTimer* dwellTimer() const { return m_dwellTimer; }

    // --- Intake and sorting (BrainIntake.cpp) ---
    // Every new place from the observation layer (none when nothing noted is in front).
    void see(std::optional<Sighting> sighting);
    // The dwell timer's end: hands the place it was started for to the sorting, in a
    // task of its own after this returns. Called by the timer; tests call it by hand.
    void fireDwell();
    QCoro::Task<> sortAfterDwell(Sighting sighting);
    void applyAnswer(const Match& answer, const Sighting& sighting);
    static void touchThread(WorkThread& thread, const Sighting& sighting);
    void countToday();
    void addClosedStay(const Sighting& sighting, const std::optional<Match>& match, qint64 seconds);

    QList<WorkThread> recentlyClosed() const;
    QList<QString> recentLines(const Sighting& sighting) const;
    static QString recentLine(const DayEntry& entry, const QHash<QString, QString>& threadNames);

    // --- Candidates, proposals, new threads, pair and join questions (BrainPlaces.cpp) ---
    void decidePlace(const Sighting& sighting, const std::optional<Match>& match);
    QHash<QString, PlaceStats> groupedStats(const QHash<QString, PlaceStats>& stats, const QString& groupKey) const;
    void makeThread(Candidate candidate, bool byTolm, bool replaceVague);

    void countSwitch(const QString& key, const Sighting& sighting);
    void notePlace(const QString& key, const Sighting& sighting);
    void askTogetherToday(const Candidate& candidate, const QString& key, const Sighting& sighting);
    void joinGroups(const QString& a, const QString& b);
    bool seenOnEarlierDay(const QString& id);
    void proposeThread(const Candidate& candidate, const QList<Candidate>& others);
    void applyJoinAnswer(const QString& id, const std::optional<QString>& answer, const QList<Candidate>& others);
    void joinCandidate(Candidate candidate, const QString& threadID);
    void joinCandidates(const QList<Candidate>& list, const QString& threadID);
    void joinIntoNewThread(const QList<Candidate>& others, const QString& id);
    // The group of a candidate key: its entry in the group map, else the key itself.
    QString groupOf(const QString& key) const;
    static QString pairKey(const QString& a, const QString& b);

    // --- Closed threads coming back (BrainReopen.cpp) ---
    void checkReopen();
    void noteReopened(const QString& threadID);
    void reopenThread(const QString& threadID);
    void clearReopened();
    void keepClosed(const QString& threadID);

    // --- The which-thread question (BrainQuestions.cpp) ---
    std::optional<Stuck> checkStuck();
    void refreshStuck();
    void clearStuck();
    void clearQuestion();

    // --- Pausing ---
    void pause(bool forAnHour);
    void unpause();
    bool isPaused() const;
    bool isPausedIndefinitely() const;
    QString pauseText() const;
    std::optional<QDateTime> pausedEarlierToday() const;
    void savePause();
    // The end of a pause until turned on.
    static QDateTime distantFuture();

    static constexpr const char* kPausedUntilKey = "tolm.pausedUntil";
    static constexpr const char* kPausedSinceKey = "tolm.pausedSince";
    static constexpr const char* kPausedFirstTodayKey = "tolm.pausedFirstToday";


    // ==== Corrections, undo offers, forgetting and what to resume ====
    // (moving and assigning: BrainMoves.cpp; undo, notes and removal: BrainUndo.cpp;
    // forgetting: BrainForget.cpp; what to resume: BrainResume.cpp)

    // The thread to offer first, and whether the user is in it or just stepped out.
    struct ResumeChoice {
        WorkThread thread;
        bool inside = false;
    };

    static constexpr int undoSeconds = 30;

    // Moves a window into a thread, or out of all threads when threadID is absent,
    // rewriting what was written about it, and offers to undo it. onUndo runs after
    // the move's own undo.
    void moveSighting(const Sighting& sighting, const std::optional<QString>& threadID,
                      std::function<void()> onUndo = {});
    // The rewrite step of a move.
    void applyMove(const Sighting& sighting, const std::optional<QString>& threadID, bool isCurrent);
    // An application whose window names cannot be read goes to the thread (or counts
    // as not work) until the next day boundary at 04:00.
    void assignPlace(const QString& app, const QString& bundleID, const std::optional<QString>& threadID);
    // A new thread, named by the user, from a window.
    void startThread(const Sighting& sighting, const QString& name);
    // A new thread from a window, with the window moved into it; one Undo takes back both.
    void startThreadFromWindow(const Sighting& sighting, const QString& name);

    // Publishes a new undo offer, replacing any shown; it expires after 30 seconds.
    // `threadID` names the thread the undo brings back, if any.
    void offerUndo(const QString& text, std::function<void()> undo, const QString& threadID = {});
    // Takes the offer shown and runs its action (at most once), then tells `undoTaken`.
    void undo();
    // The end of an offer's 30 seconds: withdraws it when it is still the one shown.
    // Called by the offer's delay.
    void expireUndo(const QUuid& id);
    void removeThread(const WorkThread& thread);
    // Adds the note and saves; false when there is no such thread or the threads file
    // could not be written, and then the thread stays as it was.
    bool addNote(const QString& text, const QString& threadID);
    void adoptThread(const WorkThread& thread);

    // The remembered AI answers that forgetting reaches; none until the shell sets it.
    void setAnswerBook(AnswerBook* answers) { m_answerBook = answers; }
    // The running applications, in the platform's order (name and bundle id); asked
    // only to find the application of a thread's last place.
    void setRunningApps(std::function<QList<RunningApp>()> runningApps) { m_runningApps = std::move(runningApps); }
    // The running applications, front first; none until the shell sets how to list them.
    QList<RunningApp> runningApps() const { return m_runningApps ? m_runningApps() : QList<RunningApp>{}; }
    // Erases what was noted and decided in the last `minutes` minutes. False when one of
    // the logs that held them (the seen log, the request log, debug.log) could not be
    // rewritten; the stores say so themselves (`behind`).
    bool forgetRecent(int minutes);

    std::optional<QString> recentlyLeftThread() const;
    std::optional<ResumeChoice> resumeChoice(const std::optional<QString>& todayThread,
                                             const std::optional<QString>& yesterdayStart) const;
    std::optional<QString> threadsTouchedToday() const;
    bool touchedToday() const;
    std::optional<QString> lastPlaceBundleID(const WorkThread& thread) const;
    // ==== end of corrections, undo offers, forgetting and what to resume ====

    // ==== resting threads (BrainResting.cpp) ====
    // The open threads the user has not come back to for two workdays (weekday numbers,
    // 1 Sunday ... 7 Saturday): nothing sorted into them today, and two workdays passed
    // since their last activity or their reopening. Reads the stores, changes nothing.
    QSet<QString> restingIDs(const QList<int>& workdays, const QDateTime& now) const;
    // The same over recent places the caller has already read (`History::recentTitles`
    // with 14 days and 12 places), so a view that needs them too reads them once.
    QSet<QString> restingIDs(const QList<int>& workdays, const QDateTime& now,
                             const QHash<QString, QList<DayEntry>>& recent) const;
    // The same set, under the name the cards use.
    QSet<QString> restingThreadIDs(const QList<int>& workdays, const QDateTime& now) const;

signals:
    void currentChanged();
    void undoOfferChanged();
    // The offer `id` was taken and its action has run: a view whose "Undo" had the
    // keyboard hands it to what the undo brought back, the thread `threadID` if it names one.
    void undoTaken(const QUuid& id, const QString& threadID);
    void currentSightingChanged();
    void candidatesChanged();
    void recentChanged();
    void savePointsChanged();
    void pulsesChanged();
    void stuckChanged();
    void reopenedChanged();
    void questionChanged();
    void pausedUntilChanged();
    void pausedSinceChanged();
    // Forwards DayLog::changed: today's entries may have changed.
    void dayLogChanged();

private:
    template <class T>
    static QVariant variantOf(const std::optional<T>& value)
    {
        return value ? QVariant::fromValue(*value) : QVariant();
    }

    void repairCutTitles();
    void subscribe();
    void deliver(const std::optional<Sighting>& value);
    void setCurrentSighting(std::optional<Sighting> sighting);
    void setCandidatesFromDay();
    void setRecent(std::optional<Recent> recent);
    void setStuck(std::optional<Stuck> stuck);
    void setReopened(std::optional<Reopened> reopened);
    void setPausedSince(std::optional<QDateTime> since);
    void rollClosedStay();
    QString candidateKeyOfStats(const QString& statsKey) const;
    void setSample(const QString& statsKey, const Sighting& sighting);
    void putCandidate(const Candidate& candidate);
    QString today() const;

    QCoro::Task<> askTogetherTask(QString aKey, QString bKey, Sighting a, Sighting b, int switches);
    QCoro::Task<> askJoinTask(QString id, Candidate merged, QList<WorkThread> open, QList<WorkThread> closed,
                              QList<Candidate> others);

    Runtime& m_runtime;
    SeeingLayer& m_seeing;
    ThreadStore& m_threads;
    IdleClock& m_idle;
    IdleBound m_idleBound; // the last idle answer a closing stay was given
    Sorter& m_sorter;
    Delays& m_delays;
    RuleBook m_rules;
    DayLog m_dayLog;

    // Published.
    std::optional<Match> m_current;
    std::optional<UndoOffer> m_undoOffer;
    std::optional<Sighting> m_currentSighting;
    QList<Candidate> m_candidates;
    std::optional<Recent> m_recent;
    int m_savePoints = 0;
    int m_pulses = 0;
    std::optional<Stuck> m_stuck;
    std::optional<Reopened> m_reopened;
    std::optional<Stuck> m_question;
    std::optional<QDateTime> m_pausedUntil;
    std::optional<QDateTime> m_pausedSince;

    // The subscription: the last value passed on, and whether one was.
    std::optional<Sighting> m_delivered;
    bool m_hasDelivered = false;

    // Working state.
    QTimer* m_dwellTimer = nullptr;
    std::optional<Sighting> m_dwellSighting;
    QHash<QString, PlaceStats> m_stats;
    QString m_statsDay;
    std::optional<LastPlace> m_lastPlace;
    QHash<QString, Sighting> m_samples;
    QHash<QString, int> m_switches;
    QSet<QString> m_pairAsked;
    QHash<QString, QString> m_group;
    QHash<QString, Sighting> m_placeSamples;
    mutable QHash<QString, QString> m_candidateKeys;
    std::optional<Pending> m_pendingPlace;
    QHash<QString, qint64> m_settleTime;
    QSet<QString> m_pulsedToday;
    QString m_pulsedDay;
    QSet<QString> m_askedKeys;
    QString m_askedDay;
    int m_askedCount = 0;
    QHash<QString, qint64> m_closedStay;
    QSet<QString> m_offeredToday;
    QString m_closedStayDay;
    std::optional<Displaced> m_displaced;
    std::optional<Outside> m_outside;
    QSet<QString> m_joining;
    QString m_earlierDay;
    QSet<QString> m_earlierIDs;

    // ==== corrections, undo offers, forgetting and what to resume ====
    Match moveMatch(const std::optional<QString>& threadID) const;
    // The rule list an Undo puts back: `restored`, plus every rule that came after `mark`
    // was taken, each replacing the rules of its place as setting it did.
    static QList<Rule> withRulesAddedSince(QList<Rule> restored, const QList<Rule>& mark, const QList<Rule>& now);
    AnswerBook* m_answerBook = nullptr;
    std::function<QList<RunningApp>()> m_runningApps;
    Delays::Handle m_undoExpiry = 0;
};

} // namespace vesk

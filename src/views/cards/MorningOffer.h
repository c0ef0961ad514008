#pragma once

#include "model/Day.h"
#include "model/DayEntry.h"
#include "model/History.h"
#include "model/SeenEntry.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class AppState;
class Brain;
class Runtime;
class ThreadStore;

// What the morning card offers: at most three open threads with a last place, the
// thread to start the day with first. Everything is computed from the values read
// for one drawing; nothing is kept or written.
class MorningOffer {
public:
    // What the offer is computed from, read once per drawing.
    struct Inputs {
        QList<WorkThread> threads; // stored order
        std::optional<Day> yesterday;
        // Yesterday's day log; none when it cannot be read.
        std::optional<QList<DayEntry>> yesterdayEntries;
        QList<SeenEntry> yesterdaySeen;
        // Yesterday's time per thread, most first.
        QList<History::ThreadDay> yesterdayTotals;
        QSet<QString> resting;
        History::PlacesByThread recent;
        std::function<bool(const QString& address)> isFeedPage;
    };

    struct EveningPick {
        WorkThread thread;
        std::optional<QString> why;
    };
    struct LateNightPick {
        WorkThread thread;
        QDateTime until;
    };

    explicit MorningOffer(Inputs inputs);

    // Reads the stores and yesterday's files through History.
    static Inputs read(const Runtime& runtime, const ThreadStore& threads, const AppState& state, const Brain& brain);

    QList<WorkThread> offeredThreads() const;
    std::optional<EveningPick> eveningPick() const;
    std::optional<LateNightPick> lateNightPick() const;
    bool yesterdayWasHeavy() const;
    QList<History::ThreadDay> yesterdayOpenThreads() const;
    std::optional<WorkThread> threadForDay(const History::ThreadDay& day) const;
    QList<WorkThread> awakeOpenThreads() const;
    // Appends the thread when it is open, has a last place and is not in the list yet.
    static void addOffer(const std::optional<WorkThread>& thread, QList<WorkThread>& list);

    const Inputs& inputs() const { return m_in; }
    // The thread's recent places; empty when it has none.
    QList<DayEntry> recentOf(const QString& threadID) const { return m_in.recent.value(threadID); }

    static constexpr qint64 lateNightSeconds = 600;

private:
    std::optional<WorkThread> firstWithID(const QString& id) const;
    bool feedPlace(const WorkThread& thread) const;

    Inputs m_in;
};

} // namespace vesk

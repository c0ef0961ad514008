#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// The lower half of the resume card, worked out from plain values: the thread to go
// back to (the hero) with its line and pick-up button, up to three other open threads
// ("Also open"), or, with no open thread that has a place, the all-closed block or
// the first-thread hint; then the link to today's tabs that are in no thread.
struct ThreadsSection {
    enum class Variant { hero, alsoOpenOnly, noOpenThreads };

    struct Facts {
        QList<WorkThread> threads;                         // the store, stored order
        std::optional<WorkThread> resumeChoice;            // the engine's choice, when it made one
        QHash<QString, QList<DayEntry>> places;            // recent places by thread id, newest first
        QSet<QString> resting;                             // open threads that rest
        QList<DayEntry> todayEntries;                      // empty when the day log is not today's
        std::optional<QString> recentlyLeftThread;
        std::optional<QString> threadInFront;              // the match in front, when a thread
        bool reopenedShown = false;                        // a reopen block stands above
        bool questionShown = false;                        // a which-thread question stands above
        std::function<std::optional<QString>(const WorkThread&)> lastPlaceBundleID;
    };

    struct Row {
        WorkThread thread;
        QList<DayEntry> entries;
        QString sub;
        QString trailing; // "now" for the thread in front
        QString help;

        bool operator==(const Row&) const = default;
    };

    Variant variant = Variant::noOpenThreads;
    std::optional<WorkThread> hero;
    bool inside = false;
    QString heroLine;
    bool heroOpens = false; // the title picks the hero up
    QString heroBundleID;
    QList<DayEntry> heroEntries;
    bool heroNote = false;
    QString pickUpLabel; // empty: no button
    QList<Row> alsoOpen;
    bool alsoOpenFirst = false;
    bool allClosed = false; // variant C: the all-closed block, else the first-thread hint
    bool link = false;

    static constexpr int alsoOpenRows = 3;

    static ThreadsSection build(const Facts& facts, const QDateTime& now);
    // The engine's choice, else the open thread with a place touched last (stored
    // order on a tie; never touched counts as the distant past).
    static std::optional<WorkThread> heroThread(const std::optional<WorkThread>& resumeChoice,
        const QList<WorkThread>& openThreads);
    // "Pick up in <app>", "Pick up" when the app has no name.
    static QString pickUpText(const WorkThread& hero, const std::optional<QString>& bundleID);
};

} // namespace vesk

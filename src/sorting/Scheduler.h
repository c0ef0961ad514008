#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace vesk {

class AppState;
class Delays;
class IdleClock;
class PowerClock;
class Runtime;
class SeeingLayer;

// Drives the workday: every 30 seconds it rolls the day over, prunes old files once a
// day, switches noting between working hours and off hours, and decides when the
// morning, welcome-back and evening cards are due. It shows nothing itself: the shell
// installs the four callbacks right after creating it. Main thread only.
class Scheduler final : public QObject {
    Q_OBJECT

public:
    struct Platform {
        IdleClock& idle;
        PowerClock& power;
        Delays& delays; // the launch check's delayed step
    };

    static constexpr int kTickMs = 30'000;
    static constexpr int kPruneDays = 14;
    static constexpr qint64 kEarlyOnSeconds = 1800;
    static constexpr double kMorningIdle = 120.0;
    static constexpr qint64 kMorningCardSpan = 10800;
    static constexpr double kEveningIdle = 300.0;
    static constexpr int kWelcomeBackMinutes = 20;
    static constexpr qint64 kCardGapSeconds = 1800;
    static constexpr qint64 kLaunchAwaySeconds = 900;
    static constexpr double kLaunchIdle = 300.0;
    static constexpr double kLaunchDelay = 3.0;

    // Starts at once: the 30-second timer, a first tick queued for the end of the current
    // pass, pruning, the away-flag subscription and the launch check. The state, layer
    // and platform must outlive the scheduler.
    Scheduler(Runtime& runtime, AppState& state, SeeingLayer& seeing, Platform platform, QObject* parent = nullptr);
    ~Scheduler() override;

    // Asks the shell to show the evening card.
    std::function<void()> showEvening = [] {};
    // Whether today's work touched a thread.
    std::function<bool()> touchedToday = [] { return false; };
    // Asks the shell to show the morning card.
    std::function<void()> showMorning = [] {};
    // Asks the shell to show the welcome-back card with the whole minutes away.
    std::function<void(int)> showWelcomeBack = [](int) {};

    // Inside working hours now (no upper bound: on until 04:00).
    bool isOnNow() const;
    // Sets the layer's off-hours flag from the working hours and today's on-by-hand mark.
    void applyWorkHours();
    // One run of the day's checks; the timer calls it every 30 seconds.
    void tick();
    // Every change of the away flag; the launch check calls it with false.
    void checkWelcomeBack(bool away);
    void checkEvening(const QDateTime& now);
    // The launch check's delayed step.
    void welcomeBackAfterLaunch(const QDateTime& lastSeen);
    // The computer woke or started strictly after the moment.
    bool wokeSince(const QDateTime& moment) const;

    bool wasAway() const { return m_wasAway; }
    const std::optional<QDateTime>& awaySince() const { return m_awaySince; }
    const QString& prunedOn() const { return m_prunedOn; }
    QTimer* timer() const { return m_timer; }

private:
    void subscribe();
    void deliverAway(bool away);
    void launchCheck();

    Runtime& m_runtime;
    AppState& m_state;
    SeeingLayer& m_seeing;
    Platform m_platform;
    QTimer* m_timer = nullptr;
    bool m_wasAway = false;
    std::optional<QDateTime> m_awaySince;
    QString m_prunedOn;
    // The away subscription: the last value passed on, and whether one was.
    bool m_deliveredAway = false;
    bool m_hasDeliveredAway = false;
};

} // namespace vesk

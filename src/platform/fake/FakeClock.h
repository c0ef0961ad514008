#pragma once

#include "model/Clock.h"

namespace vesk {

// A clock that moves only when a test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1772697600, Qt::UTC)) // 2026-03-05 08:00 UTC
        : m_now(start.toUTC())
    {
    }
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }

    void set(const QDateTime& moment)
    {
        m_monotonic += m_now.msecsTo(moment.toUTC());
        m_now = moment.toUTC();
    }
    void advance(double seconds)
    {
        const auto ms = static_cast<qint64>(seconds * 1000.0);
        m_now = m_now.addMSecs(ms);
        m_monotonic += ms;
    }
    // Moves the wall clock alone, as a clock change or a sleep would.
    void jumpWall(const QDateTime& moment) { m_now = moment.toUTC(); }

private:
    QDateTime m_now;
    qint64 m_monotonic = 1'000'000;
};

} // namespace vesk

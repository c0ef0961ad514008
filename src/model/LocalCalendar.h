#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace vesk {

// The local calendar around one moment `now`, for turning many moments into local
// dates and wall-clock times. Every local conversion through QDateTime reads the time
// zone again (a file check per call when TZ is unset), which a list of a thousand
// threads pays a thousand times; this reads the zone once when made, then converts
// with the C library as QDateTime does. Make one per refresh so a changed zone shows
// at the next one. Main thread only.
class LocalCalendar {
public:
    explicit LocalCalendar(const QDateTime& now);

    const QDateTime& now() const { return m_now; }
    // The local calendar date of `now`.
    QDate today() const { return m_today; }
    // `now`'s local time of day six calendar days back, as an instant.
    const QDateTime& sixDaysAgo() const { return m_sixDaysAgo; }

    // moment.toLocalTime().date()
    QDate date(const QDateTime& moment) const;
    // The local calendar date whose day key the moment has (see dayDate).
    QDate dayDate(const QDateTime& moment) const;
    // The moment with the local date and time of day it has here, at a fixed offset:
    // for formatting dates and clock times, not for local date arithmetic.
    QDateTime wallClock(const QDateTime& moment) const;

private:
    struct Local {
        QDate date;
        QTime time;
        int offsetSeconds = 0;
    };
    static std::optional<Local> split(qint64 msecsSinceEpoch);

    QDateTime m_now;
    QDate m_today;
    QDateTime m_sixDaysAgo;
};

} // namespace vesk

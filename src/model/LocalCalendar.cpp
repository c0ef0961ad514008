#include "model/LocalCalendar.h"

#include "model/DayKey.h"

#include <ctime>

namespace vesk {

namespace {

// Moments the C library converts exactly as QDateTime does; others go through Qt.
constexpr qint64 kLastMSecs = qint64(0x7fffffff) * 1000;

} // namespace

LocalCalendar::LocalCalendar(const QDateTime& now)
    : m_now(now)
{
    // localtime_r, unlike QDateTime, does not read the zone again; read it once here.
    tzset();
    m_today = date(now);
    m_sixDaysAgo = now.toLocalTime().addDays(-6).toUTC();
}

std::optional<LocalCalendar::Local> LocalCalendar::split(qint64 msecs)
{
    if (msecs < 0 || msecs >= kLastMSecs)
        return std::nullopt;
    const time_t secs = time_t(msecs / 1000);
    tm local{};
    if (!localtime_r(&secs, &local))
        return std::nullopt;
    Local out;
    out.date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    out.time = QTime(local.tm_hour, local.tm_min, local.tm_sec, int(msecs % 1000));
    out.offsetSeconds = int(local.tm_gmtoff);
    if (!out.date.isValid() || !out.time.isValid())
        return std::nullopt; // a leap second, say: left to Qt
    return out;
}

QDate LocalCalendar::date(const QDateTime& moment) const
{
    if (moment.isValid())
        if (const auto local = split(moment.toMSecsSinceEpoch()))
            return local->date;
    return moment.toLocalTime().date();
}

QDate LocalCalendar::dayDate(const QDateTime& moment) const
{
    if (moment.isValid())
        if (const auto local = split(moment.toMSecsSinceEpoch() - qint64(kDayStartOffsetSeconds) * 1000))
            return local->date;
    return vesk::dayDate(moment);
}

QDateTime LocalCalendar::wallClock(const QDateTime& moment) const
{
    if (moment.isValid())
        if (const auto local = split(moment.toMSecsSinceEpoch()))
            return QDateTime(local->date, local->time, Qt::OffsetFromUTC, local->offsetSeconds);
    return moment.toLocalTime();
}

} // namespace vesk

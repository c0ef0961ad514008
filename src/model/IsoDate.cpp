/*
 * Turns moments into UTC texts with whole seconds and reads such texts back, without the generic
 * Qt formatter or parser. The two functions that drop milliseconds round toward the past in the
 * same way, so a stored moment compares equal to its trimmed original. Reading checks the length
 * and separators, then the digits, the zone, and last the calendar and clock ranges, giving an
 * empty optional at the first check that fails. Nothing is kept between calls.
 */
#include "model/IsoDate.h"

#include <cstdlib>

namespace vesk::IsoDate {

namespace {

// Reads exactly `count` ASCII digits at `pos`; -1 when any is not a digit.
int digits(const QString& text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(pos + i);
        // Comparing with the ASCII bounds also refuses signs, spaces and the digits of other
        // scripts. The caller makes sure that the text reaches pos + count.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

QDateTime wholeSeconds(const QDateTime& moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    qint64 secs = ms / 1000;
    // Division truncates toward zero, so before 1970 a remainder means one second too late: -1500
    // ms gives -1, corrected to -2.
    if (ms % 1000 < 0)
        --secs;
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

QString format(const QDateTime& moment)
{
    // Written by hand: the stores format thousands of dates per save, and the generic
    // pattern formatter costs microseconds each.
    const qint64 ms = moment.toMSecsSinceEpoch();
    qint64 secs = ms / 1000;
    if (ms % 1000 < 0)
        --secs;
    qint64 days = secs / 86400;
    qint64 rest = secs % 86400;
    // Same correction for days: -1 second gives day 0 and rest -1, which become day -1 and rest
    // 86399, or 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const QDate date = QDate(1970, 1, 1).addDays(days);
    const int year = date.year();
    if (year < 0 || year > 9999) {
        // A clock far off still gets a stamp (the generic formatter gives an empty text
        // outside years 0 to 9999): the expanded form, signed, the year before 1 being 0.
        const int astronomical = year < 0 ? year + 1 : year;
        return (astronomical < 0 ? QLatin1String("-") : QLatin1String("+"))
            + QString::number(std::abs(astronomical)).rightJustified(4, QLatin1Char('0'))
            + QStringLiteral("-%1-%2T%3:%4:%5Z")
                  .arg(date.month(), 2, 10, QLatin1Char('0'))
                  .arg(date.day(), 2, 10, QLatin1Char('0'))
                  .arg(int(rest / 3600), 2, 10, QLatin1Char('0'))
                  .arg(int(rest / 60 % 60), 2, 10, QLatin1Char('0'))
                  .arg(int(rest % 60), 2, 10, QLatin1Char('0'));
    }
    char buf[21];
    // Writes exactly two digits, so v must lie in 0 to 99; the year check above keeps year / 100
    // within that.
    const auto two = [&](int at, int v) {
        buf[at] = char('0' + v / 10);
        buf[at + 1] = char('0' + v % 10);
    };
    two(0, year / 100);
    two(2, year % 100);
    buf[4] = '-';
    two(5, date.month());
    buf[7] = '-';
    two(8, date.day());
    buf[10] = 'T';
    two(11, int(rest / 3600));
    buf[13] = ':';
    two(14, int(rest / 60 % 60));
    buf[16] = ':';
    two(17, int(rest % 60));
    buf[19] = 'Z';
    buf[20] = 0;
    return QString::fromLatin1(buf, 20);
}

std::optional<QDateTime> parse(const QString& text, Zone zone)
{
    // yyyy-MM-ddTHH:mm:ss followed by the zone
    if (text.size() < 20)
        return std::nullopt;
    if (text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') || text.at(10) != QLatin1Char('T')
        || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;

    int offsetSeconds = 0;
    const QStringView rest = QStringView(text).mid(19);
    if (rest == u"Z") {
        offsetSeconds = 0;
    } else if (zone == Zone::UtcOrOffset && rest.size() == 6
               && (rest.at(0) == QLatin1Char('+') || rest.at(0) == QLatin1Char('-'))
               && rest.at(3) == QLatin1Char(':')) {
        // The size of 6 puts the last character at index 24, so both reads stay inside the text.
        const int oh = digits(text, 20, 2), om = digits(text, 23, 2);
        if (oh < 0 || om < 0 || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (rest.at(0) == QLatin1Char('-') ? -1 : 1);
    } else {
        return std::nullopt;
    }

    // QDate has no year 0, so "0000" is refused here along with days such as 30 February; a leap
    // second (60) is refused too.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    QDateTime moment(date, QTime(hour, minute, second), Qt::UTC);
    // The offset is how far local time runs ahead of UTC, hence subtracted: 10:00:00+02:00 becomes
    // 08:00:00Z.
    return moment.addSecs(-offsetSeconds);
}

} // namespace vesk::IsoDate

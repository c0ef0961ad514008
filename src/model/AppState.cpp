/*
 * Holds the preferences, the current and previous day and the per-day records, and keeps them in
 * one JSON file. Construction loads the file, writes it back and then rolls to the current day.
 * Setters for stored values replace the member before they emit, so a slot already reads the new
 * value, and a save encodes the whole state rather than one part. The stop-time questions at the
 * end combine the preferences, today's record and the runtime's clock.
 */
#include "model/AppState.h"

#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/JsonVariant.h"
#include "model/Runtime.h"
#include "model/WorkHours.h"

#include <QFile>
#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace vesk {

namespace {

constexpr auto kZone = IsoDate::Zone::UtcOrOffset;

bool isDecimalInteger(QStringView piece, int& value)
{
    // Takes an optional sign and then ASCII digits only: "+7" gives 7, while an empty piece, a
    // lone "-" and " 7" are refused. The digits are checked by hand because toInt() by itself
    // tolerates surrounding spaces; it still catches numbers too large for an int.
    qsizetype i = 0;
    if (!piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-'))
        i = 1;
    if (i == piece.size())
        return false;
    for (qsizetype k = i; k < piece.size(); ++k)
        if (piece[k] < u'0' || piece[k] > u'9')
            return false;
    bool ok = false;
    value = piece.toInt(&ok);
    return ok;
}

} // namespace

AppState::AppState(Runtime& runtime, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_file(runtime, QStringLiteral("state.json"))
{
    // The order matters: rollDay() compares the loaded day's date with the current key and may
    // move that day to yesterday, so the file has to be read first.
    load();
    rollDay();
}

QString AppState::filePath() const { return m_file.path(); }

void AppState::load()
{
    // Stays in place when the file yields no day. Its empty date matches no real day key, so
    // rollDay() starts a new day, and the same check keeps this blank from becoming yesterday.
    m_today = Day::fresh(QString());
    m_file.load([this](const QByteArray& bytes) {
        const OrderedJson root = json::parse<OrderedJson>(bytes);
        if (!root.is_object())
            throw DecodeError("state: expected an object");
        Preferences prefs;
        // A member that is not found leaves the default declared above it, so a file holding only
        // some of the members still loads.
        if (const OrderedJson* p = json::member(root, "prefs"))
            prefs = Preferences::fromJson(*p);
        Day today = Day::fresh(QString());
        if (const OrderedJson* t = json::member(root, "today"))
            today = Day::fromJson(*t);
        std::optional<Day> yesterday;
        if (const OrderedJson* y = json::member(root, "yesterday"))
            yesterday = Day::fromJson(*y);
        QStringList closed;
        if (const OrderedJson* c = json::member(root, "closedDays"))
            closed = json::toTextList(*c);
        QMap<QString, int> pickUps;
        if (const OrderedJson* p = json::member(root, "pickUps")) {
            if (!p->is_object())
                throw DecodeError("pickUps: expected an object");
            for (auto it = p->begin(); it != p->end(); ++it)
                pickUps.insert(QString::fromStdString(it.key()), json::toInt32(it.value()));
        }
        QMap<QString, QString> feelings;
        if (const OrderedJson* f = json::member(root, "feelings")) {
            if (!f->is_object())
                throw DecodeError("feelings: expected an object");
            for (auto it = f->begin(); it != f->end(); ++it)
                feelings.insert(QString::fromStdString(it.key()), json::toText(it.value()));
        }
        // Nothing is taken over unless the whole file decoded.
        m_prefs = prefs;
        m_today = today;
        m_yesterday = yesterday;
        m_closedDays = closed;
        m_pickUps = pickUps;
        m_feelings = feelings;
        return true;
    });
    // The file is written back at every start, so a missing one holds the defaults at once.
    save();
}

QByteArray AppState::encode() const
{
    OrderedJson root = OrderedJson::object();
    root["prefs"] = m_prefs.toJson();
    root["today"] = m_today.toJson();
    // Left out when there is none; load() reads the absence back as no yesterday.
    if (m_yesterday)
        root["yesterday"] = m_yesterday->toJson();
    root["closedDays"] = json::textList<OrderedJson>(m_closedDays);
    OrderedJson pickUps = OrderedJson::object();
    for (auto it = m_pickUps.cbegin(); it != m_pickUps.cend(); ++it)
        pickUps[it.key().toStdString()] = it.value();
    root["pickUps"] = std::move(pickUps);
    OrderedJson feelings = OrderedJson::object();
    for (auto it = m_feelings.cbegin(); it != m_feelings.cend(); ++it)
        feelings[it.key().toStdString()] = it.value().toStdString();
    root["feelings"] = std::move(feelings);
    return json::pretty(root);
}

void AppState::save() { m_file.write(encode()); }

void AppState::saveIfBehind()
{
    // Encodes the state as it is now, so changes made since the failed write go along with the
    // retry.
    if (m_file.behind())
        save();
}

QVariantMap AppState::prefsValue() const { return jsonVariant(m_prefs.toJson()).toMap(); }
QVariantMap AppState::todayValue() const { return jsonVariant(m_today.toJson()).toMap(); }
// Without a yesterday this is an invalid QVariant, not an empty map, so the two cases can be told
// apart.
QVariant AppState::yesterdayValue() const { return m_yesterday ? jsonVariant(m_yesterday->toJson()) : QVariant(); }

QVariantMap AppState::pickUpsValue() const
{
    QVariantMap map;
    for (auto it = m_pickUps.cbegin(); it != m_pickUps.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariantMap AppState::feelingsValue() const
{
    QVariantMap map;
    for (auto it = m_feelings.cbegin(); it != m_feelings.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void AppState::setPrefs(const Preferences& prefs)
{
    // There is no test for equality: setting the same preferences again still writes the file and
    // emits both signals.
    m_prefs = prefs;
    save();
    emit prefsChanged();
    emit changed();
}

void AppState::setToday(const Day& day)
{
    m_today = day;
    save();
    emit todayChanged();
    emit changed();
}

void AppState::setYesterday(const std::optional<Day>& day)
{
    m_yesterday = day;
    emit yesterdayChanged();
    emit changed();
}

void AppState::setClosedDays(const QStringList& days)
{
    m_closedDays = days;
    save();
    emit closedDaysChanged();
    emit changed();
}

void AppState::setPickUps(const QMap<QString, int>& pickUps)
{
    m_pickUps = pickUps;
    save();
    emit pickUpsChanged();
    emit changed();
}

void AppState::setFeelings(const QMap<QString, QString>& feelings)
{
    m_feelings = feelings;
    save();
    emit feelingsChanged();
    emit changed();
}

void AppState::setRecordingShortcut(bool on)
{
    // Neither this flag nor the two texts set below are part of encode(), so they last only as
    // long as this object and need no save.
    if (m_recordingShortcut == on)
        return;
    m_recordingShortcut = on;
    emit recordingShortcutChanged();
    emit changed();
}

void AppState::setLastMissed(const std::optional<QString>& words)
{
    m_lastMissed = words;
    emit lastMissedChanged();
    emit changed();
}

void AppState::setShortcutProblem(const std::optional<QString>& problem)
{
    m_shortcutProblem = problem;
    emit shortcutProblemChanged();
    emit changed();
}

void AppState::rollDay()
{
    const QString key = dayKey(m_runtime.now());
    // Within the same day this returns before touching anything, so it can be called as often as
    // needed.
    if (key == m_today.date)
        return;
    bool oldWasWorkday = false;
    // The C locale and fixed pattern keep the user's language settings out of the parsing. A date
    // that does not parse counts as no workday.
    const QDate oldDate = QLocale::c().toDate(m_today.date, QStringLiteral("yyyy-MM-dd"));
    if (oldDate.isValid())
        oldWasWorkday = m_prefs.workdays.contains(weekdayNumber(oldDate.dayOfWeek()));
    // A day off must not push out the last day worked. With Monday to Friday as workdays, Friday
    // becomes yesterday on Saturday; an unclosed Saturday and Sunday then leave it there, so
    // Monday still finds Friday. A day off does take its place if it was closed or if there is no
    // yesterday yet.
    if (!m_today.date.isEmpty() && (oldWasWorkday || m_today.closedAt || !m_yesterday)) {
        m_yesterday = m_today; // reaches the file with the new day below
        emit yesterdayChanged();
    }
    setToday(Day::fresh(key));
}

void AppState::clearHistory()
{
    // Cleared before the setters run, so the first save below already writes a file without it.
    // The preferences are kept.
    m_yesterday.reset();
    emit yesterdayChanged();
    setClosedDays({});
    setPickUps({});
    setFeelings({});
    // Keeps the date while emptying the day, so the next rollDay() does not take it for a day
    // change.
    setToday(Day::fresh(m_today.date));
}

void AppState::countPickUp()
{
    // Works on a copy so that the change goes through setPickUps(), which saves and emits. A day
    // without an entry is created at 0 and so ends at 1.
    auto pickUps = m_pickUps;
    // A count read at the largest int stays there rather than wrapping to a negative one.
    int& count = pickUps[dayKey(m_runtime.now())];
    if (count < std::numeric_limits<int>::max())
        ++count;
    setPickUps(pickUps);
}

int AppState::todayWeekday() const { return weekdayNumber(dayDate(m_runtime.now()).dayOfWeek()); }

bool AppState::isWorkday() const { return m_prefs.workdays.contains(todayWeekday()); }

namespace {

// The first moment after the daylight-saving gap that swallows the wall-clock time
// `clock` on `date`. The gap may begin at midnight itself, so the day's own start
// already lies behind it: the transitions are searched around the wall-clock time.
std::optional<QDateTime> endOfGap(const QDate& date, const QTime& clock)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The wall-clock time written as if it were UTC; a gap of a transition at T with the
    // offsets b before and a after covers the wall-clock times [T + b, T + a).
    const QDateTime wall(date, clock, Qt::UTC);
    // `wall` carries local time under a UTC label while transitions are in true UTC, so the two
    // can differ by the zone's offset. Two days either way is wider than any offset.
    auto transition = zone.nextTransition(wall.addDays(-2));
    while (transition.atUtc.isValid() && transition.atUtc <= wall.addDays(2)) {
        const int before = zone.offsetFromUtc(transition.atUtc.addSecs(-1));
        const int after = transition.offsetFromUtc;
        // Only a clock set forward leaves a gap. With offsets 3600 before and 7200 after a
        // transition at 01:00 UTC, the gap covers 02:00 up to but not including 03:00; a clock of
        // 02:30 falls inside and gives 01:00 UTC, which is 03:00 local time.
        if (after > before && wall >= transition.atUtc.addSecs(before) && wall < transition.atUtc.addSecs(after))
            return transition.atUtc.toUTC();
        transition = zone.nextTransition(transition.atUtc);
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> AppState::timeOnDay(const QString& time, const QDateTime& day)
{
    QList<int> numbers;
    for (const QStringView piece : QStringView(time).split(u':', Qt::SkipEmptyParts)) {
        int value = 0;
        // Pieces that are not numbers are passed over and empty ones never get here, so "18::30"
        // reads as 18:30. "18:30:00" has three numbers and is refused by the count below.
        if (isDecimalInteger(piece, value))
            numbers.append(value);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    const QTime clock(numbers[0], numbers[1]);
    // Rejects numbers outside the clock's range, such as 25:00 or a negative hour.
    if (!clock.isValid())
        return std::nullopt;
    const QDate date = localDate(day);
    QDateTime moment(date, clock, Qt::LocalTime);
    // For a time skipped by daylight saving, QDateTime may be invalid or moved to another time, so
    // validity, clock and date are all checked. The result is then the first moment after the gap.
    if (!moment.isValid() || moment.time() != clock || moment.date() != date)
        return endOfGap(date, clock);
    // Of a repeated hour, the first occurrence.
    const QDateTime earlier = moment.addSecs(-3600).toLocalTime();
    // If `moment` is the second 02:30 of the night, 3600 seconds earlier also reads 02:30 and is
    // returned. On an ordinary day it reads 01:30 and `moment` stands.
    if (earlier.date() == date && earlier.time() == clock)
        return earlier.toUTC();
    return moment.toUTC();
}

std::optional<QDateTime> AppState::stopTimeToday(const QDateTime& now) const
{
    // Asked at every refresh of the status icon; the answer changes with the day, the
    // setting or the zone only.
    const QDate date = localDate(now);
    const quint64 zone = zoneGeneration();
    // Each input of timeOnDay() that can change the result is part of the comparison; a new one
    // would have to be added here as well. An empty result is kept too, so a time that cannot be
    // read is not parsed at every call.
    if (!m_stopToday || m_stopToday->date != date || m_stopToday->time != m_prefs.stopTime || m_stopToday->zone != zone)
        m_stopToday = StopToday{date, m_prefs.stopTime, zone, timeOnDay(m_prefs.stopTime, now)};
    return m_stopToday->moment;
}

bool AppState::isNearStopTime() const
{
    // Once the evening has been shown the answer stays yes until today's record is replaced, even
    // on a day off or without a readable stop time.
    if (m_today.eveningShownAt)
        return true;
    if (!isWorkday())
        return false;
    const QDateTime now = m_runtime.now();
    const auto stop = stopTimeToday(now);
    if (!stop)
        return false;
    // After midnight the stop time is worked out for the new date: at 01:30 with a stop of 18:00
    // it lies hours ahead and the comparison below would say no. The hours before 4 therefore
    // count as the end of the evening before.
    if (localHour(now) < 4)
        return true;
    // Near begins an hour ahead: a stop at 18:00 gives yes from 17:00 on.
    return now >= stop->addSecs(-3600);
}

bool AppState::isPastStopTime() const
{
    // Unlike isNearStopTime(), this also needs the setup to be done, and an evening already shown
    // does not override a day off.
    if (!m_prefs.setupDone || !isWorkday())
        return false;
    const QDateTime now = m_runtime.now();
    const auto stop = stopTimeToday(now);
    if (!stop)
        return false;
    // The same rule for the hours after midnight as in isNearStopTime(), so that past never holds
    // there without near.
    if (localHour(now) < 4)
        return true;
    return now >= *stop;
}

bool AppState::openDayAfterStop(bool touched) const
{
    // A touch counts only on a workday past its stop time that has not been closed; otherwise the
    // answer is no whatever `touched` says.
    if (!isPastStopTime() || m_today.closedAt)
        return false;
    return touched;
}

bool AppState::isLastWorkdayOfWeek() const { return isLastWorkday(todayWeekday(), m_prefs.workdays); }

std::optional<QString> AppState::nextWorkdayName() const
{
    const int d = todayWeekday();
    const auto n = nextWorkday(d, m_prefs.workdays);
    // Gives a name only when the next workday is not simply tomorrow. `d % 7 + 1` is the following
    // day with the week wrapping round: 3 gives 4 and 7 gives 1.
    if (!n || *n == d % 7 + 1)
        return std::nullopt;
    return weekdayName(*n);
}

} // namespace vesk

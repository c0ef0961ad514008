/*
 * Translates between the stored workday preferences and what a view draws or picks. Times are kept
 * as text; hours turns them into numbers, position into places on the line, and geometry into the
 * full set of marks. Edits go to the app state, whose change signal comes back through this
 * object, so reads after an edit show the stored value.
 */
#include "views/threads/DayLine.h"

#include "model/AppState.h"

#include <QLocale>

#include <algorithm>

namespace vesk {

namespace {

// The line runs from 06:00 to midnight with 12 points of room at either end.
constexpr double kFirstHour = 6;
constexpr double kLastHour = 24;
constexpr double kEnd = 12;
constexpr double kStubWidth = 4;

} // namespace

DayLine::DayLine(AppState& state, QStringList times, QList<Day> days, QObject* parent)
    : QObject(parent)
    , m_state(&state)
    , m_times(std::move(times))
    , m_days(std::move(days))
{
    // The setters emit nothing themselves: this relay is what tells bound views to read the
    // properties again.
    connect(&state, &AppState::prefsChanged, this, &DayLine::changed);
}

// Gives 34 entries, from "06:00" at index 0 to "22:30" at index 33. The zero padding matters
// because startIndex and stopIndex look for the stored text exactly and give -1 when it is not in
// the list.
QStringList DayLine::halfHourTimes()
{
    QStringList out;
    for (int h = 6; h <= 22; ++h)
        for (int m : {0, 30})
            out.append(QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')));
    return out;
}

QList<DayLine::Day> DayLine::weekFromMonday()
{
    return {
        {2, QStringLiteral("M"), QStringLiteral("Monday")},
        {3, QStringLiteral("T"), QStringLiteral("Tuesday")},
        {4, QStringLiteral("W"), QStringLiteral("Wednesday")},
        {5, QStringLiteral("T"), QStringLiteral("Thursday")},
        {6, QStringLiteral("F"), QStringLiteral("Friday")},
        {7, QStringLiteral("S"), QStringLiteral("Saturday")},
        {1, QStringLiteral("S"), QStringLiteral("Sunday")},
    };
}

// Pieces that are empty or not numbers are dropped before the count, so "8::30" still gives 8.5,
// while "8" and "8:30:00" give 9.0. The C locale keeps the result independent of the user's number
// format.
double DayLine::hours(const QString& time)
{
    QList<double> numbers;
    const QLocale c = QLocale::c();
    for (const QString& piece : time.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = c.toDouble(piece, &ok);
        if (ok)
            numbers.append(value);
    }
    return numbers.size() == 2 ? numbers.at(0) + numbers.at(1) / 60.0 : 9.0;
}

// In a width of 384 the track is 360 long, 20 points an hour: 9.0 lands at 12 + 360 * 3 / 18 = 72,
// and 3.0 is clamped to 6 and lands at 12.
double DayLine::position(double hour, double width)
{
    const double w = width - 2 * kEnd;
    const double clamped = std::clamp(hour, kFirstHour, kLastHour);
    return kEnd + w * (clamped - kFirstHour) / (kLastHour - kFirstHour);
}

// With a width of 384, "09:00" and "17:00", the day starts at 72 and is 160 wide, the sun stands
// at 152, the evening runs from 232 for 140, and the moon stands at 372.
DayLine::Geometry DayLine::geometry(double width, const QString& start, const QString& stop)
{
    const double w = width - 2 * kEnd;
    const double s = position(hours(start), width);
    const double e = position(hours(stop), width);
    Geometry g;
    g.trackX = kEnd;
    g.trackWidth = w;
    g.eveningX = e;
    g.eveningWidth = std::max(0.0, kEnd + w - e);
    g.dayX = s;
    // A stop before the start still shows a stub of the day where it starts.
    g.dayWidth = std::max(kStubWidth, e - s);
    g.sunrise = s;
    // Halfway between the two marks whichever comes first; the stub width plays no part in it.
    g.sun = (s + e) / 2;
    g.sunset = e;
    g.moon = kEnd + w;
    return g;
}

// The direction comes from what the button showed, not from the stored list. The number is the
// stored day number, so Sunday is 1 although it stands last in the week.
void DayLine::toggleDay(bool shownOn, int number, AppState& state)
{
    state.editPrefs([&](Preferences& p) {
        if (shownOn)
            p.workdays.removeAll(number);
        else
            p.workdays.append(number);
    });
}

// The state is held weakly: once it is destroyed, the getters here fall back to an empty text or
// false, and the setters do nothing.
QString DayLine::startTime() const
{
    return m_state ? m_state->prefs().startTime : QString();
}

void DayLine::setStartTime(const QString& time)
{
    if (m_state)
        m_state->editPrefs([&](Preferences& p) { p.startTime = time; });
}

QString DayLine::stopTime() const
{
    return m_state ? m_state->prefs().stopTime : QString();
}

void DayLine::setStopTime(const QString& time)
{
    if (m_state)
        m_state->editPrefs([&](Preferences& p) { p.stopTime = time; });
}

bool DayLine::morningCard() const
{
    return m_state && m_state->prefs().morningCard;
}

void DayLine::setMorningCard(bool on)
{
    if (m_state)
        m_state->editPrefs([&](Preferences& p) { p.morningCard = on; });
}

bool DayLine::welcomeBackCard() const
{
    return m_state && m_state->prefs().welcomeBackCard;
}

void DayLine::setWelcomeBackCard(bool on)
{
    if (m_state)
        m_state->editPrefs([&](Preferences& p) { p.welcomeBackCard = on; });
}

bool DayLine::whichThreadCard() const
{
    return m_state && m_state->prefs().whichThreadCard;
}

void DayLine::setWhichThreadCard(bool on)
{
    if (m_state)
        m_state->editPrefs([&](Preferences& p) { p.whichThreadCard = on; });
}

// Order and labels come from the days given at construction; only "on" is read from the
// preferences. Without a state every day shows as off.
QVariantList DayLine::dayRows() const
{
    const QList<int> workdays = m_state ? m_state->prefs().workdays : QList<int>();
    QVariantList rows;
    for (const Day& d : m_days)
        rows.append(QVariantMap{{QStringLiteral("number"), d.number}, {QStringLiteral("short"), d.shortLabel},
            {QStringLiteral("name"), d.fullName}, {QStringLiteral("on"), workdays.contains(d.number)}});
    return rows;
}

QVariantList DayLine::rows()
{
    const auto row = [](const char* icon, const QString& title, const QString& caption, const char* picker) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)}, {QStringLiteral("title"), title},
            {QStringLiteral("caption"), caption}, {QStringLiteral("picker"), QString::fromLatin1(picker)}};
    };
    return {
        row("sunrise", QStringLiteral("Start"), QString(), "start"),
        row("sun", QStringLiteral("Your workdays"), QStringLiteral("Vesk is on from half an hour before your start."), ""),
        row("sunset", QStringLiteral("Stop"), QStringLiteral("After your stop, Before you go comes when you step away."),
            "stop"),
        row("moon", QStringLiteral("Night"), QStringLiteral("Vesk stays on until 4:00 in case you work late. No cards."),
            ""),
    };
}

// Gives "Welcome back · after 20 minutes or more away": the sentence loses its capital and its
// full stop to follow the dot.
QString DayLine::welcomeBackLabel()
{
    QString sentence = QStringLiteral("After 20 minutes or more away.").toLower();
    sentence.remove(QLatin1Char('.'));
    return QStringLiteral("Welcome back \u00b7 ") + sentence;
}

// Worked out from the current preferences on each call. It has no notify signal of its own, so a
// view must ask again when changed() fires or its width differs.
QVariantMap DayLine::line(double width) const
{
    const Geometry g = geometry(width, startTime(), stopTime());
    return {{QStringLiteral("trackX"), g.trackX}, {QStringLiteral("trackWidth"), g.trackWidth},
        {QStringLiteral("eveningX"), g.eveningX}, {QStringLiteral("eveningWidth"), g.eveningWidth},
        {QStringLiteral("dayX"), g.dayX}, {QStringLiteral("dayWidth"), g.dayWidth},
        {QStringLiteral("sunrise"), g.sunrise}, {QStringLiteral("sun"), g.sun}, {QStringLiteral("sunset"), g.sunset},
        {QStringLiteral("moon"), g.moon}};
}

void DayLine::toggleDay(bool shownOn, int number)
{
    if (m_state)
        toggleDay(shownOn, number, *m_state);
}

// An index outside the list, such as the -1 that startIndex gives for an unlisted time, leaves the
// preference as it is.
void DayLine::pickStart(int index)
{
    if (index >= 0 && index < m_times.size())
        setStartTime(m_times.at(index));
}

// The pick is not compared with the start: an earlier stop is stored as it is, and geometry then
// draws the stub.
void DayLine::pickStop(int index)
{
    if (index >= 0 && index < m_times.size())
        setStopTime(m_times.at(index));
}

} // namespace vesk

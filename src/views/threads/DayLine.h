#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

class AppState;

// The user's workday as a line from 06:00 to midnight, with the rows that set the start
// and stop times, the workdays and the card switches. Every change writes the whole
// preferences back to the app state at once, which saves them; the view keeps nothing.
class DayLine final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList times READ times CONSTANT)
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY changed)
    Q_PROPERTY(QString stopTime READ stopTime WRITE setStopTime NOTIFY changed)
    Q_PROPERTY(int startIndex READ startIndex NOTIFY changed)
    Q_PROPERTY(int stopIndex READ stopIndex NOTIFY changed)
    Q_PROPERTY(double startHours READ startHours NOTIFY changed)
    Q_PROPERTY(double stopHours READ stopHours NOTIFY changed)
    Q_PROPERTY(bool morningCard READ morningCard WRITE setMorningCard NOTIFY changed)
    Q_PROPERTY(bool welcomeBackCard READ welcomeBackCard WRITE setWelcomeBackCard NOTIFY changed)
    Q_PROPERTY(bool whichThreadCard READ whichThreadCard WRITE setWhichThreadCard NOTIFY changed)
    Q_PROPERTY(QVariantList days READ dayRows NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    Q_PROPERTY(QString morningLabel READ morningLabel CONSTANT)
    Q_PROPERTY(QString welcomeBackLabel READ welcomeBackLabel CONSTANT)
    Q_PROPERTY(QString whichThreadLabel READ whichThreadLabel CONSTANT)

public:
    // One weekday button: the number as stored (Sunday = 1), the letter drawn in the
    // button and the full name read to assistive tools.
    struct Day {
        int number = 0;
        QString shortLabel;
        QString fullName;
    };
    // Where the marks of the line stand in an area of a given width (points from the
    // area's leading edge).
    struct Geometry {
        double trackX = 0;
        double trackWidth = 0;
        double eveningX = 0;
        double eveningWidth = 0;
        double dayX = 0;
        double dayWidth = 0;
        double sunrise = 0;
        double sun = 0;
        double sunset = 0;
        double moon = 0;
    };

    DayLine(AppState& state, QStringList times, QList<Day> days, QObject* parent = nullptr);

    // The settings tab's choices: the half-hour times from 06:00 to 22:30 and the week
    // starting on Monday.
    static QStringList halfHourTimes();
    static QList<Day> weekFromMonday();

    // "HH:mm" as hours: exactly two numbers between the colons give h + m / 60; anything
    // else gives 9.0. Values outside the day are returned as they are.
    static double hours(const QString& time);
    // The position of an hour on a line in an area `width` wide (clamped to 06:00..24:00).
    static double position(double hour, double width);
    static Geometry geometry(double width, const QString& start, const QString& stop);
    // Turns a weekday off (every occurrence removed) when it was shown as on, else
    // appends it; saves the preferences.
    static void toggleDay(bool shownOn, int number, AppState& state);

    QStringList times() const { return m_times; }
    QString startTime() const;
    void setStartTime(const QString& time);
    QString stopTime() const;
    void setStopTime(const QString& time);
    int startIndex() const { return int(m_times.indexOf(startTime())); }
    int stopIndex() const { return int(m_times.indexOf(stopTime())); }
    double startHours() const { return hours(startTime()); }
    double stopHours() const { return hours(stopTime()); }
    bool morningCard() const;
    void setMorningCard(bool on);
    bool welcomeBackCard() const;
    void setWelcomeBackCard(bool on);
    bool whichThreadCard() const;
    void setWhichThreadCard(bool on);
    // Rows of {number, short, name, on} in display order.
    QVariantList dayRows() const;
    // The four rows of {icon, title, caption (may be empty), picker ("start", "stop" or
    // empty)}: start, workdays, stop, night.
    static QVariantList rows();
    static QString morningLabel() { return QStringLiteral("Morning card"); }
    static QString welcomeBackLabel();
    static QString whichThreadLabel() { return QStringLiteral("Which thread is this?"); }

    // The line's marks for an area of this width, as {trackX, trackWidth, eveningX,
    // eveningWidth, dayX, dayWidth, sunrise, sun, sunset, moon}.
    Q_INVOKABLE QVariantMap line(double width) const;
    Q_INVOKABLE void toggleDay(bool shownOn, int number);
    // Picks from the time lists by position.
    Q_INVOKABLE void pickStart(int index);
    Q_INVOKABLE void pickStop(int index);

signals:
    void changed();

private:
    QPointer<AppState> m_state;
    QStringList m_times;
    QList<Day> m_days;
};

} // namespace vesk

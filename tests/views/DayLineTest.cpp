#include "QmlViewFixture.h"
#include "model/AppState.h"
#include "support/TestRuntime.h"
#include "views/threads/DayLine.h"

#include <QColor>
#include <QJSValue>
#include <QJsonDocument>
#include <QQmlListReference>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

TEST(DayLine, Hours)
{
    const struct {
        const char* text;
        double hours;
    } cases[] = {
        {"09:30", 9.5}, {"18:00", 18.0}, {"00:15", 0.25}, {"25:00", 25.0}, // out of the day: as it is
        {"9:", 9.0},   {"", 9.0},        {"9", 9.0},      {"abc", 9.0},     {"1:2:3", 9.0},
        {"ab:30", 9.0}, {"::7::30", 7.5}, // empty pieces are dropped, unreadable ones too
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DayLine::hours(QString::fromLatin1(c.text)), c.hours) << c.text;
}

TEST(DayLine, Geometry)
{
    const struct {
        const char* start;
        const char* stop;
        double width;
        DayLine::Geometry g; // trackX, trackWidth, eveningX, eveningWidth, dayX, dayWidth, sunrise, sun, sunset, moon
    } cases[] = {
        // An area 384 wide leaves a line of 360: one hour is 20 points.
        {"09:00", "18:00", 384, {12, 360, 252, 120, 72, 180, 72, 162, 252, 372}},
        {"09:00", "18:00", 360, {12, 336, 236, 112, 68, 168, 68, 152, 236, 348}},
        // A stop before the start: a 4-point stub at the start, the sunset left of the sunrise.
        {"18:00", "09:00", 384, {12, 360, 72, 300, 252, 4, 252, 162, 72, 372}},
        // Before 06:00 the sunrise sits at the beginning; after midnight the sunset is on
        // the moon and there is no evening stretch.
        {"05:00", "25:30", 384, {12, 360, 372, 0, 12, 360, 12, 192, 372, 372}},
        // Unreadable times are both 09:00.
        {"x", "", 384, {12, 360, 72, 300, 72, 4, 72, 72, 72, 372}},
    };
    for (const auto& c : cases) {
        const DayLine::Geometry g = DayLine::geometry(c.width, QString::fromLatin1(c.start), QString::fromLatin1(c.stop));
        const double got[] = {g.trackX, g.trackWidth, g.eveningX, g.eveningWidth, g.dayX, g.dayWidth, g.sunrise, g.sun,
            g.sunset, g.moon};
        const double want[] = {c.g.trackX, c.g.trackWidth, c.g.eveningX, c.g.eveningWidth, c.g.dayX, c.g.dayWidth,
            c.g.sunrise, c.g.sun, c.g.sunset, c.g.moon};
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(got[i], want[i]) << c.start << "-" << c.stop << " @" << c.width << " value " << i;
    }
}

namespace {

struct DayLineFixture : ::testing::Test {
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    AppState state{rt.rt()};

    // The preferences as state.json holds them now.
    QJsonObject storedPrefs()
    {
        return QJsonDocument::fromJson(readFile(rt.path(QStringLiteral("data/state.json"))))
            .object()
            .value(QStringLiteral("prefs"))
            .toObject();
    }
};

} // namespace

TEST_F(DayLineFixture, ToggleDay)
{
    const struct {
        QList<int> before;
        bool shownOn;
        int day;
        QList<int> after;
    } cases[] = {
        {{2, 3, 4, 5, 6}, true, 2, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, false, 2, {3, 4, 5, 6, 2}}, // appended, never sorted
        {{2, 3, 2, 6}, true, 2, {3, 6}},           // every occurrence goes with one click
        {{}, false, 1, {1}},
        // The state as drawn decides, not the list as it is now.
        {{3}, true, 2, {3}},
    };
    for (const auto& c : cases) {
        state.editPrefs([&](Preferences& p) { p.workdays = c.before; });
        DayLine::toggleDay(c.shownOn, c.day, state);
        EXPECT_EQ(state.prefs().workdays, c.after) << c.day;
        QList<int> stored;
        for (const auto& v : storedPrefs().value(QStringLiteral("workdays")).toArray())
            stored.append(v.toInt());
        EXPECT_EQ(stored, c.after) << "saved at once";
    }
}

TEST_F(DayLineFixture, EveryChangeIsSavedAtOnce)
{
    DayLine line(state, DayLine::halfHourTimes(), DayLine::weekFromMonday());
    int changes = 0;
    QObject::connect(&line, &DayLine::changed, [&] { ++changes; });
    line.pickStart(line.times().indexOf(QStringLiteral("08:30")));
    line.setStopTime(QStringLiteral("17:00"));
    line.setMorningCard(false);
    line.setWelcomeBackCard(false);
    line.setWhichThreadCard(false);
    line.pickStop(999); // outside the list: nothing
    EXPECT_EQ(changes, 5);
    const QJsonObject prefs = storedPrefs();
    EXPECT_EQ(prefs.value(QStringLiteral("startTime")).toString(), QStringLiteral("08:30"));
    EXPECT_EQ(prefs.value(QStringLiteral("stopTime")).toString(), QStringLiteral("17:00"));
    EXPECT_FALSE(prefs.value(QStringLiteral("morningCard")).toBool(true));
    EXPECT_FALSE(prefs.value(QStringLiteral("welcomeBackCard")).toBool(true));
    EXPECT_FALSE(prefs.value(QStringLiteral("whichThreadCard")).toBool(true));
    EXPECT_EQ(line.startIndex(), 5);
    // A stored time outside the list stays as it is and selects nothing.
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("17:45"); });
    EXPECT_EQ(line.stopIndex(), -1);
    EXPECT_EQ(line.stopTime(), QStringLiteral("17:45"));
}

TEST(DayLine, TablesAndTexts)
{
    const QStringList times = DayLine::halfHourTimes();
    ASSERT_EQ(times.size(), 34);
    EXPECT_EQ(times.first(), QStringLiteral("06:00"));
    EXPECT_EQ(times.at(1), QStringLiteral("06:30"));
    EXPECT_EQ(times.last(), QStringLiteral("22:30"));
    QList<int> numbers;
    for (const auto& d : DayLine::weekFromMonday())
        numbers.append(d.number);
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(DayLine::welcomeBackLabel(), QStringLiteral("Welcome back \u00b7 after 20 minutes or more away"));
}

struct DayLineView : QmlViewFixture {
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    AppState state{rt.rt()};
};

// The line's icons stand where the stored times put them and move with them; a day
// button turns its day off and on again through the preferences.
TEST_F(DayLineView, IconsFollowTheTimesAndDaysToggle)
{
    DayLine line(state, DayLine::halfHourTimes(), DayLine::weekFromMonday());
    QQuickItem* view = make("DayLine { width: 384 }", &line);
    ASSERT_TRUE(view);
    const auto centre = [&](const char* icon) {
        QQuickItem* item = find(QStringLiteral("lineIcon-") + QString::fromLatin1(icon));
        return item ? item->x() + item->width() / 2 : -1;
    };
    EXPECT_DOUBLE_EQ(centre("sunrise"), 72);
    EXPECT_DOUBLE_EQ(centre("sun"), 162);
    EXPECT_DOUBLE_EQ(centre("sunset"), 252);
    EXPECT_DOUBLE_EQ(centre("moon"), 372);
    line.setStartTime(QStringLiteral("12:00"));
    EXPECT_DOUBLE_EQ(centre("sunrise"), 132);

    QQuickItem* monday = find(QStringLiteral("day-2"));
    click(monday);
    EXPECT_EQ(state.prefs().workdays, (QList<int>{3, 4, 5, 6}));
    click(find(QStringLiteral("day-2")));
    EXPECT_EQ(state.prefs().workdays, (QList<int>{3, 4, 5, 6, 2}));

    // Each switch flips its own card once per click and keeps following the preferences.
    const struct {
        QString label;
        bool Preferences::*field;
    } switches[] = {
        {DayLine::morningLabel(), &Preferences::morningCard},
        {DayLine::welcomeBackLabel(), &Preferences::welcomeBackCard},
        {DayLine::whichThreadLabel(), &Preferences::whichThreadCard},
    };
    for (const auto& sw : switches) {
        QQuickItem* item = find(QStringLiteral("switch-") + sw.label);
        ASSERT_TRUE(item) << sw.label.toStdString();
        click(item);
        EXPECT_FALSE(state.prefs().*sw.field) << sw.label.toStdString();
        EXPECT_FALSE(item->property("checked").toBool());
        state.editPrefs([&](Preferences& p) { p.*sw.field = true; });
        EXPECT_TRUE(item->property("checked").toBool());
    }
}

// A start or stop time that is not on the half-hour menu (edited in state.json) shows
// as it is stored, and a time picked from the menu replaces it.
TEST_F(DayLineView, ATimeOffTheMenuShowsAsStored)
{
    state.editPrefs([](Preferences& p) {
        p.startTime = QStringLiteral("09:07");
        p.stopTime = QStringLiteral("23:59");
    });
    DayLine line(state, DayLine::halfHourTimes(), DayLine::weekFromMonday());
    ASSERT_TRUE(make("DayLine { width: 384 }", &line));
    QQuickItem* start = find(QStringLiteral("picker-start"));
    QQuickItem* stop = find(QStringLiteral("picker-stop"));
    ASSERT_TRUE(start && stop);
    EXPECT_EQ(start->property("displayText").toString(), QStringLiteral("09:07"));
    EXPECT_EQ(stop->property("displayText").toString(), QStringLiteral("23:59"));
    line.pickStop(int(DayLine::halfHourTimes().indexOf(QStringLiteral("18:30"))));
    EXPECT_EQ(state.prefs().stopTime, QStringLiteral("18:30"));
    EXPECT_EQ(stop->property("displayText").toString(), QStringLiteral("18:30"));
    EXPECT_EQ(start->property("displayText").toString(), QStringLiteral("09:07"));
}

// The time pickers read as spin buttons, and their keys go as a spin button's do: Up to
// the later time, Down to the earlier one, each chosen at once.
TEST_F(DayLineView, UpOnATimePickerGoesToTheLaterTime)
{
    state.editPrefs([](Preferences& p) { p.startTime = QStringLiteral("09:00"); });
    DayLine line(state, DayLine::halfHourTimes(), DayLine::weekFromMonday());
    ASSERT_TRUE(make("DayLine { width: 384 }", &line));
    QQuickItem* start = find(QStringLiteral("picker-start"));
    ASSERT_TRUE(start);
    start->forceActiveFocus();
    QTest::keyClick(start->window(), Qt::Key_Up);
    EXPECT_EQ(state.prefs().startTime.toStdString(), "09:30");
    QTest::keyClick(start->window(), Qt::Key_Down);
    QTest::keyClick(start->window(), Qt::Key_Down);
    EXPECT_EQ(state.prefs().startTime.toStdString(), "08:30");
}

// The working day's gradient follows a change of appearance with the stops it has: the
// day ramp's eight colours, evenly spaced, and no new stops however often it changes.
TEST_F(DayLineView, TheWorkingDayGradientFollowsTheAppearance)
{
    DayLine line(state, DayLine::halfHourTimes(), DayLine::weekFromMonday());
    ASSERT_TRUE(make("DayLine { width: 384 }", &line));
    QQuickItem* day = find(QStringLiteral("workingDay"));
    ASSERT_TRUE(day);
    // The rectangle's gradient may also be a preset, so the property holds a script value.
    QObject* gradient = day->property("gradient").value<QJSValue>().toQObject();
    ASSERT_TRUE(gradient);
    const auto stops = [&] {
        QStringList out;
        QQmlListReference list(gradient, "stops");
        for (qsizetype i = 0; i < list.count(); ++i)
            out << QString::number(list.at(i)->property("position").toDouble(), 'f', 3) + QLatin1Char(' ')
                    + list.at(i)->property("color").value<QColor>().name();
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const auto stopObjects = [&] {
        int n = 0;
        for (QObject* o : root->findChildren<QObject*>())
            n += QByteArray(o->metaObject()->className()).startsWith("QQuickGradientStop");
        return n;
    };
    const std::string light = "0.000 #c07c2c, 0.143 #c27c3a, 0.286 #c9763f, 0.429 #c07a6e, 0.571 #a97f8c, "
                              "0.714 #6e6f95, 0.857 #3f5a8a, 1.000 #2c4a78";
    const std::string dark = "0.000 #f5c27a, 0.143 #f4b57a, 0.286 #f2a878, 0.429 #e39a84, 0.571 #c58f9c, "
                             "0.714 #a297b8, 0.857 #8fa3d1, 1.000 #7f9bd6";
    EXPECT_EQ(stops(), light);
    for (bool on : {true, false, true}) {
        settings.dark = on;
        settings.announceChange();
        QCoreApplication::processEvents();
        EXPECT_EQ(stops(), on ? dark : light);
    }
    EXPECT_EQ(stopObjects(), 8);
}

/*
 * Pins down the short texts shown for a place: app names, cleaned titles and hosts, durations, row
 * times, tooltips. Many tests are tables of inputs and wanted strings, so a new rule is usually
 * one more row. A usable title goes before the address, and the address before the bare app name.
 * Titles and addresses set into a longer line are wrapped in direction isolates, while app names
 * and times are not.
 */
#include "support/TestRuntime.h"
#include "texts/PlaceTexts.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

// Null gives no value, "" gives a value that is empty, so a table can test an absent title apart
// from an empty one.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

// Wraps the text in FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so that a right-to-left
// title cannot reorder the separator and the words around it.
QString isolated(const char* s) { return QChar(0x2068) + QString::fromUtf8(s) + QChar(0x2069); }

// Row times follow the user's locale; the tests fix one.
class PlaceTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process; it is kept here and put back in
        // TearDown so that other tests do not inherit British English.
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

} // namespace

TEST_F(PlaceTexts, ShortAppNames)
{
    // A known bundle id decides first, whatever the app calls itself; then the app name is looked
    // up exactly; failing both, the name stays as it is. The Canary id must not pass for
    // com.google.Chrome just because it begins the same way.
    const struct {
        const char* app;
        const char* bundleID;
        const char* name;
    } cases[] = {
        {"Google Chrome", nullptr, "Chrome"},
        {"Google Chrome Canary", "com.google.Chrome.canary", "Google Chrome Canary"},
        {"Anything", "com.openai.codex", "ChatGPT"},
        {"Code", "com.microsoft.VSCodeInsiders", "VS Code"},
        {"Code", "com.example.unknown", "VS Code"}, // falls through to the name table
        {"code", nullptr, "code"},                   // case matters
        {"Brave Browser", "com.brave.Browser", "Brave"},
        {"", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortAppName(QString::fromUtf8(c.app), opt(c.bundleID)), QString::fromUtf8(c.name)) << c.app;
}

TEST_F(PlaceTexts, Durations)
{
    // Seconds are cut down to whole minutes, never rounded up, and the least shown is 1 min, also
    // for zero and negative spans. From an hour on the minutes have two digits: 3661 s is 1 h 1
    // min 1 s, so "1 h 01". Hours do not turn into days: 90000 s is "25 h 00".
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "1 min"},     {59, "1 min"},     {60, "1 min"},     {119, "1 min"},   {-30, "1 min"},
        {-7200, "1 min"}, {120, "2 min"},    {3599, "59 min"},  {3600, "1 h 00"}, {3661, "1 h 01"},
        {5400, "1 h 30"}, {7199, "1 h 59"},  {90000, "25 h 00"}, {36000 + 540, "10 h 09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(PlaceTexts, PlaceNamesAndLabels)
{
    const struct {
        const char* title;
        const char* url;
        std::optional<QString> name;
        std::optional<QString> label;
    } cases[] = {
        {"Plan (2) - Google Chrome", "example.com/x", QStringLiteral("Plan"), QStringLiteral("Plan")},
        {" - Google Chrome", "www.example.com/path?q=1", QStringLiteral("example.com"),
         QStringLiteral("www.example.com/path?q=1")},
        {nullptr, "https://www.example.com:8443/x", QStringLiteral("example.com"),
         QStringLiteral("https://www.example.com:8443/x")},
        {nullptr, "wwwexample.com", QStringLiteral("wwwexample.com"), QStringLiteral("wwwexample.com")},
        {nullptr, "not an address", QStringLiteral("not an address"), QStringLiteral("not an address")},
        {"", "", std::nullopt, std::nullopt},
        {nullptr, nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeName(opt(c.title), opt(c.url)), c.name) << (c.url ? c.url : "-");
        WorkThread::Location location;
        location.app = QStringLiteral("Google Chrome");
        location.title = opt(c.title);
        location.url = opt(c.url);
        EXPECT_EQ(location.label(), c.label) << (c.url ? c.url : "-");
    }
}

TEST_F(PlaceTexts, PlaceTextOfALocation)
{
    // One location is filled in step by step, each field taking over from the last: app name, then
    // address, then title. The checks depend on this order.
    WorkThread::Location location;
    location.app = QStringLiteral("Firefox");
    EXPECT_EQ(placeText(location), QStringLiteral("Firefox")); // no detail: no separator
    location.app = QStringLiteral("Google Chrome Beta");
    location.bundleID = QStringLiteral("com.google.Chrome");
    EXPECT_EQ(placeText(location), QStringLiteral("Chrome"));
    // The address goes in with its path here, not cut down to the host.
    location.url = QStringLiteral("docs.example.com/d/1");
    EXPECT_EQ(placeText(location), QStringLiteral("Chrome \u00b7 ") + isolated("docs.example.com/d/1"));
    // A right-to-left title, for which the isolates matter; the browser's suffix is still removed.
    location.title = QStringLiteral("\u05ea\u05d5\u05db\u05e0\u05d9\u05ea - Google Chrome");
    EXPECT_EQ(placeText(location), QStringLiteral("Chrome \u00b7 ") + isolated("\u05ea\u05d5\u05db\u05e0\u05d9\u05ea"));
    // A given bundle id overrides the location's own.
    EXPECT_EQ(placeText(location, QStringLiteral("com.openai.codex")),
              QStringLiteral("ChatGPT \u00b7 ") + isolated("\u05ea\u05d5\u05db\u05e0\u05d9\u05ea"));
}

TEST_F(PlaceTexts, EntryPlaceLabels)
{
    // Stricter about addresses than placeName: a host is taken only when there is a scheme. An
    // empty title counts as absent, but one of two spaces is shown as it is.
    const struct {
        const char* title;
        const char* url;
        const char* label;
    } cases[] = {
        {"Plan - Google Chrome", "example.com", "Plan - Google Chrome"}, // stored title, not cleaned again
        {"", "www.example.com/x", "Chrome"},                             // no scheme: no host
        {"", "https://www.example.com/x", "example.com"},
        {nullptr, "http://localhost:8080/x", "localhost"},
        {nullptr, nullptr, "Chrome"},
        {"  ", nullptr, "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryPlaceLabel({QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"), opt(c.title),
                                   opt(c.url)}),
                  QString::fromUtf8(c.label))
            << (c.url ? c.url : "-");
}

TEST_F(PlaceTexts, RowTimes)
{
    // Less than 120 seconds ago is "now", and the rest of the calendar day a clock time.
    // "yesterday" goes by midnight, not by elapsed time: 23:50 seen at 00:30 is only 40 minutes
    // old. Then come weekday names for anything less than six days old; at exactly six days, 27
    // February 12:00 seen from 5 March 12:00, the date takes over.
    const QDateTime noon = local(2026, 3, 5, 12, 0); // a Thursday
    const struct {
        QDateTime now;
        QDateTime date;
        const char* text;
    } cases[] = {
        {noon, noon.addSecs(-119), "now"},
        {noon, noon.addSecs(-120), "11:58"},
        {noon, noon.addDays(1), "now"}, // the future
        {noon, local(2026, 3, 5, 0, 0), "00:00"},
        {noon, local(2026, 3, 4, 23, 59), "yesterday"},
        {local(2026, 3, 5, 0, 30), local(2026, 3, 4, 23, 50), "yesterday"},
        {noon, local(2026, 3, 3, 9, 0), "Tue"},
        {noon, noon.addDays(-6).addSecs(1), "Fri"},
        {noon, noon.addDays(-6), "27 Feb"},
        {noon, local(2025, 12, 24, 18, 0), "24 Dec"},
        // six days back is the same time of day across a clock change
        {local(2026, 3, 31, 12, 0), local(2026, 3, 25, 12, 0, 1), "Wed"},
        {local(2026, 3, 31, 12, 0), local(2026, 3, 25, 12, 0), "25 Mar"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowTimeText(c.date, c.now), QString::fromUtf8(c.text)) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(rowTimeText(std::nullopt, noon), QString());
}

TEST_F(PlaceTexts, RememberingLines)
{
    // The title is nothing but the browser's suffix, so after cleaning the line has to fall back
    // on the app name.
    Sighting current;
    current.app = QStringLiteral("Google Chrome");
    current.bundleID = QStringLiteral("com.google.Chrome");
    current.title = QStringLiteral(" - Google Chrome");
    const EntryPlace last{QStringLiteral("Notes"), QStringLiteral("com.apple.Notes"), std::nullopt,
                          QStringLiteral("www.example.com/x")};

    EXPECT_FALSE(rememberingLine(std::nullopt, std::nullopt));
    EXPECT_EQ(rememberingLine(current, last), QStringLiteral("Remembering Chrome"));
    // Without a current sighting the last place is used, here by its host as it has no title.
    EXPECT_EQ(rememberingLine(std::nullopt, last), QStringLiteral("Remembering ") + isolated("example.com"));
    current.title = QStringLiteral("Plan (3)");
    EXPECT_EQ(rememberingLine(current, std::nullopt), QStringLiteral("Remembering ") + isolated("Plan"));
}

TEST_F(PlaceTexts, TabsTooltips)
{
    QList<QString> names;
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("tab %1").arg(i));
    // Ten names are the most a tooltip lists; with 11 or 12 the rest is only counted.
    const QString ten = names.mid(0, 10).join(QLatin1Char('\n'));

    EXPECT_EQ(tabsTooltip({}), QString());
    EXPECT_EQ(tabsTooltip({QStringLiteral("one")}), QStringLiteral("one"));
    EXPECT_EQ(tabsTooltip(names.mid(0, 10)), ten);
    EXPECT_EQ(tabsTooltip(names.mid(0, 11)), ten + QStringLiteral("\nand 1 more"));
    EXPECT_EQ(tabsTooltip(names), ten + QStringLiteral("\nand 2 more"));
}

TEST_F(PlaceTexts, PlaceLines)
{
    const WorkThread::Location bare{QStringLiteral("Files"), std::nullopt, std::nullopt, std::nullopt, {}, {}, {}};
    const WorkThread::Location titled{QStringLiteral("Google Chrome"), QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("Plan"), std::nullopt, {}, {}, {}};
    // `want` holds the bundle id for the icon, the line and the tooltip, in that order; with no
    // bundle id at all the first is an empty string.
    const struct {
        const char* name;
        WorkThread::Location location;
        std::optional<QString> bundleID;
        std::optional<QString> time;
        PlaceLineTexts want;
    } cases[] = {
        {"neither title nor address: the short app name alone", bare, std::nullopt, std::nullopt,
            {QString(), QStringLiteral("Files"), QStringLiteral("Files")}},
        {"the time follows; the tooltip has no time", bare, std::nullopt, QStringLiteral("14:05"),
            {QString(), QStringLiteral("Files \u00b7 14:05"), QStringLiteral("Files")}},
        {"the location's bundle id", titled, std::nullopt, std::nullopt,
            {QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chrome \u00b7 ") + isolated("Plan"),
                QStringLiteral("Chrome \u00b7 ") + isolated("Plan")}},
        {"an override names the icon and the app", titled, QStringLiteral("com.brave.Browser"), QStringLiteral("now"),
            {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave \u00b7 ") + isolated("Plan") + QStringLiteral(" \u00b7 now"),
                QStringLiteral("Brave \u00b7 ") + isolated("Plan")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeLineTexts(c.location, c.bundleID, c.time), c.want) << c.name;
}

// The Sees tab's pure lists and texts: typed sites, the apps that hide their window
// names, the tabs left alone and how today's log is opened.
#include "views/home/sees/SeesLists.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

const QString lri = QString(QChar(0x2068));
const QString pdi = QString(QChar(0x2069));

TEST(SeesSkipSitesTest, TypedTextBecomesItsLowerCaseHostOrNothing)
{
    struct Case {
        const char* typed;
        std::optional<QString> host;
    };
    const Case cases[] = {
        {"https://www.Example.COM/shop/cart?x=1", QStringLiteral("example.com")},
        {"HTTP://WWW.news.example.org", QStringLiteral("news.example.org")},
        {"  \tshop.example.com\t ", QStringLiteral("shop.example.com")},
        // Only the first "/" ends the host: a port or a query before it stays.
        {"Example.com:8080/path", QStringLiteral("example.com:8080")},
        {"example.com?Q=1", QStringLiteral("example.com?q=1")},
        // "http://" before "https://" drops only "http://"; "https:" has no dot.
        {"http://https://example.com", std::nullopt},
        // Each prefix once: the second "www." stays.
        {"www.www.example.com", QStringLiteral("www.example.com")},
        {"https://http://www.example.com", QStringLiteral("example.com")},
        // Empty pieces are dropped, so a leading "/" is ignored.
        {"//example.com/", QStringLiteral("example.com")},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"https://", std::nullopt},
        {"localhost", std::nullopt},
        {"my site.com", std::nullopt},
        // A line break is no padding: it stays inside the text.
        {"example.com\n", QStringLiteral("example.com\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SeesLists::skipSiteHost(QString::fromUtf8(c.typed)), c.host);
    }
}

TEST(SeesSkipSitesTest, AddingAppendsANewHostOnlyAndRemovingDropsEveryCopy)
{
    const QStringList sites{QStringLiteral("b.example"), QStringLiteral("mail.google.com")};

    EXPECT_EQ(SeesLists::withSkipSite(sites, QStringLiteral("https://A.example/x")),
        (QStringList{QStringLiteral("b.example"), QStringLiteral("mail.google.com"), QStringLiteral("a.example")}));
    EXPECT_EQ(SeesLists::withSkipSite(sites, QStringLiteral("WWW.B.example")), std::nullopt);
    // A web site the picker switches counts as already there.
    EXPECT_EQ(SeesLists::withSkipSite(sites, QStringLiteral("mail.google.com")), std::nullopt);
    EXPECT_EQ(SeesLists::withSkipSite(sites, QStringLiteral("nothing")), std::nullopt);

    const QStringList twice{QStringLiteral("a.example"), QStringLiteral("b.example"), QStringLiteral("a.example")};
    EXPECT_EQ(SeesLists::withoutSkipSite(twice, QStringLiteral("a.example")), QStringList{QStringLiteral("b.example")});
    EXPECT_EQ(SeesLists::withoutSkipSite(twice, QStringLiteral("A.example")), twice);
}

TEST(SeesSkipSitesTest, TheListLeavesOutTheWebSitesOfThePicker)
{
    const QStringList sites{QStringLiteral("discord.com"), QStringLiteral("a.example"),
        QStringLiteral("mail.google.com"), QStringLiteral("sub.discord.com"), QStringLiteral("b.example")};
    EXPECT_EQ(SeesLists::shownSkipSites(sites),
        (QStringList{QStringLiteral("a.example"), QStringLiteral("sub.discord.com"), QStringLiteral("b.example")}));
}

TEST(SeesSkipSitesTest, AddIsPossibleOnlyWithTextBesidesSpacesAndTabs)
{
    EXPECT_FALSE(SeesLists::canAddSite(QString()));
    EXPECT_FALSE(SeesLists::canAddSite(QStringLiteral(" \t ")));
    EXPECT_TRUE(SeesLists::canAddSite(QStringLiteral(" x ")));
}

NameReader reader(const QString& app, bool on = true, std::optional<QString> example = std::nullopt)
{
    NameReader r;
    r.app = app;
    r.on = on;
    r.example = std::move(example);
    return r;
}

TEST(SeesReaderAppsTest, ListedByFullNameWithoutTheAIChatApps)
{
    const QMap<QString, QString> hidesNames{
        {QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")},
        {QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code")},
        {QStringLiteral("org.example.lower"), QStringLiteral("bear")},
        {QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT")},
    };
    const QMap<QString, NameReader> readers{
        // Taught but never found without names: listed under its reader's app name.
        {QStringLiteral("org.example.zed"), reader(QStringLiteral("Zed"))},
        // Found and taught: counted once, under the name it was found with.
        {QStringLiteral("com.tinyspeck.slackmacgap"), reader(QStringLiteral("Other"))},
        {QStringLiteral("com.anthropic.claudefordesktop"), reader(QStringLiteral("Claude"))},
    };
    // "Code" (shown as "VS Code") before "Slack"; upper case before lower case.
    EXPECT_EQ(SeesLists::readerApps(hidesNames, readers),
        (QStringList{QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.tinyspeck.slackmacgap"),
            QStringLiteral("org.example.zed"), QStringLiteral("org.example.lower")}));
    EXPECT_TRUE(SeesLists::readerAppOrder(
        QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.tinyspeck.slackmacgap"), hidesNames, readers));
    EXPECT_FALSE(SeesLists::readerAppOrder(
        QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("com.microsoft.VSCode"), hidesNames, readers));
    // An id in neither map sorts by the id itself.
    EXPECT_EQ(SeesLists::rawReaderName(QStringLiteral("x.y"), hidesNames, readers), QStringLiteral("x.y"));

    EXPECT_TRUE(SeesLists::readerApps({{QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT")}},
        {{QStringLiteral("com.anthropic.claudefordesktop"), reader(QStringLiteral("Claude"))}})
                    .isEmpty());
}

TEST(SeesReaderAppsTest, RowsSayWhatIsRememberedAndOfferTheRightButton)
{
    const QString obsidian = QStringLiteral("md.obsidian");
    const QString code = QStringLiteral("com.microsoft.VSCode");
    struct Case {
        const char* what;
        QString id;
        QMap<QString, QString> hidesNames;
        QMap<QString, NameReader> readers;
        QMap<QString, QString> lastNames;
        SeesLists::ReaderRow row;
    };
    const QString untaughtCode
        = QStringLiteral("VS Code doesn't show which chat or note is open, so Vesk can't tell them apart.");
    const Case cases[] = {
        {"untaught, short name", code, {{code, QStringLiteral("Code")}}, {}, {},
            {code, QStringLiteral("VS Code"), false, false, untaughtCode, QStringLiteral("Point at the chat or note title"),
                QStringLiteral("Remember the title in VS Code"), QStringLiteral("Point at the chat or note title in VS Code"),
                QStringLiteral("Stop remembering the title in VS Code")}},
        {"taught, last name wins over the example", obsidian, {{obsidian, QStringLiteral("Obsidian")}},
            {{obsidian, reader(QStringLiteral("Obsidian"), true, QStringLiteral("Ideas"))}},
            {{obsidian, QStringLiteral("Plans")}},
            {obsidian, QStringLiteral("Obsidian"), true, true,
                QStringLiteral("Remembers the note title you pointed at \u00B7 last: Plans"), QStringLiteral("Point again"),
                QStringLiteral("Remember the title in Obsidian"), QStringLiteral("Point again at the title in Obsidian"),
                QStringLiteral("Stop remembering the title in Obsidian")}},
        {"switched off keeps its example", obsidian, {},
            {{obsidian, reader(QStringLiteral("Obsidian"), false, QStringLiteral("Ideas"))}}, {},
            {obsidian, QStringLiteral("Obsidian"), true, false,
                QStringLiteral("Remembers the note title you pointed at \u00B7 last: Ideas"), QStringLiteral("Point again"),
                QStringLiteral("Remember the title in Obsidian"), QStringLiteral("Point again at the title in Obsidian"),
                QStringLiteral("Stop remembering the title in Obsidian")}},
        {"no name at all", code, {}, {{code, reader(QStringLiteral("Code"))}}, {},
            {code, QStringLiteral("VS Code"), true, true,
                QStringLiteral("Remembers the chat or note title you pointed at"), QStringLiteral("Point again"),
                QStringLiteral("Remember the title in VS Code"), QStringLiteral("Point again at the title in VS Code"),
                QStringLiteral("Stop remembering the title in VS Code")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SeesLists::readerAppRow(c.id, c.hidesNames, c.readers, c.lastNames), c.row);
    }
}

Rule leaveAlone(const QString& bundleID, const QString& place, int minute)
{
    Rule r;
    r.bundleID = bundleID;
    r.place = place;
    r.confirmed = true;
    r.at = QDateTime(QDate(2026, 12, 14), QTime(9, minute), Qt::UTC);
    return r;
}

TEST(SeesLeftAloneTest, FiveRowsThenAButtonThatShowsAllOrFewer)
{
    QList<Rule> rules;
    for (int i = 0; i < 7; ++i)
        rules << leaveAlone(QStringLiteral("app"), QStringLiteral("p%1").arg(i), i);
    struct Case {
        int count;
        bool all;
        int shown;
        std::optional<QString> button;
    };
    const Case cases[] = {
        {0, false, 0, std::nullopt},
        {5, false, 5, std::nullopt},
        {5, true, 5, std::nullopt},
        {6, false, 5, QStringLiteral("See all 6")},
        {6, true, 6, QStringLiteral("Show fewer")},
        {7, false, 5, QStringLiteral("See all 7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " all " << c.all);
        const auto list = SeesLists::leftAloneList(rules.mid(0, c.count), c.all);
        EXPECT_EQ(list.shown, rules.mid(0, c.shown));
        EXPECT_EQ(list.button, c.button);
    }
}

TEST(SeesLeftAloneTest, LabelIsTheShortAppNameForAWholeAppElseThePlaceKey)
{
    struct Case {
        const char* bundleID;
        const char* place;
        QString label;
    };
    const Case cases[] = {
        {"com.google.Chrome", "*", QStringLiteral("Chrome")},
        {"org.example.unknown", "*", QStringLiteral("org.example.unknown")},
        {"com.google.Chrome", "news.example.com/today", QStringLiteral("news.example.com/today")},
        {"com.google.Chrome", "\u05D0\u05D1 \u00B7 x", QStringLiteral("\u05D0\u05D1 \u00B7 x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(SeesLists::leftAloneLabel(
                      leaveAlone(QString::fromUtf8(c.bundleID), QString::fromUtf8(c.place), 0)),
            lri + c.label + pdi);
    }
}

TEST(SeesLogTest, TodaysLogOpensWhenItIsThereElseItsFolder)
{
    EXPECT_EQ(SeesLists::logOpening(true), SeesLists::LogOpening::file);
    EXPECT_EQ(SeesLists::logOpening(false), SeesLists::LogOpening::seenFolder);
}

TEST(SeesLogTest, TheLineStaysOnOneRowOnlyWhenTextGapAndButtonsFit)
{
    // 300 + 16 + 8 + 16 + 150 + 16 + 110 = 616.
    EXPECT_TRUE(SeesLists::logLineWide(616, 300, 150, 110));
    EXPECT_TRUE(SeesLists::logLineWide(900, 300, 150, 110));
    EXPECT_FALSE(SeesLists::logLineWide(615.5, 300, 150, 110));
}

} // namespace

#include "model/SeenLog.h"
#include "platform/fake/FakeAppCatalog.h"
#include "seeing/AppLists.h"
#include "seeing/AppPicker.h"
#include "seeing/AppTile.h"
#include "seeing/PickerTile.h"
#include "seeing/LoopFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The picker over an observation layer and a scripted catalog.
struct PickerFixture : LoopFixture {
    FakeAppCatalog catalog;
    std::unique_ptr<InstalledApps> installed;

    void install(const QString& id, const QString& name)
    {
        catalog.installed.append({id, name, QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop")});
    }
    // Time in front this week, written to the seen log.
    void seen(const QString& id, qint64 seconds)
    {
        const QDateTime start = t.clock.now().addSecs(-3600);
        SeenLog::appendSeen(t.rt(), SeenEntry{start, start.addSecs(seconds), seconds, id, id, QStringLiteral("t"), {}});
        t.flush();
    }
    std::unique_ptr<AppPicker> picker(int columns)
    {
        installed = std::make_unique<InstalledApps>(t.rt(), catalog);
        auto p = std::make_unique<AppPicker>(t.rt(), *layer, *installed, columns);
        p->loadSeenWeek();
        return p;
    }
};

PickerTile* tileAt(const QVariantList& tiles, int i)
{
    return i < tiles.size() ? qobject_cast<PickerTile*>(tiles.at(i).value<QObject*>()) : nullptr;
}

QStringList idsOf(const QList<InstalledApps::App>& apps)
{
    QStringList out;
    for (const auto& a : apps)
        out.append(a.id);
    return out;
}

} // namespace

TEST(AppPicker, WorkAppsFillTwoRowsOfTheGrid)
{
    for (const int columns : {5, 6}) {
        SCOPED_TRACE(columns);
        PickerFixture f;
        for (int i = 0; i < 14; ++i) {
            const QString id = QStringLiteral("org.example.App%1").arg(i, 2, 10, QLatin1Char('0'));
            f.install(id, QStringLiteral("App %1").arg(i));
            f.seen(id, 200 + i);
        }
        auto p = f.picker(columns);
        const auto work = p->workAppList();
        ASSERT_EQ(work.size(), columns * 2);
        EXPECT_EQ(work.first().id, "org.example.App13"); // most time first
        EXPECT_EQ(p->hiddenCount(), 14 - columns * 2);
        EXPECT_EQ(p->seeAllText(), QStringLiteral("See all apps (%1)").arg(14 - columns * 2));
    }
}

TEST(AppPicker, TwoMinutesThisWeekMakeAWorkApp)
{
    PickerFixture f;
    f.install("org.example.Enough", "Enough");
    f.install("org.example.Short", "Short");
    f.install("md.obsidian", "Obsidian"); // a common work app, never used
    f.install("org.example.Twice", "Twice");
    f.seen("org.example.Enough", 120);
    f.seen("org.example.Short", 119);
    f.seen("org.example.Twice", 70);
    f.seen("org.example.Twice", 70); // seconds of one app add up
    auto p = f.picker(5);
    EXPECT_EQ(p->seenWeek().value("org.example.Twice"), 140);
    EXPECT_EQ(idsOf(p->workAppList()), (QStringList{"org.example.Twice", "org.example.Enough", "md.obsidian"}));
    EXPECT_EQ(idsOf(p->otherApps()), QStringList{"org.example.Short"});
}

TEST(AppPicker, ChatAndMailAppsHaveTheirOwnSectionAndNeverCountAsWork)
{
    PickerFixture f;
    f.install("com.tinyspeck.slackmacgap", "Slack");
    f.install("org.example.Editor", "Editor");
    f.seen("com.tinyspeck.slackmacgap", 5000);
    auto p = f.picker(6);
    EXPECT_EQ(idsOf(p->chatAndMailList()), QStringList{"com.tinyspeck.slackmacgap"});
    EXPECT_TRUE(p->workAppList().isEmpty());
    EXPECT_EQ(p->webChips().size(), webAppNames().size());

    PickerFixture none;
    none.install("org.example.Editor", "Editor");
    auto q = none.picker(6);
    EXPECT_TRUE(q->chatAndMailList().isEmpty());
    EXPECT_TRUE(q->chatTiles().isEmpty());
    EXPECT_EQ(q->webChips().size(), webAppNames().size());
}

TEST(AppPicker, SearchNarrowsOnlyTheOtherApps)
{
    PickerFixture f;
    f.install("md.obsidian", "Obsidian");
    f.install("org.example.Zed", "zed");
    f.install("org.example.Atlas", "Atlas");
    f.install("org.example.Beta", "Beta Maps");
    auto p = f.picker(5);
    EXPECT_EQ(p->hiddenCount(), 3);
    EXPECT_EQ(idsOf(p->otherApps()), (QStringList{"org.example.Atlas", "org.example.Beta", "org.example.Zed"}));

    const struct {
        const char* search;
        QStringList ids;
    } cases[] = {
        {"MAP", {"org.example.Beta"}},
        {" \tzed\t ", {"org.example.Zed"}},
        {"   ", {"org.example.Atlas", "org.example.Beta", "org.example.Zed"}},
        {"obsidian", {}}, // shown among the work apps already
        {"\nzed", {}},    // a line break is not trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        p->setSearch(QString::fromLatin1(c.search));
        EXPECT_EQ(idsOf(p->otherApps()), c.ids);
        EXPECT_EQ(p->hiddenCount(), 3);
    }
    EXPECT_EQ(AppPicker::noMatchText(), "No app with that name.");
}

TEST(AppPicker, ATileSwitchesTheAppAndSavesOnce)
{
    PickerFixture f;
    f.install("md.obsidian", "Obsidian");
    auto p = f.picker(5);
    PickerTile* tile = tileAt(p->workTiles(), 0);
    ASSERT_TRUE(tile);
    QSignalSpy changed(f.layer.get(), &SeeingLayer::offChanged);
    QSignalSpy lists(p.get(), &AppPicker::listsChanged);
    QSignalSpy others(p.get(), &AppPicker::otherChanged);
    QSignalSpy switched(tile, &PickerTile::onChanged);
    p->toggle("md.obsidian");
    EXPECT_EQ(changed.size(), 1); // every assignment of the set is one write of settings.json
    EXPECT_TRUE(f.layer->off().contains("md.obsidian"));
    EXPECT_TRUE(readFile(f.t.rt().dataPath("settings.json")).contains("md.obsidian"));
    // The one tile switches in place; no grid is handed a new list.
    EXPECT_EQ(lists.size(), 0);
    EXPECT_EQ(others.size(), 0);
    EXPECT_EQ(switched.size(), 1);
    EXPECT_EQ(tileAt(p->workTiles(), 0), tile);
    EXPECT_FALSE(tile->on());
    EXPECT_EQ(tile->help(), "Obsidian: off. Click to switch on.");
    EXPECT_EQ(tile->value(), "Off");

    p->toggle("md.obsidian");
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(f.layer->off().contains("md.obsidian"));
    EXPECT_FALSE(readFile(f.t.rt().dataPath("settings.json")).contains("md.obsidian"));
    EXPECT_EQ(switched.size(), 2);
    EXPECT_EQ(tile->value(), "On");
}

// The file manager's windows are noted under the id the sorting tables use; the picker
// offers it under its own name, and a switch stored under that id before still holds.
TEST(AppPicker, TheFileManagerIsOfferedAndKeepsItsStoredSwitch)
{
    PickerFixture f;
    f.catalog.installed.append({"com.apple.finder", "Files", "/usr/share/applications/org.gnome.Nautilus.desktop"});
    f.install("org.example.Editor", "Editor");
    f.layer->setOff({QStringLiteral("com.apple.finder")});
    auto p = f.picker(6);
    EXPECT_EQ(idsOf(p->otherApps()), (QStringList{"org.example.Editor", "com.apple.finder"}));
    PickerTile* tile = nullptr;
    for (const QVariant& v : p->otherTiles())
        if (auto* t = qobject_cast<PickerTile*>(v.value<QObject*>()); t && t->id() == QStringLiteral("com.apple.finder"))
            tile = t;
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->name(), "Files");
    EXPECT_FALSE(tile->on());
    p->toggle("com.apple.finder");
    EXPECT_FALSE(f.layer->off().contains("com.apple.finder"));
}

TEST(AppPicker, AChipAppendsItsHostAndASecondClickRemovesEveryCopy)
{
    PickerFixture f;
    auto p = f.picker(6);
    f.layer->setSkipSites({"a.example", "web.telegram.org", "b.example", "web.telegram.org"});
    QSignalSpy changed(f.layer.get(), &SeeingLayer::skipSitesChanged);
    p->toggleWebApp("mail.google.com", true);
    EXPECT_EQ(f.layer->skipSites(),
              (QStringList{"a.example", "web.telegram.org", "b.example", "web.telegram.org", "mail.google.com"}));
    p->toggleWebApp("web.telegram.org", false);
    EXPECT_EQ(f.layer->skipSites(), (QStringList{"a.example", "b.example", "mail.google.com"}));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(readFile(f.t.rt().dataPath("settings.json")).contains("b.example"));

    PickerTile* gmail = tileAt(p->webChips(), 0);
    ASSERT_TRUE(gmail);
    EXPECT_EQ(gmail->host(), "mail.google.com");
    EXPECT_FALSE(gmail->on());
    EXPECT_EQ(gmail->help(), "Gmail in the browser: off. Click to let Vesk remember it.");
    EXPECT_EQ(gmail->value(), "Off");
    // A second click switches the same chip back on.
    p->toggleWebApp("mail.google.com", false);
    EXPECT_EQ(tileAt(p->webChips(), 0), gmail);
    EXPECT_TRUE(gmail->on());
}

TEST(AppPicker, TheSeeAllBlockStartsOpenOnlyInATestCopyThatAsks)
{
    PickerFixture f;
    EXPECT_FALSE(AppPicker::showAllApps(f.t.rt()));
    f.t.env.vars.insert("TOLM_SHOW_ALL_APPS", "");
    EXPECT_TRUE(AppPicker::showAllApps(f.t.rt()));
    auto p = f.picker(5);
    EXPECT_TRUE(p->showAll());
    EXPECT_EQ(p->seeAllText(), "Show fewer");
    p->setSearch("x");
    p->toggleShowAll();
    EXPECT_FALSE(p->showAll());
    EXPECT_EQ(p->search(), "x");

    // Not a test copy: the variable alone does not open it.
    FakeClock clock;
    FakeEnvironment env;
    env.vars.insert("TOLM_SHOW_ALL_APPS", "1");
    QTemporaryDir settings;
    Runtime plain(clock, env, settings.path());
    EXPECT_FALSE(AppPicker::showAllApps(plain));
}

TEST(AppTile, TextsAndColoursKeepTheRolesApart)
{
    EXPECT_EQ(AppTile::helpText("Notes", true), "Notes: on. Click to switch off.");
    EXPECT_EQ(AppTile::valueText(false), "Off");
    for (const bool dark : {false, true})
        for (const bool contrast : {false, true}) {
            const auto l = AppTile::look(dark, contrast);
            const QStringList all{l.selectedFill, l.selectedOutline, l.hoverFill, l.hairline, l.check, l.badge};
            EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
        }
    EXPECT_NE(AppTile::look(false, false).hairline, AppTile::look(false, true).hairline);
}

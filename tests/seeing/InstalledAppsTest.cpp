#include "model/SeenLog.h"
#include "platform/fake/FakeAppCatalog.h"
#include "seeing/InstalledApps.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

CatalogApp app(const QString& id, const QString& name, const QString& path = {})
{
    return CatalogApp{id, name, path.isEmpty() ? "/apps/" + id + ".desktop" : path};
}

QStringList ids(const QList<InstalledApps::App>& apps)
{
    QStringList out;
    for (const auto& a : apps)
        out << a.id;
    return out;
}

void seen(TestRuntime& t, const QString& bundleID, const QDateTime& end)
{
    SeenLog::appendSeen(t.rt(), SeenEntry{end.addSecs(-60), end, 60, "App", bundleID, std::nullopt, std::nullopt});
}

} // namespace

TEST(InstalledApps, FiltersAndNames)
{
    TestRuntime t;
    FakeAppCatalog catalog;
    catalog.installed = {
        app("org.example.Writer", "Writer"),
        app("org.example.Writer", "Writer copy", "/later/writer.desktop"), // the first one wins
        app("com.apple.Notes", "Notes"),
        app("com.apple.Terminal", "Terminal"),           // hidden
        app("com.apple.Maps", "Maps"),                   // Apple, not offered
        app("com.apple.MobileSMS", "Messages"),          // Apple, but a chat app
        app("com.bitwarden.desktop", "Bitwarden"),       // hidden: passwords
        app("org.example.Blueprint", "Blueprint"),       // contains "print"
        app("org.example.Helper", "Font HELPER"),
        app("org.example.Support", "Support Desk"),
        app("com.google.Chrome", "Google Chrome"),       // shortened
        app("org.example.Rtl", QString::fromUtf8("Notizen\u200F\u200E")),
        app("org.example.Zw", QString::fromUtf8("Dra\u00ADw\u200Bing\uFE0F")),
        app("", "No id"),
    };
    const auto apps = InstalledApps(t.rt(), catalog).scan();
    EXPECT_EQ(ids(apps), (QStringList{"com.google.Chrome", "org.example.Zw", "com.apple.Notes", "org.example.Rtl",
                                      "org.example.Writer", "com.apple.MobileSMS"}));
    EXPECT_EQ(apps[0].name, "Chrome");
    EXPECT_EQ(apps[1].name, "Drawing");
    EXPECT_EQ(apps[3].name, "Notizen");
    EXPECT_EQ(apps[4].path, "/apps/org.example.Writer.desktop");
}

// The platform layer knows every file manager by one id that begins like the Apple ids
// the scan drops; the desktop's own file manager is still listed, under its own name.
TEST(InstalledApps, TheFileManagerIsListedUnderItsOwnName)
{
    TestRuntime t(local(2026, 3, 5, 12, 0));
    FakeAppCatalog catalog;
    catalog.installed = {
        app("org.example.Writer", "Writer"),
        app("com.apple.finder", QString::fromUtf8("Files\u200E"), "/usr/share/applications/org.gnome.Nautilus.desktop"),
        app("com.apple.finder", "Dolphin", "/usr/share/applications/org.kde.dolphin.desktop"), // the first wins
        app("com.apple.Maps", "Maps"), // other Apple ids stay out
    };
    seen(t, "com.apple.finder", local(2026, 3, 5, 11, 0));
    t.flush();
    const auto apps = InstalledApps(t.rt(), catalog).scan();
    ASSERT_EQ(ids(apps), (QStringList{"com.apple.finder", "org.example.Writer"}));
    EXPECT_EQ(apps[0].name, "Files");
    EXPECT_EQ(apps[0].path, "/usr/share/applications/org.gnome.Nautilus.desktop");

    // Never used, it takes its place by name among the others.
    TestRuntime fresh;
    const auto unused = InstalledApps(fresh.rt(), catalog).scan();
    EXPECT_EQ(ids(unused), (QStringList{"com.apple.finder", "org.example.Writer"}));
    catalog.installed.prepend(app("org.example.Atlas", "Atlas"));
    EXPECT_EQ(ids(InstalledApps(fresh.rt(), catalog).scan()),
              (QStringList{"org.example.Atlas", "com.apple.finder", "org.example.Writer"}));
}

TEST(InstalledApps, OrderIsChatLastThenLastUseThenName)
{
    TestRuntime t(local(2026, 3, 5, 12, 0));
    FakeAppCatalog catalog;
    catalog.installed = {app("us.zoom.xos", "Zoom"), app("org.example.b", "beta"), app("org.example.a", "Alpha"),
                    app("org.example.c", "Gamma"), app("com.tinyspeck.slackmacgap", "Slack"),
                    app("org.example.d", "Delta")};
    seen(t, "org.example.c", local(2026, 3, 3, 9, 0));
    seen(t, "org.example.d", local(2026, 3, 5, 10, 0));
    seen(t, "org.example.d", local(2026, 3, 4, 10, 0));
    seen(t, "us.zoom.xos", local(2026, 3, 5, 11, 0));
    t.flush();
    test::writeFile(t.path("seen/2026-03-05.jsonl"), test::readFile(t.path("seen/2026-03-05.jsonl")) + "{broken\n\n");
    const auto apps = InstalledApps(t.rt(), catalog).scan();
    // Used apps by their last use, then the never used by name (case-insensitive);
    // chat apps after all of them, whatever their dates.
    EXPECT_EQ(ids(apps), (QStringList{"org.example.d", "org.example.c", "org.example.a", "org.example.b",
                                      "us.zoom.xos", "com.tinyspeck.slackmacgap"}));
}

TEST(InstalledApps, ListOrderTable)
{
    const InstalledApps::App a{"org.a", "Alpha", "/a"};
    const InstalledApps::App b{"org.b", "beta", "/b"};
    const InstalledApps::App chat{"us.zoom.xos", "Aardvark", "/z"};
    const QDateTime d1 = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    const QDateTime d2 = QDateTime::fromSecsSinceEpoch(2000, Qt::UTC);
    using Map = QHash<QString, std::optional<QDateTime>>;
    EXPECT_TRUE(InstalledApps::listOrder(a, b, Map{}));
    EXPECT_FALSE(InstalledApps::listOrder(b, a, Map{}));
    EXPECT_TRUE(InstalledApps::listOrder(b, a, Map{{"org.b", d2}, {"org.a", d1}}));
    EXPECT_TRUE(InstalledApps::listOrder(b, a, Map{{"org.b", d1}, {"org.a", std::nullopt}}));
    EXPECT_TRUE(InstalledApps::listOrder(a, b, Map{{"org.b", d1}, {"org.a", d1}})); // same date: by name
    EXPECT_TRUE(InstalledApps::listOrder(b, chat, Map{{"us.zoom.xos", d2}}));
    EXPECT_FALSE(InstalledApps::listOrder(chat, b, Map{{"us.zoom.xos", d2}}));
    EXPECT_FALSE(InstalledApps::listOrder(a, a, Map{})); // a strict order
}

TEST(InstalledApps, TheListIsCachedFor600Seconds)
{
    TestRuntime t;
    FakeAppCatalog catalog;
    catalog.installed = {app("org.example.a", "Alpha")};
    InstalledApps installed(t.rt(), catalog);
    EXPECT_EQ(ids(installed.all()), QStringList{"org.example.a"});
    catalog.installed.append(app("org.example.b", "Beta"));
    t.clock.advance(599.9);
    EXPECT_EQ(ids(installed.all()), QStringList{"org.example.a"});
    EXPECT_EQ(catalog.scans, 1);
    t.clock.advance(0.1);
    EXPECT_EQ(ids(installed.all()), (QStringList{"org.example.a", "org.example.b"}));
    EXPECT_EQ(catalog.scans, 2);
}

TEST(InstalledApps, StripInvisibles)
{
    const QList<std::pair<QString, QString>> rows{
        {QString::fromUtf8("Mail\u200E"), "Mail"},
        {QString::fromUtf8("\u202BChat\u202C"), "Chat"},
        {QString::fromUtf8("Zoom\u2060\uFEFF"), "Zoom"},
        {QString::fromUcs4(U"Tag\U000E0041s"), "Tags"},
        {QString::fromUtf8("caf\u00E9 \u05E9\u05DC\u05D5\u05DD"), QString::fromUtf8("caf\u00E9 \u05E9\u05DC\u05D5\u05DD")},
        {QString::fromUcs4(U"emoji \U0001F600"), QString::fromUcs4(U"emoji \U0001F600")},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(stripInvisibles(in), out);
}

TEST(InstalledApps, Tables)
{
    // The 33 of the macOS table and the Linux password managers, terminals and settings tools.
    EXPECT_GT(InstalledApps::hiddenApps().size(), 33);
    for (const char* id : {"com.apple.Terminal", "org.keepassxc.KeePassXC", "org.gnome.Terminal", "org.kde.konsole",
                           "org.gnome.Settings", "systemsettings", "vesk"})
        EXPECT_TRUE(InstalledApps::hiddenApps().contains(QString::fromLatin1(id))) << id;
    EXPECT_EQ(InstalledApps::offeredAppleApps().size(), 11);
    EXPECT_EQ(InstalledApps::skipNameWords().size(), 13);
    EXPECT_EQ(InstalledApps::workApps().size(), 38);
    EXPECT_TRUE(InstalledApps::hiddenApps().contains("com.quendelworks.halvorn"));
}

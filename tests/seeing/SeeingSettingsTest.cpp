#include "model/Runtime.h"
#include "model/StoreFile.h"
#include "seeing/AppLists.h"
#include "seeing/SeeingSettings.h"
#include "seeing/SettingsJson.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

NameReader sampleReader()
{
    NameReader r;
    r.app = q("Notes");
    r.path = {NameReader::Step{q("AXGroup"), q("AXSplitGroup"), q("sidebar/list"), 2},
              NameReader::Step{q("AXStaticText"), std::nullopt, std::nullopt, 0}};
    r.fromTop = 42.5;
    r.fromLeft = 120;
    r.windowSubrole = q("AXStandardWindow");
    r.on = true;
    r.shownAt = QDateTime::fromSecsSinceEpoch(SettingsJson::kReferenceEpoch + 700000000, Qt::UTC);
    r.example = q("Plans/Q3");
    return r;
}

QStringList chatHostsInTableOrder()
{
    QStringList hosts;
    for (const WebApp& row : webAppNames())
        if (webChatHosts().contains(row.host))
            hosts.append(row.host);
    return hosts;
}

} // namespace

TEST(SeeingSettings, EncodesCompactWithEscapedSlashesAndDatesSince2001)
{
    SeeingSettings s;
    s.off = {q("com.b"), q("com.a")};
    s.skipSites = {q("example.com/x")};
    s.readers.insert(q("com.example.notes"), sampleReader());
    s.hidesNames.insert(q("com.example.chat"), q("Chat"));
    s.webTalkSkipped = true;
    const QByteArray bytes = s.encode();
    EXPECT_EQ(bytes,
              "{\"off\":[\"com.a\",\"com.b\"],\"skipSites\":[\"example.com\\/x\"],"
              "\"readers\":{\"com.example.notes\":{\"app\":\"Notes\",\"path\":["
              "{\"role\":\"AXGroup\",\"subrole\":\"AXSplitGroup\",\"identifier\":\"sidebar\\/list\",\"index\":2},"
              "{\"role\":\"AXStaticText\",\"index\":0}],"
              "\"fromTop\":42.5,\"fromLeft\":120.0,\"windowSubrole\":\"AXStandardWindow\",\"on\":true,"
              "\"shownAt\":700000000.0,\"example\":\"Plans\\/Q3\"}},"
              "\"hidesNames\":{\"com.example.chat\":\"Chat\"},\"webTalkSkipped\":true}");
    EXPECT_EQ(SeeingSettings::decode(bytes), s);
}

TEST(SeeingSettings, DecodesDefaultsAndRejectsWrongTypes)
{
    const auto bare = SeeingSettings::decode("{\"off\":[\"com.a\"],\"extra\":1,\"readers\":null}");
    EXPECT_EQ(bare.off, QSet<QString>{q("com.a")});
    EXPECT_TRUE(bare.skipSites.isEmpty());
    EXPECT_FALSE(bare.webTalkSkipped);

    // Slashes are read escaped or not; dates may be whole or fractional seconds.
    const auto r = SeeingSettings::decode(
        "{\"readers\":{\"x\":{\"app\":\"A\",\"path\":[],\"fromTop\":1,\"on\":false,\"shownAt\":-1.5,\"example\":\"a\\/b\"}}}");
    EXPECT_EQ(r.readers.value(q("x")).shownAt, QDateTime::fromMSecsSinceEpoch((SettingsJson::kReferenceEpoch * 1000) - 1500, Qt::UTC));
    EXPECT_EQ(r.readers.value(q("x")).example, q("a/b"));

    const char* bad[] = {
        "[]",
        "{\"off\":\"com.a\"}",
        "{\"skipSites\":[1]}",
        "{\"hidesNames\":{\"a\":2}}",
        "{\"webTalkSkipped\":\"yes\"}",
        "{\"readers\":{\"x\":{\"app\":\"A\",\"path\":[],\"fromTop\":1,\"on\":true}}}",          // no shownAt
        "{\"readers\":{\"x\":{\"app\":\"A\",\"path\":[{\"role\":\"R\"}],\"fromTop\":1,\"on\":true,\"shownAt\":0}}}", // step without index
        "{\"readers\":{\"x\":{\"app\":\"A\",\"path\":[],\"fromTop\":\"1\",\"on\":true,\"shownAt\":0}}}",
        "{\"off\":[",
    };
    for (const char* text : bad)
        EXPECT_ANY_THROW(SeeingSettings::decode(text)) << text;
}

TEST(NameReaderRecord, EqualityCoversEveryField)
{
    const NameReader base = sampleReader();
    EXPECT_EQ(base, sampleReader());
    const std::function<void(NameReader&)> changes[] = {
        [](NameReader& r) { r.example.reset(); },
        [](NameReader& r) { r.on = false; },
        [](NameReader& r) { r.path[1].subrole = q("AXText"); },
        [](NameReader& r) { r.path[0].index = 3; },
        [](NameReader& r) { r.fromLeft.reset(); },
        [](NameReader& r) { r.widthShare = 0.5; },
        [](NameReader& r) { r.windowSubrole.reset(); },
        [](NameReader& r) { r.shownAt = r.shownAt.addSecs(1); },
        [](NameReader& r) { r.fromTop = 42.25; },
    };
    for (const auto& change : changes) {
        NameReader other = sampleReader();
        change(other);
        EXPECT_NE(base, other);
    }
}

TEST(LoadSettings, TheFirstStartWritesTheWebChatSites)
{
    TestRuntime t;
    const auto s = loadSettings(t.rt());
    EXPECT_EQ(s.skipSites, chatHostsInTableOrder());
    EXPECT_EQ(s.skipSites.size(), 6);
    EXPECT_TRUE(s.webTalkSkipped);
    const auto stored = SeeingSettings::decode(readFile(settingsPath(t.rt())));
    EXPECT_EQ(stored, s);
    EXPECT_TRUE(stored.off.isEmpty() && stored.readers.isEmpty() && stored.hidesNames.isEmpty());
}

TEST(LoadSettings, AddsTheWebChatSitesOnlyOnce)
{
    const QStringList chat = chatHostsInTableOrder();
    struct Case {
        const char* name;
        QByteArray file;
        QStringList expected;
        bool written;
    };
    const Case cases[] = {
        {"removed sites stay removed", "{\"skipSites\":[],\"webTalkSkipped\":true}", {}, false},
        {"only the missing ones are appended", "{\"skipSites\":[\"mine.com\",\"" + chat[2].toUtf8() + "\"]}",
         QStringList{q("mine.com"), chat[2]} + (QStringList(chat).mid(0, 2) + chat.mid(3)), true},
        {"a file with only off", "{\"off\":[\"com.a\"]}", chat, true},
    };
    for (const Case& c : cases) {
        TestRuntime t;
        writeFile(settingsPath(t.rt()), c.file);
        const auto s = loadSettings(t.rt());
        EXPECT_EQ(s.skipSites, c.expected) << c.name;
        EXPECT_EQ(readFile(settingsPath(t.rt())) != c.file, c.written) << c.name;
    }
}

TEST(LoadSettings, AnUndecodableFileIsSetAsideBeforeTheDefaultsAreWritten)
{
    TestRuntime t;
    const QByteArray damaged = "{\"off\":[\"com.secret.app\"],\"readers\":{\"x\":{\"app\":1}}}";
    writeFile(settingsPath(t.rt()), damaged);
    const auto s = loadSettings(t.rt());
    EXPECT_TRUE(s.off.isEmpty());
    EXPECT_EQ(s.skipSites, chatHostsInTableOrder());
    const auto stored = SeeingSettings::decode(readFile(settingsPath(t.rt())));
    EXPECT_TRUE(stored.webTalkSkipped);

    const QStringList copies = QDir(t.rt().dataDirectory()).entryList({QStringLiteral("settings.unreadable-*.json")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(t.rt().dataPath(copies[0])), damaged);
}

TEST(LoadSettings, AnUnreadableFileThatCannotBeMovedIsNotOverwrittenByLaterSaves)
{
    TestRuntime t(local(2026, 3, 5, 9, 15, 2));
    const QByteArray damaged = "{\"off\":[\"com.secret.app\"";
    writeFile(settingsPath(t.rt()), damaged);
    // The set-aside name is taken, so the move fails.
    writeFile(t.rt().dataPath("settings.unreadable-2026-03-05-091502.json"), "older copy");
    StoreFile file(t.rt(), QStringLiteral("settings.json"));
    SeeingSettings s = loadSettings(file);
    s.off.insert(QStringLiteral("com.other"));
    writeSettings(file, s); // a setter's save while the damaged file is still there
    EXPECT_EQ(readFile(settingsPath(t.rt())), damaged);
}

#include "model/SerialQueue.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "support/TestRuntime.h"
#include "views/setup/AIChatRows.h"
#include "views/setup/SeesIllustration.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kClaude = QStringLiteral("com.anthropic.claudefordesktop");
const QString kChatGPT = QStringLiteral("com.openai.chat");

QStringList ids(const QList<ChatApp>& apps)
{
    QStringList out;
    for (const ChatApp& a : apps)
        out.append(a.bundleID);
    return out;
}

NameReader reader(std::optional<QString> example)
{
    NameReader r;
    r.app = QStringLiteral("Claude");
    r.example = std::move(example);
    return r;
}

} // namespace

TEST(AIChatApps, KeepsOnlyInstalledAppsInTableOrder)
{
    struct Case {
        QStringList installed;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{kChatGPT}, {kChatGPT}},
        {{kChatGPT, kClaude}, {kClaude, kChatGPT}},
        {{kClaude, QStringLiteral("com.openai.codex")}, {kClaude}},
    };
    for (const Case& c : cases) {
        FakeAppCatalog catalog;
        for (const QString& id : c.installed)
            catalog.apps.insert(id, QString());
        EXPECT_EQ(ids(AIChatRows::aiChatApps(catalog)), c.expected) << c.installed.join(',').toStdString();
    }
    FakeAppCatalog one;
    one.apps.insert(kChatGPT, QString());
    const auto apps = AIChatRows::aiChatApps(one);
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].name, QStringLiteral("ChatGPT"));
}

TEST(AIChatRows, ReadsLineNamesTheLastChatThenTheExample)
{
    struct Case {
        std::optional<QString> last;
        std::optional<QString> example;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, QStringLiteral("Reads the chat's name")},
        {std::nullopt, QStringLiteral("Trip plans"), QStringLiteral("Reads \u201CTrip plans\u201D")},
        {QStringLiteral("Tax questions"), QStringLiteral("Trip plans"), QStringLiteral("Reads \u201CTax questions\u201D")},
        {QString(), QStringLiteral("Trip plans"), QStringLiteral("Reads \u201C\u201D")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIChatRows::readsText(c.last, reader(c.example)), c.expected);
}

TEST(AIChatRows, RowsFollowTheSeeingLayerLive)
{
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource front;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility(QStringLiteral("tolm.accessibility"));
    SerialQueue browser(QStringLiteral("tolm.browser"));
    SeeingLayer seeing(t.rt(), {workspace, front, idle, browsers, accessibility, browser});

    AIChatRows rows;
    rows.setApps(AIChatRows::appsValue({{kClaude, QStringLiteral("Claude")}, {kChatGPT, QStringLiteral("ChatGPT")}}));
    rows.setSeeing(&seeing);
    QSignalSpy changed(&rows, &AIChatRows::rowsChanged);

    const auto row = [&](int i) { return rows.rows().at(i).toMap(); };
    EXPECT_FALSE(row(0)[QStringLiteral("taught")].toBool());
    EXPECT_EQ(row(1)[QStringLiteral("name")].toString(), QStringLiteral("ChatGPT"));

    seeing.setReaders({{kClaude, reader(QStringLiteral("Trip plans"))}});
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(row(0)[QStringLiteral("taught")].toBool());
    EXPECT_EQ(row(0)[QStringLiteral("reads")].toString(), QStringLiteral("Reads \u201CTrip plans\u201D"));
    EXPECT_FALSE(row(1)[QStringLiteral("taught")].toBool());

    changed.clear();
    seeing.setLastNames({{kClaude, QStringLiteral("Tax questions")}});
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(row(0)[QStringLiteral("reads")].toString(), QStringLiteral("Reads \u201CTax questions\u201D"));

    // A last name of an app without a reader does not make it taught.
    seeing.setLastNames({{kChatGPT, QStringLiteral("Recipes")}});
    EXPECT_FALSE(row(1)[QStringLiteral("taught")].toBool());
    EXPECT_EQ(row(0)[QStringLiteral("reads")].toString(), QStringLiteral("Reads \u201CTrip plans\u201D"));
}

TEST(SeesIllustration, ColumnsAndLineWidths)
{
    const QVariantList columns = SeesIllustration::columns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].toMap()[QStringLiteral("heading")].toString(), QStringLiteral("In your browser"));
    EXPECT_EQ(columns[2].toMap()[QStringLiteral("description")].toString(),
              QStringLiteral("What is inside pages, files, emails and chats. Passwords. Private windows, except in "
                             "browsers that do not mark them: pause Vesk there."));
    const int expected[] = {88, 64, 76, 50, 70, 88, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SeesIllustration::lineWidth(i), expected[i]) << i;
}

// The privacy tab's page driven through its QML: the switch asks the model (and waits
// while a sign-in is needed), the list's button unfolds the rows, and the export button
// takes no second press while an export runs.
#include "../HomeGuiFixture.h"
#include "backend/AccountStore.h"
#include "model/AppState.h"
#include "model/DayKey.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/home/privacy/DataExport.h"
#include "views/home/privacy/PrivacyTabView.h"

#include <QPromise>

using namespace vesk;
using namespace vesk::test;

namespace {

struct PrivacyPageTest : HomeGuiFixture, BrainFixture {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    FakeOpener opener;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<DataExport> exporter;
    std::unique_ptr<QPromise<DataExport::Result>> promise;
    std::unique_ptr<PrivacyTabView> view;
    int asked = 0;

    PrivacyPageTest()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        exporter = std::make_unique<DataExport>(t.rt(), &opener, [this](const QString&, const DataExport::Chosen& chosen) {
            ++asked;
            chosen(t.path(QStringLiteral("out.zip")));
        });
        exporter->setWriter([this](const QString&, const QString&) {
            promise = std::make_unique<QPromise<DataExport::Result>>();
            promise->start();
            return promise->future();
        });
    }

    ~PrivacyPageTest() override
    {
        root.reset();
        view.reset();
        account.reset();
        settle();
    }

    QQuickItem* makePage(bool backendConfigured)
    {
        BackendConfig config;
        if (backendConfigured)
            config = {QStringLiteral("https://backend.invalid"), QStringLiteral("key")};
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer}, config);
        view = std::make_unique<PrivacyTabView>(t.rt(), PrivacyTabView::Stores{*brain, *state, account.get()},
            PrivacyTabView::Services{&opener, exporter.get(), {}, false});
        HomeGuiFixture::window.resize(760, 1400);
        QQuickItem* page = make("PrivacyTabPage { width: 720 }",
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}});
        return page;
    }

    void logTexts(int count)
    {
        const QString path = t.rt().dataPath(QStringLiteral("api-log/") + dayKey(t.clock.now()) + QStringLiteral(".jsonl"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QByteArray bytes;
        for (int i = 0; i < count; ++i) {
            ClaudeLogLine line;
            line.at = t.clock.now().addSecs(-60 * (i + 1));
            line.sent = QStringLiteral("Window %1").arg(i);
            line.answer = QStringLiteral("{}");
            bytes += line.line() + '\n';
        }
        writeFile(path, bytes);
    }

    // Every item under the page by its object name, in the visual tree (a delegate's
    // item need not be a child object of the page).
    QList<QQuickItem*> allNamed(const QString& name)
    {
        QList<QQuickItem*> out;
        QList<QQuickItem*> todo{root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            todo.append(item->childItems());
            if (item->objectName() == name)
                out.append(item);
        }
        return out;
    }

    QQuickItem* named(const char* name)
    {
        const QList<QQuickItem*> items = allNamed(QString::fromLatin1(name));
        return items.isEmpty() ? nullptr : items.first();
    }

    int rowsShown()
    {
        settle();
        int count = 0;
        for (QQuickItem* item : allNamed(QStringLiteral("sentRow")))
            if (item->isVisible())
                ++count;
        return count;
    }

    QQuickItem* exportButton()
    {
        for (QQuickItem* button : allNamed(QStringLiteral("dataButton")))
            if (button->property("text").toString() == QStringLiteral("Export\u2026"))
                return button;
        return nullptr;
    }
};

TEST_F(PrivacyPageTest, SwitchFlipsThePreferenceOnlyWhenNoSignInIsNeeded)
{
    ASSERT_TRUE(makePage(true));
    QQuickItem* toggle = named("sortingSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isEnabled());
    click(toggle);
    settle();
    EXPECT_TRUE(state->prefs().sortWithClaude);

    ASSERT_TRUE(makePage(false));
    toggle = named("sortingSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->property("checked").toBool());
    click(toggle);
    settle();
    EXPECT_FALSE(state->prefs().sortWithClaude);
    EXPECT_FALSE(toggle->property("checked").toBool());
}

TEST_F(PrivacyPageTest, ShowAllButtonUnfoldsAndFoldsTheRows)
{
    logTexts(6);
    ASSERT_TRUE(makePage(false));
    EXPECT_EQ(rowsShown(), 5);
    QQuickItem* button = named("showAllButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Show all 6 windows"));
    click(button);
    EXPECT_EQ(rowsShown(), 6);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Show fewer"));
    click(button);
    EXPECT_EQ(rowsShown(), 5);
}

TEST_F(PrivacyPageTest, ExportButtonWaitsWhileAnExportRuns)
{
    ASSERT_TRUE(makePage(false));
    QQuickItem* button = exportButton();
    ASSERT_TRUE(button);
    click(button);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(button->isEnabled());
    click(button);
    EXPECT_EQ(asked, 1);

    promise->addResult(DataExport::Result{true, {}});
    promise->finish();
    settle();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(opener.revealed, QStringList{t.path(QStringLiteral("out.zip"))});
}

} // namespace

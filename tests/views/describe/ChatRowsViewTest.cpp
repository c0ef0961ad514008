#include "model/SerialQueue.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "support/TestRuntime.h"
#include "views/QmlViewFixture.h"
#include "views/setup/AIChatRows.h"

#include <QQmlProperty>

using namespace vesk;
using namespace vesk::test;

namespace {

// What the rows' host gives them: the seeing layer and the apps, and a record of the
// show-the-name calls.
class ChatHost final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* seeing MEMBER seeing CONSTANT)
    Q_PROPERTY(QVariantList apps MEMBER apps CONSTANT)
public:
    QObject* seeing = nullptr;
    QVariantList apps;
    QStringList calls;
    Q_INVOKABLE void showName(const QString& id, const QString& name) { calls.append(id + QLatin1Char('|') + name); }
};

struct ChatRowsView : QmlViewFixture {
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource front;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    SeeingLayer seeing{t.rt(), {workspace, front, idle, browsers, accessibility, browser}};
    ChatHost host;

    // Like make(), but a component that does not load fails the test with its errors.
    QQuickItem* load(const QByteArray& body, QObject* model)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\nimport \"qrc:/vesk/views/setup\"\n" + body,
                          QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/View.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady())
            return nullptr;
        return make("import \"qrc:/vesk/views/setup\"\n" + body, model);
    }

    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> todo{root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            todo.append(item->childItems());
        }
        return found;
    }
};

} // namespace

TEST_F(ChatRowsView, ButtonsUntilTaughtAndTheirCalls)
{
    host.seeing = &seeing;
    host.apps = AIChatRows::appsValue({{QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude")},
                                       {QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT")}});
    QQuickItem* view = load(
                            "AIChatRows { property var model; width: 420; seeing: model.seeing; apps: model.apps;"
                            " showName: function(id, name) { model.showName(id, name) } }",
                            &host);
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return all(QStringLiteral("chatRow")).size() == 2; }));
    auto buttons = all(QStringLiteral("showNameButton"));
    ASSERT_EQ(buttons.size(), 2);
    click(buttons[1]);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("com.openai.chat|ChatGPT")});

    NameReader taught;
    taught.app = QStringLiteral("Claude");
    seeing.setReaders({{QStringLiteral("com.anthropic.claudefordesktop"), taught}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return all(QStringLiteral("showNameButton")).size() == 1; }));
    const auto reads = all(QStringLiteral("readsText"));
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(QQmlProperty::read(reads[0], QStringLiteral("text")).toString(), QStringLiteral("Reads the chat's name"));
}

TEST_F(ChatRowsView, IllustrationShowsThreeKeptBars)
{
    QObject none;
    QQuickItem* view = load("SeesIllustration { property var model; width: 600 }", &none);
    ASSERT_TRUE(view);
    // The browser's front tab and address, the app's title; the never window has none.
    EXPECT_EQ(all(QStringLiteral("keptBar")).size(), 3);
    EXPECT_GT(view->implicitHeight() + view->height(), 96);
}

#include "ChatRowsViewTest.moc"

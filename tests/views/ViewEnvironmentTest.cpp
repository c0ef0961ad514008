#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/threads/TabFixer.h"
#include "views/threads/ViewEnvironment.h"
#include "views/ViewTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

struct EnvironmentFixture : ::testing::Test {
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> item;

    EnvironmentFixture() { registerViewTypes(); }

    QQuickItem* make()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Views\n"
                          "Item { property bool card: ViewEnvironment.inCard;"
                          " property bool fixes: ViewEnvironment.tabFixer !== null }",
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Environment.qml")));
        item.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        return item.get();
    }
};

} // namespace

TEST_F(EnvironmentFixture, ItemsReadTheirWindowsValues)
{
    QQuickItem* view = make();
    ASSERT_TRUE(view);
    // Outside a window, and in a window without an environment: the defaults.
    EXPECT_FALSE(view->property("card").toBool());
    QQuickWindow home;
    view->setParentItem(home.contentItem());
    EXPECT_FALSE(view->property("card").toBool());
    EXPECT_FALSE(view->property("fixes").toBool());

    QQuickWindow card;
    view->setParentItem(card.contentItem());
    // An environment made after the item came into the window is found too.
    ViewEnvironment::of(card).setInCard(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->property("card").toBool());
    ViewEnvironment::of(card).setInCard(false);
    EXPECT_FALSE(view->property("card").toBool());
    EXPECT_EQ(&ViewEnvironment::of(card), ViewEnvironment::find(&card)); // one per window

    vesk::test::TestRuntime rt;
    ThreadStore threads(rt.rt());
    int moves = 0;
    TabFixer fixer(threads, [&](const DayEntry&, const QString& id) { moves += id == QStringLiteral("t2"); });
    ViewEnvironment::of(home).setTabFixer(&fixer);
    view->setParentItem(home.contentItem());
    EXPECT_TRUE(view->property("fixes").toBool());
    fixer.move(DayEntry{}, QStringLiteral("t2"));
    EXPECT_EQ(moves, 1);
    view->setParentItem(nullptr);
    EXPECT_FALSE(view->property("fixes").toBool());
}

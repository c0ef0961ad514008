#pragma once

// A window with the design system and the views' QML types, for the Home window's
// views driven through their QML.
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "design/Theme.h"
#include "views/ViewTypes.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

struct HomeGuiFixture : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    HomeGuiFixture()
    {
        theme.install(engine);
        registerViewTypes();
        window.resize(900, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* make(const QByteArray& body, const QVariantMap& properties)
    {
        root.reset();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Home.qml")));
        if (component.isError()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        return item;
    }

    // Lets the window draw a frame. Positioners and layouts place their items just before
    // a frame: until then, rows made anew (a repeater's model changed) all lie at the
    // top, one over the other, and a click aimed by their places hits the last one.
    bool drawn()
    {
        bool done = false;
        const auto connection = QObject::connect(&window, &QQuickWindow::afterRendering, &window, [&done] { done = true; },
            Qt::DirectConnection);
        window.update();
        const bool ok = QTest::qWaitFor([&done] { return done; }, 30000);
        QObject::disconnect(connection);
        return ok;
    }

    // Clicks the item's centre where the window shows it.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointer<QQuickItem> target(item);
        ASSERT_TRUE(drawn()) << "the window drew no frame";
        ASSERT_TRUE(target) << "the item to click went while the window drew (find it after the window has drawn)";
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    }
};

} // namespace vesk::test

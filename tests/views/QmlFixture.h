#pragma once

// A window with the design system and the views' QML types, for tests that drive a
// view through its QML as the user would.

#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "design/Theme.h"
#include "support/TestRuntime.h"
#include "views/ViewTypes.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

struct QmlFixture : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    TestRuntime rt{local(2026, 3, 5, 15, 0)};

    QmlFixture()
    {
        theme.install(engine);
        registerViewTypes();
        window.resize(600, 400);
        window.show();
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~QmlFixture() override { root.reset(); } // the view goes before its model

    // The QML body with `property var m` set to `model`.
    QQuickItem* make(const QByteArray& body, QObject* model)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Views.qml")));
        if (component.isError()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("m"), QVariant::fromValue(model)}}));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        return item;
    }

    // The item of that name under `under` (the root by default), also among the
    // items a Repeater made, which hang in the visual tree only.
    QQuickItem* find(const char* name, QQuickItem* under = nullptr)
    {
        QQuickItem* start = under ? under : root.get();
        if (auto* found = start->findChild<QQuickItem*>(QString::fromLatin1(name)))
            return found;
        QList<QQuickItem*> todo = start->childItems();
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QLatin1String(name))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&window, *c);
    }

    QPoint centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item));
    }
};

} // namespace vesk::test

#pragma once

// A window with the design system and the views' types, in which a test makes one
// view from a snippet of QML and drives it with clicks.

#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "design/FontSet.h"
#include "design/Theme.h"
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

// The window itself, for fixtures that are tests through another base.
struct QmlViewWindow {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    QmlViewWindow()
    {
        // Before any text is laid out, so every family resolves to its own face.
        Design::registerFonts({QStringLiteral(VESK_FONT_DIR)});
        theme.install(engine);
        registerViewTypes();
        window.resize(600, 500);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* make(const QByteArray& body, QObject* model)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/View.qml")));
        auto* item = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}}));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        return item;
    }

    // The first item of the visual tree under the view with this object name (delegates
    // of repeaters are found too).
    QQuickItem* find(const QString& name) const
    {
        QList<QQuickItem*> todo{root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    }
};

struct QmlViewFixture : ::testing::Test, QmlViewWindow {};

} // namespace vesk::test

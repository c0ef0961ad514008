#pragma once

// A window with the design system and the views', account and setup QML types, in which
// a test makes a view from its real QML and drives it as a user would: clicks, keys and
// the pointer over it.
#include "design/KeyboardKeeper.h"
#include "views/QmlViewFixture.h"
#include "views/account/AccountTypes.h"
#include "views/setup/SetupTypes.h"

#include <functional>

namespace vesk::test {

// What our QML says while a GuiWindow lives (a binding that reads a model that is not
// there, a binding loop): each is a fault of the view.
inline QStringList* g_qmlWarnings = nullptr;
inline QtMessageHandler g_otherHandler = nullptr;
inline void collectQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_qmlWarnings && type != QtDebugMsg && type != QtInfoMsg
        && (message.contains(QLatin1String("qrc:/vesk/")) || message.contains(QLatin1String("/View.qml:"))))
        g_qmlWarnings->append(message);
    if (g_otherHandler)
        g_otherHandler(type, context, message);
}

struct GuiWindow : QmlViewWindow {
    QStringList qmlWarnings;

    GuiWindow()
    {
        g_qmlWarnings = &qmlWarnings;
        g_otherHandler = qInstallMessageHandler(collectQmlWarnings);
        registerAccountTypes();
        registerSetupTypes();
        window.resize(700, 900);
        // As the program's windows are watched: a control that goes hands the keyboard on.
        KeyboardKeeper::watch(&window);
        // Window shortcuts act only in the window that has the keyboard.
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~GuiWindow()
    {
        dropView();
        qInstallMessageHandler(g_otherHandler);
        g_qmlWarnings = nullptr;
        EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(QLatin1Char('\n')).toStdString();
    }

    // The view goes, and with it the items it handed to deleteLater (the pages a
    // repeater let go, still animating), while the engine that made them is there.
    void dropView()
    {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Makes `body` (QML after the imports) with these initial properties, in the window.
    QQuickItem* makeView(const QByteArray& body, const QVariantMap& properties)
    {
        dropView();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\nimport Vesk.Account\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/View.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        return item;
    }

    // The first visible item under `under` (the view) that `match` accepts, in the
    // visual tree (delegates of repeaters and loaded items are found too).
    QQuickItem* first(const std::function<bool(QQuickItem*)>& match, QQuickItem* under = nullptr) const
    {
        QList<QQuickItem*> todo{under ? under : root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item || !item->isVisible())
                continue;
            if (match(item))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    QQuickItem* named(const QString& name, QQuickItem* under = nullptr) const
    {
        return first([&](QQuickItem* i) { return i->objectName() == name; }, under);
    }
    // A button by its label, as the user reads it.
    QQuickItem* button(const QString& label, QQuickItem* under = nullptr) const
    {
        return first(
            [&](QQuickItem* i) {
                return i->property("text").toString().trimmed() == label && i->property("kind").isValid();
            },
            under);
    }
    // The editable field with this accessible name.
    QQuickItem* field(const QString& label, QQuickItem* under = nullptr) const
    {
        return first(
            [&](QQuickItem* i) {
                return i->inherits("QQuickTextInput") && accessibleName(i) == label;
            },
            under);
    }
    static QString accessibleName(QQuickItem* item)
    {
        QObject* attached = nullptr;
        for (QObject* child : item->children())
            if (child->inherits("QQuickAccessibleAttached"))
                attached = child;
        return attached ? attached->property("name").toString() : QString();
    }

    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item)
    {
        QmlViewWindow::click(item);
        QCoreApplication::processEvents();
    }
    void clickAt(QPoint at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Keys go through the window as the platform delivers them, shortcuts first.
    void key(Qt::Key key)
    {
        QTest::keyClick(&window, key);
        QCoreApplication::processEvents();
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
        QCoreApplication::processEvents();
    }
};

} // namespace vesk::test

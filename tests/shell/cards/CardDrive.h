#pragma once

// A card driven as the user drives it: shown in the card panel the program uses, with
// keys and clicks on the panel's window, and motion on a driver the test steps, so a
// frame can be looked at while a part of the card moves.
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "shell/CardPanel.h"
#include "shell/CommandBarPanel.h"
#include "shell/FakeScreens.h"
#include "design/Theme.h"
#include "views/ViewTypes.h"
#include "support/StepDriver.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vesk::test {

struct CardDrive {
    FakeScreens screens;
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    StepDriver motion;
    std::unique_ptr<CardPanel> cards;
    QPointer<QQuickItem> card;
    // A motion that never ends: the animation clock keeps ticking between the card's
    // motions, so one that starts later starts from the time it starts at (a clock that
    // stopped hands the first motion after it the whole pause at once).
    std::unique_ptr<QObject> ticking;

    CardDrive()
    {
        theme.install(engine);
        registerViewTypes();
        motion.install();
    }
    ~CardDrive()
    {
        drop();
        ticking.reset();
        motion.uninstall();
    }

    // Shows the card as the user's own request does: it takes the keyboard.
    void show(CardPanel::Showing showing, Runtime& runtime)
    {
        if (!ticking) {
            QQmlComponent endless(&engine);
            endless.setData("import QtQuick\nItem { NumberAnimation on x { from: 0; to: 1; duration: 1000;"
                            " loops: Animation.Infinite } }",
                QUrl(QStringLiteral("qrc:/tests/Ticking.qml")));
            ticking.reset(endless.create());
            ASSERT_TRUE(ticking) << endless.errorString().toStdString();
        }
        cards = std::make_unique<CardPanel>(runtime, engine, screens, false, &settings);
        showing.takesFocus = true;
        showing.fadeSeconds = 0;
        cards->showCard(std::move(showing));
        card = cards->panel()->card();
        ASSERT_TRUE(card);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
        frame();
    }
    // The panel and its card go, with what they drew with.
    void drop()
    {
        cards.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickWindow* window() const { return cards->panel(); }
    QQuickItem* focused() const { return window()->activeFocusItem(); }

    // One turn of the program and a frame drawn, as the display asks for one.
    void frame()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        if (cards && cards->isShowing()) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window(), &request);
        }
    }
    // Lets every motion run to its end, a frame every 16 ms.
    void finishMotion()
    {
        for (int i = 0; i < 100; ++i) {
            motion.step(16);
            frame();
        }
    }

    // The nth visible item named `name` under `under` (the card when none), breadth first.
    QQuickItem* find(const QString& name, int nth = 0, QQuickItem* under = nullptr) const
    {
        int seen = 0;
        QList<QQuickItem*> todo{under ? under : card.data()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item || !item->isVisible())
                continue;
            if (item->objectName() == name && seen++ == nth)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    int countOf(const QString& name) const
    {
        int n = 0;
        while (find(name, n))
            ++n;
        return n;
    }
    // The visible text `text` under `under`.
    static QQuickItem* textIn(QQuickItem* under, const QString& text)
    {
        QList<QQuickItem*> todo{under};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item || !item->isVisible())
                continue;
            if (item->inherits("QQuickText") && item->property("text").toString() == text)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), Qt::Key(key), modifiers);
        frame();
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window(), *c);
        frame();
    }
    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void hover(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseMove(window(), centre(item));
        frame();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre(item));
        frame();
    }

    // Every frame drawn from now on: the window's height when the frame began and when
    // it ended, and the card's height then.
    struct Frame {
        int atStart = 0;
        int window = 0;
        int content = 0;
    };
    QList<Frame> frames;
    void recordFrames()
    {
        auto atStart = std::make_shared<int>(0);
        // Connected after the panel's own step before a frame, so it sees its outcome.
        QObject::connect(cards->panel(), &CommandBarPanel::frameDue, card, [this, atStart] { *atStart = window()->height(); });
        QObject::connect(window(), &QQuickWindow::afterFrameEnd, card, [this, atStart] {
            frames.append({*atStart, window()->height(), int(std::ceil(card->implicitHeight()))});
        });
    }
};

} // namespace vesk::test

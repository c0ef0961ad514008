// The teach overlay as the user meets it with a compositor: the real overlay window over
// the taught application's window, its view driven with the pointer and the keys.
#include "seeing/TeachFixture.h"
#include "views/PanelWindow.h"
#include "design/Theme.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "views/setup/TeachOverlay.h"
#include "views/ViewTypes.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct TeachView : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    TeachFixture f;
    TeachOverlay* overlay = nullptr;

    TeachView()
    {
        theme.install(engine);
        registerViewTypes();
        f.makePanel = [this](TeachModel& model) {
            auto made = std::make_unique<TeachOverlay>(engine, model, true);
            EXPECT_TRUE(made->open());
            overlay = made.get();
            return made;
        };
        f.makeTeacher();
    }

    // The chat window's overlay, on screen.
    QQuickWindow* open()
    {
        EXPECT_TRUE(f.open());
        if (!overlay || !overlay->window())
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(overlay->window()));
        return overlay->window();
    }

    QQuickItem* find(const char* name)
    {
        // Laid out as the next frame would: a stage's texts change the card's height.
        PanelWindow::layOutNow(*overlay->window()->contentItem());
        QList<QQuickItem*> todo{overlay->window()->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QLatin1String(name) && item->isVisible())
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    // A point of an item in the overlay window, `dx` and `dy` in from its top left.
    QPoint at(QQuickItem* item, double dx, double dy) { return item->mapToScene(QPointF(dx, dy)).toPoint(); }

    // The pointer comes to the point from a pixel to its left, as a hand moves it.
    void hover(QPoint point)
    {
        QTest::mouseMove(overlay->window(), point - QPoint(1, 0));
        QTest::mouseMove(overlay->window(), point);
        f.settle();
    }
    void click(QPoint point)
    {
        QTest::mouseClick(overlay->window(), Qt::LeftButton, {}, point);
        f.settle();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        click(at(item, item->width() / 2, item->height() / 2));
    }
};

} // namespace

TEST_F(TeachView, TheCardTakesItsOwnClicksAndHoverTheVeilTheRest)
{
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    TeachModel* model = f.teacher->model();
    ASSERT_TRUE(model);
    // Over the veil the pointer outlines the chat's name.
    const QPoint name(310, 15);
    hover(name);
    ASSERT_TRUE(model->hasOutline());
    const QRectF heading = *model->outline();
    EXPECT_TRUE(model->readable());

    // Under the card lies the chat's message field: over the card's text and padding
    // nothing outlines it, and a click picks nothing.
    QQuickItem* card = find("teachCard");
    QQuickItem* title = find("teachPointingTitle");
    ASSERT_TRUE(card && title);
    for (const QPoint point : {at(title, title->width() / 2, title->height() / 2), at(card, 6, 6),
             at(card, card->width() - 10, card->height() - 6)}) {
        SCOPED_TRACE(point.y());
        hover(point);
        ASSERT_TRUE(model->hasOutline());
        EXPECT_EQ(*model->outline(), heading);
        click(point);
        EXPECT_EQ(model->stage(), TeachModel::Stage::pointing);
    }

    // A click on the veil picks the name.
    click(name);
    ASSERT_EQ(model->stage(), TeachModel::Stage::found);
    EXPECT_EQ(model->foundName(), QStringLiteral("Anna Schmidt"));
}

TEST_F(TeachView, TheCardsButtonsAndEscape)
{
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    TeachModel* model = f.teacher->model();
    ASSERT_TRUE(model);
    click(QPoint(310, 15));
    ASSERT_EQ(model->stage(), TeachModel::Stage::found);
    // "Try again" goes back to pointing; another click on the veil finds the name again.
    click(find("teachTryAgain"));
    EXPECT_EQ(model->stage(), TeachModel::Stage::pointing);
    click(QPoint(310, 15));
    ASSERT_EQ(model->stage(), TeachModel::Stage::found);
    // Found, the veil takes no more picks.
    click(QPoint(20, 400));
    EXPECT_EQ(model->stage(), TeachModel::Stage::found);
    click(find("teachUseThis"));
    ASSERT_EQ(f.saved.size(), 1);
    EXPECT_EQ(f.saved.first().second.example, QStringLiteral("Anna Schmidt"));
    EXPECT_FALSE(f.teacher->model());

    // Cancel, and Escape, close without saving.
    window = open();
    ASSERT_TRUE(window);
    click(find("teachCancelSmall"));
    EXPECT_FALSE(f.teacher->model());
    window = open();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
    f.settle();
    EXPECT_FALSE(f.teacher->model());
    EXPECT_EQ(f.saved.size(), 1);
}

#include "QmlViewFixture.h"
#include "views/threads/WhereThingsGo.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

TEST(WhereThingsGo, StepsWithAndWithoutAHostedBackend)
{
    const struct {
        bool backend;
        QStringList titles;
        int arrows;
    } cases[] = {
        {true, {QStringLiteral("On this computer"), QStringLiteral("Vesk's server"), QStringLiteral("Claude, by Anthropic")}, 2},
        {false, {QStringLiteral("On this computer"), QStringLiteral("Claude, by Anthropic")}, 1},
    };
    for (const auto& c : cases) {
        QStringList titles;
        int arrows = 0;
        const auto steps = WhereThingsGo::steps(c.backend);
        for (const auto& s : steps) {
            titles.append(s.title);
            arrows += s.arrowBefore ? 1 : 0;
        }
        EXPECT_EQ(titles, c.titles) << c.backend;
        EXPECT_EQ(arrows, c.arrows) << c.backend;
        EXPECT_FALSE(steps.first().arrowBefore); // the flow starts at the first step
    }
    const auto lines = WhereThingsGo::lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.last().text, QStringLiteral("Tabs not in a thread are deleted after 14 days."));
}

using WhereThingsGoView = QmlViewFixture;

// In a narrow container the texts wrap and nothing is cut; the arrows stand in the
// icon column.
TEST_F(WhereThingsGoView, DrawsTheStepsAndArrows)
{
    for (const bool backend : {true, false}) {
        WhereThingsGo model(backend);
        QQuickItem* view = make("WhereThingsGo { width: 220 }", &model);
        ASSERT_TRUE(view);
        int steps = 0;
        int arrows = 0;
        QList<QQuickItem*> items;
        for (QList<QQuickItem*> todo{view}; !todo.isEmpty();) {
            items.append(todo.takeFirst());
            todo.append(items.last()->childItems());
        }
        for (QQuickItem* item : items) {
            if (item->objectName() == QLatin1String("flowStep"))
                ++steps;
            if (item->objectName() == QLatin1String("flowArrow") && item->isVisible()) {
                ++arrows;
                EXPECT_EQ(item->width(), 20);
                EXPECT_EQ(item->mapToItem(view, QPointF(0, 0)).x(), 0);
            }
            if (item->inherits("QQuickText")) {
                EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
            }
        }
        EXPECT_EQ(steps, backend ? 3 : 2);
        EXPECT_EQ(arrows, backend ? 2 : 1);
        EXPECT_GT(view->height(), 200); // wrapped over several lines
    }
}

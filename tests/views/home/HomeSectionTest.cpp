// The titled block of the Home pages, laid out under the test display.
#include "HomeGuiFixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

using HomeSectionTest = HomeGuiFixture;

// findChild searches the whole tree under root by objectName and gives null when nothing matches,
// so callers assert the result before using it.
QQuickItem* childNamed(QQuickItem* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The same 400 wide section is laid out with no caption, a short one and a long one. The accessory
// and the rows must stay where they are in all three; only the caption's own space may vary.
TEST_F(HomeSectionTest, HeadingLineKeepsCaptionOnTheTitleBaselineAndAccessoryAtTheEnd)
{
    struct Case {
        const char* caption;
        bool captionShown;
    };
    for (const Case& c : {Case{"", false}, Case{"12", true},
             Case{"a caption long enough that it would wrap in a narrow heading line", true}}) {
        SCOPED_TRACE(c.caption);
        QQuickItem* r = make(R"(
            HomeSection {
                width: 400
                title: "Today"
                accessory: Rectangle { objectName: "control"; width: 40; height: 12 }
                Rectangle { objectName: "row"; width: parent.width; height: 30 }
            })",
            {{QStringLiteral("small"), QString::fromUtf8(c.caption)}});
        ASSERT_TRUE(r);
        QQuickItem* title = nullptr;
        QQuickItem* caption = nullptr;
        // Title and caption are found by their text. An empty caption is left out of the search
        // because an item without a text property also reads as an empty string, so nearly any
        // item would match.
        for (QQuickItem* item : r->findChildren<QQuickItem*>()) {
            if (item->property("text").toString() == QStringLiteral("Today"))
                title = item;
            else if (!QString::fromUtf8(c.caption).isEmpty() && item->property("text").toString() == QString::fromUtf8(c.caption))
                caption = item;
        }
        ASSERT_TRUE(title);
        QQuickItem* control = childNamed(r, "control");
        QQuickItem* row = childNamed(r, "row");
        ASSERT_TRUE(control && row);
        // The accessory ends at the trailing edge whatever the caption.
        EXPECT_DOUBLE_EQ(control->mapToItem(r, QPointF(control->width(), 0)).x(), 400.0);
        if (c.captionShown) {
            ASSERT_TRUE(caption);
            EXPECT_TRUE(caption->isVisible());
            // One line, on the title's baseline.
            EXPECT_EQ(caption->property("lineCount").toInt(), 1);
            // Both baselines are mapped into the section's coordinates, since each item's offset
            // counts from its own top. The half pixel allows for rounding.
            const double titleBase = title->mapToItem(r, QPointF(0, title->baselineOffset())).y();
            const double captionBase = caption->mapToItem(r, QPointF(0, caption->baselineOffset())).y();
            EXPECT_NEAR(captionBase, titleBase, 0.5);
            EXPECT_NEAR(caption->mapToItem(r, QPointF(0, 0)).x(), title->width() + 10, 0.5);
            // A long caption must stop before the accessory, which starts at 360, that is 400 less
            // its width of 40.
            EXPECT_LE(caption->mapToItem(r, QPointF(caption->width(), 0)).x(), control->mapToItem(r, QPointF(0, 0)).x());
        } else {
            EXPECT_FALSE(caption && caption->isVisible());
        }
        // The rows start 10 below the heading line, as wide as the section.
        EXPECT_NEAR(row->mapToItem(r, QPointF(0, 0)).y(), title->height() + 10, 0.5);
        // The section's implicit height ends at the bottom of its last row: the title's height,
        // the gap of 10 and the row's 30.
        EXPECT_DOUBLE_EQ(r->implicitHeight(), row->mapToItem(r, QPointF(0, 30)).y());
        root.reset();
    }
}

TEST_F(HomeSectionTest, WithoutCaptionALongTitleGetsAllTheRoomUpToTheAccessory)
{
    QQuickItem* r = make(R"(
        HomeSection {
            width: 200
            title: "A title far too long for a heading line this narrow"
            accessory: Rectangle { objectName: "control"; width: 40; height: 12 }
        })",
        {});
    ASSERT_TRUE(r);
    QQuickItem* title = nullptr;
    for (QQuickItem* item : r->findChildren<QQuickItem*>())
        if (item->property("text").toString().startsWith(QStringLiteral("A title")))
            title = item;
    ASSERT_TRUE(title);
    // Without a caption just one gap of 10 is kept, the one before the accessory, which leaves the
    // title 150 of the 200.
    EXPECT_DOUBLE_EQ(title->width(), 200.0 - 10 - 40);
    root.reset();
}

TEST_F(HomeSectionTest, TitleTrackingFollowsTheFontSet)
{
    QQuickItem* r = make(R"(HomeSection { width: 300; title: "Settings" })", {});
    ASSERT_TRUE(r);
    // Looks the title up on each call, so the second reading sees the font as it is after the set
    // has changed.
    auto titleSpacing = [&] {
        for (QQuickItem* item : r->findChildren<QQuickItem*>())
            if (item->property("text").toString() == QStringLiteral("Settings"))
                return item->property("font").value<QFont>().letterSpacing();
        // Reached when no title is found. 99 is far from both expected spacings, so the check
        // fails instead of passing by chance.
        return 99.0;
    };
    EXPECT_NEAR(titleSpacing(), -0.24, 0.01);
    theme.applyFontSet(QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(titleSpacing(), 0.0);
    theme.applyFontSet(QStringLiteral("B"));
    root.reset();
}

} // namespace

// The setup's fixed colours, drawn through its real QML: the welcome band and the
// accessibility badge keep the design system's fixed ink in light and dark.
#include "../QmlFixture.h"

#include <QColor>

using namespace vesk;
using namespace vesk::test;

TEST_F(QmlFixture, TheWelcomeBandAndTheAccessibilityBadgeAreFixedInkInBothAppearances)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        settings.dark = dark;
        settings.announceChange();
        ASSERT_TRUE(make(R"(import "qrc:/vesk/setup/qml"
            Column {
                property var m
                width: 400
                WelcomeBand { width: 400; height: 120; wordmark: "Vesk" }
                AccessibilityBlock {
                    width: 400
                    model: ({accessibility: false, texts: {allowTitle: "Allow", allowBody: "Body", allowed: "Allowed",
                        allowButton: "Allow"}, requestAccessibility: function() {}})
                }
            })",
            nullptr));
        const QColor ink(QStringLiteral("#16263f"));
        QQuickItem* band = find("welcomeBandFill");
        ASSERT_TRUE(band);
        EXPECT_EQ(band->property("color").value<QColor>(), ink);
        QQuickItem* badge = find("accessibilityBadgeIcon");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->property("tint").value<QColor>(), ink);
        root.reset();
    }
}

// The setup's fixed colours, drawn through its real QML: the welcome band and the
// accessibility badge keep the design system's fixed ink in light and dark.
#include "../QmlFixture.h"

#include <QColor>
#include <QFont>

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

TEST_F(QmlFixture, TheTimePickersShowTheirTimesInTheFiguresFaceInTheBoxAndTheList)
{
    ASSERT_TRUE(make(R"(import "qrc:/vesk/setup/qml"
        TimeColumn { property var m; label: "I usually start"; times: ["08:00", "09:00", "10:00"]; value: "09:00" })",
        nullptr));
    QQuickItem* box = find("picker");
    ASSERT_TRUE(box);
    const QString figures = theme.figureFamily();
    ASSERT_FALSE(figures.isEmpty());
    EXPECT_EQ(box->property("font").value<QFont>().family(), figures);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("09:00"));
    // The opened list: every choice in the same face and size as the box.
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    // The list hangs in the window's overlay, not under the box.
    const auto listed = [&] {
        QList<QQuickItem*> found;
        QList<QQuickItem*> todo{window.contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QLatin1String("timeChoice") && item->isVisible())
                found.append(item);
            todo.append(item->childItems());
        }
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == 3; }, 10000));
    const QList<QQuickItem*> choices = listed();
    for (QQuickItem* choice : choices) {
        const QFont font = choice->property("font").value<QFont>();
        EXPECT_EQ(font.family(), figures) << choice->property("text").toString().toStdString();
        EXPECT_EQ(font.pixelSize(), 13);
    }
    QMetaObject::invokeMethod(popup, "close");
    // Keys still reach the box once the list is shut.
    box->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Escape);
    root.reset();
}

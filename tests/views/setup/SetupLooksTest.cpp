// The setup's fixed colours, drawn through its real QML: the welcome band and the
// accessibility badge keep the design system's fixed ink in light and dark.
#include "../QmlFixture.h"
#include "support/AccessibleEvents.h"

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

// The setup's time pickers go as spin buttons do: Up to the later time, Down to the
// earlier one, each chosen at once; with the list open the keys move through the list.
TEST_F(QmlFixture, UpOnATimeColumnGoesToTheLaterTime)
{
    ASSERT_TRUE(make(R"(import "qrc:/vesk/setup/qml"
        TimeColumn {
            property var m
            property var picked: []
            label: "I usually start"; times: ["08:00", "09:00", "10:00"]; value: "09:00"
            onChosen: (time) => { picked = picked.concat([time]); value = time; }
        })",
        nullptr));
    QQuickItem* box = find("picker");
    ASSERT_TRUE(box);
    box->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Up);
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(root->property("picked").toStringList().join(u' ').toStdString(), "10:00 09:00 08:00");
    // The open list: Down goes to the next entry of the list, as lists do.
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 10000));
    const int highlighted = box->property("highlightedIndex").toInt();
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(box->property("highlightedIndex").toInt(), highlighted + 1);
    QMetaObject::invokeMethod(popup, "close");
    root.reset();
}

// A time picker tells assistive tools each move to a time it shows, and nothing while
// it shows none (a stored time that is not among its choices): there is no value then.
TEST_F(QmlFixture, ATimePickerTellsOnlyTheTimesItShows)
{
    ASSERT_TRUE(make(R"(import "qrc:/vesk/setup/qml"
        TimeColumn { property var m; label: "I usually start"; times: ["08:00", "09:00", "10:00"]; value: "09:07" })",
        nullptr));
    QQuickItem* box = find("picker");
    ASSERT_TRUE(box);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::SpinBox);
    EXPECT_FALSE(face->valueInterface());
    test::AccessibleEvents events;
    root->setProperty("value", QStringLiteral("10:00"));
    root->setProperty("value", QStringLiteral("09:07"));
    const auto told = events.of(QAccessible::ValueChanged);
    ASSERT_FALSE(told.isEmpty()) << "the move to 10:00";
    for (const auto& event : told)
        EXPECT_TRUE(event.hasValue) << "a value change told without a value";
    EXPECT_EQ(box->property("currentIndex").toInt(), -1);
    root.reset();
}

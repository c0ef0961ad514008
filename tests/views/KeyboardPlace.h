#pragma once

// Where the keyboard is in a test window, as a keyboard or screen-reader user meets it:
// on a control that shows, answers and has a name a screen reader reads out.
#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace vesk::test {

// Succeeds when the window's keyboard is on a named control that shows inside the
// window and is enabled; says what it found otherwise.
inline ::testing::AssertionResult keyboardOnAShownControl(QQuickWindow& window)
{
    QQuickItem* now = window.activeFocusItem();
    if (!now)
        return ::testing::AssertionFailure() << "the keyboard is on nothing";
    const auto what = [now] {
        return std::string(now->metaObject()->className()) + " '" + now->objectName().toStdString() + "'";
    };
    if (now == window.contentItem() || now->parentItem() == window.contentItem())
        return ::testing::AssertionFailure() << "the keyboard is on the window's root (" << what() << ")";
    if (!now->isVisible())
        return ::testing::AssertionFailure() << "the keyboard is on a hidden " << what();
    if (!now->isEnabled())
        return ::testing::AssertionFailure() << "the keyboard is on a disabled " << what();
    const QRectF place = now->mapRectToScene(QRectF(0, 0, now->width(), now->height()));
    if (!place.intersects(QRectF(0, 0, window.width(), window.height())))
        return ::testing::AssertionFailure() << "the keyboard is outside the window, on " << what();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(now);
    const QString name = face ? face->text(QAccessible::Name) : QString();
    if (name.isEmpty())
        return ::testing::AssertionFailure() << "the keyboard is on a control without a name: " << what();
    return ::testing::AssertionSuccess() << name.toStdString();
}

// Waits until the keyboard is on a named shown control (a control that goes hands the
// keyboard on a turn or two later), and says where it is when it never gets there.
inline ::testing::AssertionResult keyboardSettlesOnAShownControl(QQuickWindow& window)
{
    if (QTest::qWaitFor([&window] { return bool(keyboardOnAShownControl(window)); }, 5000))
        return keyboardOnAShownControl(window);
    return keyboardOnAShownControl(window);
}

// The accessible name of the control with the keyboard ("" when there is none).
inline QString keyboardName(QQuickWindow& window)
{
    QQuickItem* now = window.activeFocusItem();
    QAccessibleInterface* face = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace vesk::test

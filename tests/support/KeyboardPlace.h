#pragma once

// Where the keyboard is in a window, as a user and a screen reader meet it.
#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace vesk::test {

// The accessible name of the item with the keyboard in `window`, or empty.
inline QString keyboardName(QQuickWindow* window)
{
    QQuickItem* now = window ? window->activeFocusItem() : nullptr;
    QAccessibleInterface* face = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

// Whether the keyboard in `window` is on a control one can see and a screen reader
// names: not nothing, not the window's own item or the view's root, shown (visible,
// not faded out, inside the window), enabled and with an accessible name.
inline ::testing::AssertionResult keyboardOnNamedControl(QQuickWindow* window)
{
    if (!window)
        return ::testing::AssertionFailure() << "no window";
    QQuickItem* now = window->activeFocusItem();
    if (!now)
        return ::testing::AssertionFailure() << "the keyboard is on nothing";
    const std::string what = now->objectName().isEmpty() ? std::string(now->metaObject()->className())
                                                         : now->objectName().toStdString();
    if (now == window->contentItem() || now->parentItem() == window->contentItem())
        return ::testing::AssertionFailure() << "the keyboard is on the window's root (" << what << ")";
    if (auto* view = qobject_cast<QQuickView*>(window); view && now == view->rootObject())
        return ::testing::AssertionFailure() << "the keyboard is on the view's root";
    if (!now->isVisible())
        return ::testing::AssertionFailure() << "the keyboard is on " << what << ", which is hidden";
    if (!now->isEnabled())
        return ::testing::AssertionFailure() << "the keyboard is on " << what << ", which is disabled";
    for (const QQuickItem* up = now; up; up = up->parentItem())
        if (up->opacity() <= 0)
            return ::testing::AssertionFailure() << "the keyboard is on " << what << ", which is faded out";
    const QRectF place = now->mapRectToScene(QRectF(0, 0, now->width(), now->height()));
    if (!place.intersects(QRectF(0, 0, window->width(), window->height())))
        return ::testing::AssertionFailure() << "the keyboard is on " << what << ", outside the window";
    if (keyboardName(window).isEmpty())
        return ::testing::AssertionFailure() << "the keyboard is on " << what << ", which has no name";
    return ::testing::AssertionSuccess() << keyboardName(window).toStdString();
}

inline ::testing::AssertionResult keyboardOnAShownControl(QQuickWindow& window)
{
    return keyboardOnNamedControl(&window);
}

// Waits until the keyboard is on a named shown control (a control that goes hands the
// keyboard on a turn or two later), and says where it is when it never gets there.
inline ::testing::AssertionResult keyboardSettlesOnAShownControl(QQuickWindow& window)
{
    (void)QTest::qWaitFor([&window] { return bool(keyboardOnNamedControl(&window)); }, 5000);
    return keyboardOnNamedControl(&window);
}

inline QString keyboardName(QQuickWindow& window) { return keyboardName(&window); }

} // namespace vesk::test

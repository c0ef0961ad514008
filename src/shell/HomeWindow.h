#pragma once

#include "shell/ScreenInfo.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QQmlEngine;

namespace vesk {

class Runtime;

// The holder of one ordinary top-level window (the Home window, the setup window): the
// window is made on its first presentation and kept for the run; closing hides it and
// drops its view, and the next presentation shows the same window with a new view.
// A holder with a frame name (the Home window) is placed once per run and then keeps
// the user's frame, which it remembers in the settings store under that name; one
// without (the setup window) follows its view's size, centred, and is kept on screen.
class HomeWindow final : public QObject {
    Q_OBJECT
public:
    // A window's root view: a QML file and its initial properties.
    struct Content {
        QUrl view;
        QVariantMap properties;
    };

    static constexpr int kMinimumWidth = 560;
    static constexpr int kMinimumHeight = 460;
    static constexpr int kMaximumSide = 4000;

    HomeWindow(Runtime& runtime, QQmlEngine& engine, const ScreenInfo& screens, std::optional<QString> frameName,
               QObject* parent = nullptr);
    ~HomeWindow() override;

    QQuickWindow* window() const { return m_window; }
    const std::optional<QString>& frameName() const { return m_frameName; }
    bool placed() const { return m_placed; }
    // The root view now shown, or none.
    QQuickItem* root() const { return m_root; }
    // Run when the user closes the window (not when the program hides it).
    std::function<void()> onClose;
    // Run before a card, toast or window is built or shown (the views' code comes back).
    std::function<void()> beforeShowing;

    // Shows `content` as the window's view (the window is made on first use), sizes and
    // places the window, brings it to the front and gives it the keyboard. Returns
    // whether the view could be made.
    bool present(const Content& content);
    // Hides the window, when it exists, without running `onClose`.
    void orderOut();
    // Destroys the hidden window and what it drew with; the next showing makes a new one
    // in the frame the user left (the saved frame). Does nothing while it shows. Returns
    // whether a window went.
    bool releaseWindow();
    // Moves a window without a frame name back on screen after it changed size.
    void windowDidResize();

    // The first frame of the Home window on a screen whose free area is `visible` (none:
    // no screen): 80 % of it, at most 1260 by 790, in its middle.
    static QRect defaultFrame(const std::optional<QRectF>& visible);
    // Whether a saved frame still lies (at least partly) on one of these screens.
    static bool meetsAScreen(const QRect& frame, const QList<ScreenArea>& screens);
    // The setup window's size for its view's fitting size.
    static QSize setupSize(const QSizeF& fitting);
    // The frame moved vertically only, so that its top is not above the free area and,
    // when it fits, its bottom is not below it (a taller window keeps its top on top).
    static QRect keptOnScreen(const QRect& frame, const QRectF& visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureWindow();
    void releaseRoot();
    void followRoot();
    void saveFrame();
    std::optional<QRect> savedFrame() const;
    std::optional<ScreenArea> mainArea() const;
    QString settingsKey() const;

    Runtime& m_runtime;
    QQmlEngine& m_engine;
    const ScreenInfo& m_screens;
    const std::optional<QString> m_frameName;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    bool m_placed = false;
    bool m_placing = false;
};

} // namespace vesk

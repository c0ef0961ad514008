#pragma once

#include "platform/Delays.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QWindow;

namespace vesk {

class ToastWindow;
class DesktopSettings;
class ScreenInfo;

// Short messages under the top panel that go away by themselves. One window, made on
// the first toast and reused; a new toast always takes it over, and every deferred
// step carries the generation of its own toast so it leaves a newer one alone.
class ToastPanel final : public QObject {
    Q_OBJECT
public:
    ToastPanel(QQmlEngine& engine, Delays& delays, const ScreenInfo& screens, const DesktopSettings& settings,
        QObject* parent = nullptr);
    ~ToastPanel() override;

    void showToast(const QString& title, const std::optional<QString>& detail = std::nullopt, bool missed = false,
        const std::optional<QRectF>& anchor = std::nullopt);

    // How long a toast stays, in seconds.
    // Destroys the hidden toast window; the next toast makes a new one. Does nothing while
    // a toast shows. Returns whether a window went.
    bool releaseWindow();
    static double displaySeconds(const QString& title, const std::optional<QString>& detail, bool missed);
    // The width of the toast's row: 340 with a detail or a title of 44 characters or
    // more; 0 (as wide as its content) otherwise.
    static double rowWidth(const QString& title, const std::optional<QString>& detail);
    // Characters as a reader counts them (grapheme clusters).
    static qsizetype characterCount(const QString& text);

    // Run before a card, toast or window is built or shown (the views' code comes back).
    std::function<void()> beforeShowing;
    // Said to a running screen reader: the title and the detail joined by a space.
    std::function<void(const QString&)> announce;
    // Fades a window to an opacity over seconds, then runs `done`. Replaceable by tests.
    std::function<void(QWindow&, double opacity, double seconds, std::function<void()> done)> fade;

    // Places a visible toast again beside the anchor (the screens changed).
    void placeAgain(const std::optional<QRectF>& anchor);

    ToastWindow* panel() const { return m_panel.get(); }
    quint64 generation() const { return m_generation; }

private:
    void scheduleHide(double seconds, quint64 generation, bool missed, bool animate);
    void hideStep(quint64 generation, bool missed, bool animate);
    // Sets the window's frame beside the anchor; false when there is no screen.
    bool place(const std::optional<QRectF>& anchor, QSizeF size);

    QQmlEngine& m_engine;
    Delays& m_delays;
    const ScreenInfo& m_screens;
    const DesktopSettings& m_settings;
    std::unique_ptr<ToastWindow> m_panel;
    Delays::Handle m_hideWork = 0;
    quint64 m_generation = 0;
};

} // namespace vesk

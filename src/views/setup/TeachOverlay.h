#pragma once

#include "seeing/TeachPanel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <memory>

class QQmlEngine;
class QWindow;

namespace vesk {

class PanelWindow;
class TeachModel;
class TeachRing;

// The teach overlay on X11. With a compositor: one translucent frameless window exactly
// over the application's window, hosting the whole overlay view. Without one a window
// over the application would hide it, so the card is a small window of its own that
// grabs the pointer (movements and clicks outside the card go to the model), and the
// outline is a ring-shaped window. The card window takes the keyboard for Escape.
class TeachOverlay final : public QObject, public TeachPanel {
    Q_OBJECT
public:
    TeachOverlay(QQmlEngine& engine, TeachModel& model, bool compositor);
    ~TeachOverlay() override;

    // Shows the windows; false when the view could not be loaded.
    bool open();
    void close() override;

    // The overlay window (with a compositor) or the card window (without one).
    PanelWindow* window() const { return m_window.get(); }
    TeachRing* ring() const { return m_ring.get(); }
    bool compositor() const { return m_compositor; }
    // The application's window in the overlay's screen coordinates (logical pixels).
    QRectF area() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kGrabAttempts = 40;
    static constexpr int kGrabRetryMs = 50;

    void grabPointer(int attempt);
    void placeCard();
    void placeRing();

    QQmlEngine& m_engine;
    QPointer<TeachModel> m_model;
    bool m_compositor;
    bool m_closed = false;
    std::unique_ptr<PanelWindow> m_window;
    std::unique_ptr<TeachRing> m_ring;
};

} // namespace vesk

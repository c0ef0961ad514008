#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QScreen;

namespace vesk {

// One screen: its whole frame and the part free of panels and docks, in the desktop's
// coordinates (origin at the top left, y growing downwards).
struct ScreenArea {
    QRectF frame;
    QRectF visible;
};

// What one panel reserves at the edges of the whole desktop, as the window manager is
// told (a strut): how far in from each edge, and along which stretch of that edge (the
// first and last pixel), in the desktop's pixels.
struct Strut {
    double left = 0, right = 0, top = 0, bottom = 0;
    double leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    double topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};

// The panels of the desktop as the window manager knows them, for screens whose free
// area the toolkit does not know.
struct DesktopPanels {
    QSizeF desktop;               // the whole desktop, in its pixels
    QList<Strut> struts;          // of every panel that reserves room
    std::optional<QRectF> workArea; // the manager's one free rectangle of the current desktop
};

// The screens and the pointer, injected so placement can be tested.
class ScreenInfo : public QObject {
    Q_OBJECT
public:
    ~ScreenInfo() override = default;
    virtual QPointF pointer() const = 0;
    // In the order the system lists them.
    virtual QList<ScreenArea> screens() const = 0;
    // The index of the main screen, if any.
    virtual std::optional<int> mainScreen() const = 0;

signals:
    // A screen came, went, or changed its size, place or free area.
    void changed();
};

// The real screens of the Qt application. Where Qt gives a screen's whole frame as its
// available area (with two monitors, or a manager that publishes no work area), the
// free area comes from the panels `readPanels` reports, read again after
// `panelsChanged`.
class QtScreenInfo final : public ScreenInfo {
public:
    explicit QtScreenInfo(std::function<std::optional<DesktopPanels>()> readPanels = {});
    QPointF pointer() const override;
    QList<ScreenArea> screens() const override;
    std::optional<int> mainScreen() const override;
    // The panels' struts or the work area changed.
    void panelsChanged();

private:
    void follow(QScreen* screen);
    void announce();

    std::function<std::optional<DesktopPanels>()> m_readPanels;
    mutable std::optional<std::optional<DesktopPanels>> m_panels; // none: read on next use
};

} // namespace vesk

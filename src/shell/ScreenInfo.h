#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace vesk {

// One screen: its whole frame and the part free of panels and docks, in the desktop's
// coordinates (origin at the top left, y growing downwards).
struct ScreenArea {
    QRectF frame;
    QRectF visible;
};

// The screens and the pointer, injected so placement can be tested.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QPointF pointer() const = 0;
    // In the order the system lists them.
    virtual QList<ScreenArea> screens() const = 0;
    // The index of the main screen, if any.
    virtual std::optional<int> mainScreen() const = 0;
};

// The real screens of the Qt application.
class QtScreenInfo final : public ScreenInfo {
public:
    QPointF pointer() const override;
    QList<ScreenArea> screens() const override;
    std::optional<int> mainScreen() const override;
};

} // namespace vesk

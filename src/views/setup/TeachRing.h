#pragma once

#include <QColor>
#include <QRasterWindow>

namespace vesk {

// The outline of the teach overlay as a window of its own, for a desktop without a
// compositor: a window shaped to a ring (everything inside it is cut away by its
// mask), so the application below stays visible. It takes no pointer input.
class TeachRing final : public QRasterWindow {
    Q_OBJECT
public:
    // Width of the ring and its distance outside the element.
    static constexpr int kBorder = 2;
    static constexpr int kOutside = 3;

    TeachRing();
    // Puts the ring around an element's rectangle (screen coordinates, logical pixels).
    void surround(const QRectF& element, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace vesk

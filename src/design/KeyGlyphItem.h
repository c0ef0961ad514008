#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>

#include <optional>

namespace vesk {

// The arrow keys of a key cap (return, left, right, up, down), drawn as lines rather
// than taken from a font: the design's fonts carry no arrows, and a fallback font
// would show them in another face. Other labels are text, and draw nothing here.
class KeyGlyphItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY textChanged)
public:
    explicit KeyGlyphItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool drawn() const { return glyphPath(m_text, QRectF(0, 0, 1, 1)).has_value(); }

    // The arrow for a key label, in `box`; none for a label that is text.
    static std::optional<QPainterPath> glyphPath(const QString& label, const QRectF& box);

signals:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color;
};

} // namespace vesk

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

namespace vesk {

// The setup's progress line: one dot per step on a line that waves up and down, the
// part already walked drawn in the thread ramp. `progress` is the step as the user
// counts it, any value between two steps while it animates.
class SetupThread : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(int last READ last WRITE setLast NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor hairline MEMBER m_hairline NOTIFY changed)
    Q_PROPERTY(QColor tertiary MEMBER m_tertiary NOTIFY changed)
    Q_PROPERTY(QColor surface MEMBER m_surface NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    explicit SetupThread(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    double progress() const { return m_progress; }
    void setProgress(double progress);
    int last() const { return m_last; }
    void setLast(int last);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString label() const { return label(m_progress, m_last); }

    // "Step n of m": the nearest step, counted from 1.
    static QString label(double progress, int last);
    // The x of step i on a line `width` wide.
    static double position(int i, double width, int last);
    // The dot's radius: 6 on the current step, 3.5 one step or more away.
    static double dotRadius(double progress, int i);
    // Whether step i has been reached (its dot is filled with the ramp).
    static bool reached(double progress, int i);
    // The segment from step i to i + 1: a curve up for even i, down for odd i.
    static QPainterPath segment(int i, double width, double height, int last);

signals:
    void changed();

private:
    double m_progress = 0;
    int m_last = 5;
    bool m_dark = false;
    QColor m_hairline;
    QColor m_tertiary;
    QColor m_surface;
};

} // namespace vesk

#pragma once

#include "seeing/NameReader.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class AccessibilityTree;
class Clock;
class SerialQueue;

// The state of one teach overlay: the element under the pointer, whether it carries a
// name, and where the user is in the exchange. The view shows it and reports the
// pointer; every accessibility call runs on the accessibility worker, one at a time,
// the latest pointer position winning, and an answer that arrives after the stage
// changed is dropped. Main thread only.
class TeachModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString app READ app CONSTANT)
    Q_PROPERTY(bool hasOutline READ hasOutline NOTIFY outlineChanged)
    Q_PROPERTY(QRectF outline READ outlineOrEmpty NOTIFY outlineChanged)
    Q_PROPERTY(bool readable READ readable NOTIFY readableChanged)
    Q_PROPERTY(QString stage READ stageName NOTIFY stageChanged)
    Q_PROPERTY(QString foundName READ foundName NOTIFY stageChanged)
    Q_PROPERTY(QString pointingTitle READ pointingTitle CONSTANT)
    Q_PROPERTY(QString pointingDetail READ pointingDetail CONSTANT)
    Q_PROPERTY(QString foundLead READ foundLead CONSTANT)
    Q_PROPERTY(QString foundNote READ foundNote CONSTANT)
    Q_PROPERTY(QString cannotTitle READ cannotTitle CONSTANT)

public:
    enum class Stage { pointing, found, cannot };

    struct Services {
        AccessibilityTree& tree;
        SerialQueue& accessibilityQueue; // "tolm.accessibility"
        Clock& clock;                    // when a reader is taught
    };

    // `window` is the application's focused window in accessibility screen coordinates;
    // `scale` is how many of those make one point of the overlay (the device pixel ratio).
    TeachModel(Services services, qint64 pid, QString app, QRectF window, double scale = 1.0,
               QObject* parent = nullptr);
    ~TeachModel() override;

    qint64 pid() const { return m_pid; }
    const QString& app() const { return m_app; }
    const QRectF& window() const { return m_window; }
    double scale() const { return m_scale; }
    // The element under the pointer, relative to the window's top-left corner, in points.
    const std::optional<QRectF>& outline() const { return m_outline; }
    bool hasOutline() const { return m_outline.has_value(); }
    QRectF outlineOrEmpty() const { return m_outline.value_or(QRectF()); }
    bool readable() const { return m_readable; }
    Stage stage() const { return m_stage; }
    QString stageName() const;
    // The name the last click read (stage found), else empty.
    const QString& foundName() const { return m_foundName; }
    const std::optional<NameReader>& reader() const { return m_reader; }
    // Whether an accessibility call of this overlay is under way.
    bool busy() const { return m_busy; }

    // Called with the reader to keep it, with nothing to cancel; set by the teacher.
    std::function<void(std::optional<NameReader>)> finish;

    // The pointer moved to a point of the overlay (origin at the window's top-left).
    Q_INVOKABLE void hover(QPointF point);
    // A click while pointing.
    Q_INVOKABLE void pick(QPointF point);
    // "Try again".
    Q_INVOKABLE void retry();
    // "Use this": finish with the reader.
    Q_INVOKABLE void useThis();
    // "Cancel" and Escape: finish with nothing.
    Q_INVOKABLE void cancel();

    // The point of the accessibility tree under a point of the overlay.
    QPointF toScreen(QPointF point) const;
    // An element's frame as a rectangle of the overlay.
    QRectF toOverlay(const QRectF& frame) const;

    // The card's texts.
    static QString pointingTitle();
    static QString pointingDetail();
    static QString foundLead();
    QString foundNote() const;
    static QString cannotTitle();

signals:
    void outlineChanged();
    void readableChanged();
    void stageChanged();

private:
    struct ProbeAnswer {
        bool found = false;
        QRectF frame;
        bool readable = false;
    };
    void dispatch();
    void takeProbe(quint64 generation, const ProbeAnswer& answer);
    void takeBuild(quint64 generation, const std::optional<NameReader>& reader, const QString& name);
    void setStage(Stage stage, QString name = {});
    void setOutline(std::optional<QRectF> outline);
    void setReadable(bool readable);
    void callFinish(std::optional<NameReader> reader);

    Services m_services;
    qint64 m_pid;
    QString m_app;
    QRectF m_window;
    double m_scale;
    std::optional<QRectF> m_outline;
    bool m_readable = false;
    Stage m_stage = Stage::pointing;
    QString m_foundName;
    std::optional<NameReader> m_reader;
    bool m_finished = false;

    // Every stage change starts a new generation; answers of an older one are dropped.
    quint64 m_generation = 0;
    bool m_busy = false;
    std::optional<QPointF> m_nextHover;
    std::optional<QPointF> m_nextPick;
};

} // namespace vesk

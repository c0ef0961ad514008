#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vesk {

// A short privacy summary: where each kind of data stays and where it travels, as a
// flow of steps from top to bottom (the server step only when the program has a hosted
// backend), then three plain lines. It only draws; it has no actions.
class WhereThingsGo final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList steps READ stepRows CONSTANT)
    Q_PROPERTY(QVariantList lines READ lineRows CONSTANT)

public:
    struct Step {
        QString icon;
        QString title;
        QString text;
        bool arrowBefore = false; // an arrow leads to this step from the one above
    };
    struct Line {
        QString icon;
        QString text;
    };

    explicit WhereThingsGo(bool hostedBackend, QObject* parent = nullptr);
    // With the backend this build names.
    explicit WhereThingsGo(QObject* parent = nullptr);

    static QList<Step> steps(bool hostedBackend);
    static QList<Line> lines();

    // Rows of {icon, title, text, arrowBefore}.
    QVariantList stepRows() const;
    // Rows of {icon, text}.
    QVariantList lineRows() const;

private:
    bool m_hostedBackend;
};

} // namespace vesk

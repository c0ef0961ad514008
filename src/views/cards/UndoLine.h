#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace vesk {

class Brain;

// The sentence of the Brain's undo offer with "Undo"; empty while there is no offer.
class UndoLine final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel CONSTANT)
    Q_PROPERTY(QString undoName READ undoName NOTIFY changed)

public:
    explicit UndoLine(Brain& brain, QObject* parent = nullptr);

    bool shown() const;
    QString text() const;
    QString undoLabel() const { return QStringLiteral("Undo"); }
    // The button's name for assistive tools: what it undoes ("Undo Quarterly plan is closed.").
    QString undoName() const { return shown() ? undoLabel() + QLatin1Char(' ') + text() : undoLabel(); }

    // Takes the offer: a second press finds none and does nothing.
    Q_INVOKABLE void undo();

signals:
    void changed();

private:
    QPointer<Brain> m_brain;
};

} // namespace vesk

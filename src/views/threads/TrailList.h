#pragma once

#include "model/DayEntry.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class Clock;
class TrailRow;

// The unfolded list of a thread's tabs: one row per distinct place, newest first, at
// most `cap` of them until the user asks for all.
class TrailList final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double indent READ indent CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool all READ all NOTIFY changed)
    Q_PROPERTY(bool hasButton READ hasButton NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)

public:
    using Open = std::function<void(const WorkThread::Location&)>;

    TrailList(const Clock& clock, double indent, std::optional<int> cap, QObject* parent = nullptr);

    Open open;

    void setEntries(const QList<DayEntry>& entries);
    double indent() const { return m_indent; }
    QVariantList rows() const;
    const QList<TrailRow*>& rowObjects() const { return m_rows; }
    bool all() const { return m_all; }
    void setAll(bool all);
    bool hasButton() const { return buttonText().has_value(); }
    QString buttonTitle() const { return buttonText().value_or(QString()); }

    // The entries without repeats of a place (same tab key); the first of each stays.
    static QList<DayEntry> distinctEntries(const QList<DayEntry>& entries);
    // How many rows show, and the button's title (none without a button).
    static qsizetype shownCount(qsizetype distinct, std::optional<int> cap, bool all);
    static std::optional<QString> buttonText(qsizetype distinct, std::optional<int> cap, bool all);

    Q_INVOKABLE void toggleAll();
    // The time texts move on with the clock.
    void refreshTimes();

signals:
    void changed();

private:
    std::optional<QString> buttonText() const { return buttonText(m_distinct.size(), m_cap, m_all); }
    void rebuild();

    const Clock& m_clock;
    double m_indent;
    std::optional<int> m_cap;
    bool m_all = false;
    QList<DayEntry> m_distinct;
    QList<TrailRow*> m_rows;
};

} // namespace vesk

#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"
#include "views/threads/OpenThreadID.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

class Clock;
class ThreadTabs;

// "All your threads are closed." over the three most recently closed threads, each
// with its tabs and a "Reopen" button that shows while the pointer is over the row.
// It changes nothing itself: reopening and opening a tab go to its owner's actions.
// `large` is the Home window's form.
class AllClosedBlock final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool large READ large CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString reopenText READ reopenText CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString hover READ hover NOTIFY hoverChanged)
    Q_PROPERTY(vesk::OpenThreadID* openTabs READ openTabs CONSTANT)
public:
    AllClosedBlock(bool large, const Clock& clock, QObject* parent = nullptr);

    std::function<void(const QString& threadID)> reopen;
    std::function<void(const WorkThread&, const WorkThread::Location&)> openTab;

    bool large() const { return m_large; }
    static QString heading() { return QStringLiteral("All your threads are closed."); }
    static QString reopenText() { return QStringLiteral("Reopen"); }
    // Rows of {id, title, closedText, tabs}.
    QVariantList rows() const { return m_rows; }
    QString hover() const { return m_hover; }
    OpenThreadID* openTabs() const { return m_openTabs; }

    // Redraws from the store's threads and the recent places of every thread.
    void update(const QList<WorkThread>& threads, const QHash<QString, QList<DayEntry>>& places,
        const QDateTime& now);
    const QList<WorkThread>& shown() const { return m_shown; }

    // The "closed" and "dropped" threads (never "dismissed") in the closed order, at
    // most three.
    static QList<WorkThread> closedThreads(const QList<WorkThread>& threads);

    Q_INVOKABLE void reopenTapped(const QString& threadID);
    // Entering a row takes the hover; leaving clears it only while it still names the row.
    Q_INVOKABLE void setHovering(const QString& threadID, bool inside);

signals:
    void changed();
    void hoverChanged();

private:
    bool m_large;
    const Clock& m_clock;
    OpenThreadID* m_openTabs;
    QString m_hover;
    QList<WorkThread> m_shown;
    QVariantList m_rows;
    QHash<QString, ThreadTabs*> m_tabs;
};

} // namespace vesk

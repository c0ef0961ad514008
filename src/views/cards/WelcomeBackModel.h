#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"
#include "views/cards/StartThread.h"
#include "views/cards/StillPausedLine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class Brain;
class OpenThreadID;
class Runtime;
class ThreadStore;

// The welcome-back card: how long the user was away, the thread from before the break
// large with its tabs and note, up to two more of today under "Also today", and "Got
// it" with the pick-up button. The values it is built with stay as built; the threads
// it shows follow the store.
//
// How the shell makes it: construct it with the app's Brain, ThreadStore and Runtime,
// the minutes away, the thread id and the place before the break, and the other
// threads of today; fill the six actions; show
// "qrc:/vesk/cards/qml/WelcomeBackView.qml" with the property `model` set to it (380
// wide, tag "welcome"). The view calls `registerReturn` when it comes on screen.
class WelcomeBackModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    // The card window's name for assistive tools.
    Q_PROPERTY(QString windowName READ title CONSTANT)
    Q_PROPERTY(bool hasAwayLine READ hasAwayLine CONSTANT)
    Q_PROPERTY(QString awayLine READ awayLine CONSTANT)
    Q_PROPERTY(bool hasPickUp READ hasPickUp NOTIFY changed)
    Q_PROPERTY(vesk::StartThread* pickUp READ pickUp NOTIFY changed)
    Q_PROPERTY(QString nothingText READ nothingText CONSTANT)
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString pickUpLabel READ pickUpLabel NOTIFY changed)
    Q_PROPERTY(QString gotItLabel READ gotItLabel CONSTANT)
    Q_PROPERTY(vesk::StillPausedLine* pausedLine READ pausedLine CONSTANT)

public:
    WelcomeBackModel(Brain& brain, ThreadStore& threads, Runtime& runtime, int minutes,
                     std::optional<QString> threadID, std::optional<DayEntry> place, QList<WorkThread> alsoToday,
                     QObject* parent = nullptr);
    ~WelcomeBackModel() override;

    std::function<void()> resumeAction;
    std::function<void(const WorkThread&, const WorkThread::Location&)> openTabAction;
    std::function<void(const WorkThread&)> pickAction;
    std::function<void()> turnOnAction;
    std::function<void(std::function<void()>)> onReturnAction;
    std::function<void()> notNowAction;

    QString title() const { return QStringLiteral("Welcome back"); }
    bool hasAwayLine() const;
    QString awayLine() const;
    bool hasPickUp() const { return m_pickUp != nullptr; }
    StartThread* pickUp() const { return m_pickUp; }
    QString nothingText() const { return QStringLiteral("Nothing to pick up from before your break."); }
    QString listTitle() const;
    QVariantList rows() const;
    QString pickUpLabel() const { return m_pickUpLabel; }
    QString gotItLabel() const { return QStringLiteral("Got it"); }
    StillPausedLine* pausedLine() const { return m_pausedLine; }

    // The card came on screen: Return resumes when the thread exists now; otherwise
    // Return does nothing on this card.
    Q_INVOKABLE void registerReturn();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void notNowTapped();
    void refresh();

signals:
    void changed();

private:
    void scheduleRefresh();

    QPointer<Brain> m_brain;
    QPointer<ThreadStore> m_threads;
    Runtime& m_runtime;
    int m_minutes;
    std::optional<QString> m_threadID;
    std::optional<DayEntry> m_place;
    QList<WorkThread> m_alsoToday;
    OpenThreadID* m_openTabs;
    StillPausedLine* m_pausedLine;
    bool m_refreshQueued = false;

    StartThread* m_pickUp = nullptr;
    QList<StartThread*> m_rows;
    QString m_pickUpLabel;
};

} // namespace vesk

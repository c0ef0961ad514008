#pragma once

#include "model/WorkThread.h"
#include "views/cards/StartThread.h"
#include "views/cards/StillPausedLine.h"
#include "views/cards/MorningOffer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

class AppState;
class Brain;
class OpenThreadID;
class Runtime;
class ThreadStore;

// The morning card "Good morning": the thread to start with, large with its tabs and a
// pick-up button, up to two more under "Also open", or why there is nothing. It
// recomputes the offer from the stores once per change (coalesced), keeps only the
// open tab list of its own, and acts through the shell's closures.
//
// How the shell makes it: construct it with the app's Brain, ThreadStore, AppState
// and Runtime, fill the five actions, and show "qrc:/vesk/cards/qml/MorningView.qml"
// with the property `model` set to it (400 wide, tag "morning").
class MorningModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The card window's name for assistive tools.
    Q_PROPERTY(QString windowName READ title NOTIFY changed)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(vesk::StartThread* pickUp READ pickUp NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsPickUpButton READ showsPickUpButton NOTIFY changed)
    Q_PROPERTY(QString pickUpLabel READ pickUpLabel NOTIFY changed)
    Q_PROPERTY(QString gotItLabel READ gotItLabel CONSTANT)
    Q_PROPERTY(vesk::StillPausedLine* pausedLine READ pausedLine CONSTANT)

public:
    MorningModel(Brain& brain, ThreadStore& threads, AppState& state, Runtime& runtime, QObject* parent = nullptr);
    ~MorningModel() override;

    std::function<void(const WorkThread&)> pickUpAction;
    std::function<void(const WorkThread&, const WorkThread::Location&)> openTabAction;
    std::function<void()> turnOnAction;
    // Installs what Return does on this card.
    std::function<void(std::function<void()>)> onReturnAction;
    std::function<void()> notNowAction;

    // The offer as the stores stand now.
    MorningOffer offer() const;
    QList<WorkThread> offeredThreads() const { return m_offered; }

    QString title() const;
    bool hasSubtitle() const { return m_subtitle.has_value(); }
    QString subtitle() const { return m_subtitle.value_or(QString()); }
    bool hasOffer() const { return !m_offered.isEmpty(); }
    QString emptyText() const;
    StartThread* pickUp() const { return m_pickUp; }
    QString listTitle() const;
    QVariantList rows() const;
    bool showsPickUpButton() const { return m_pickUpApp.has_value(); }
    QString pickUpLabel() const;
    QString gotItLabel() const { return QStringLiteral("Got it"); }
    StillPausedLine* pausedLine() const { return m_pausedLine; }
    OpenThreadID* openTabs() const { return m_openTabs; }

    // Return: picks up the first thread offered now; nothing when none is.
    Q_INVOKABLE void pickFirst();
    // The card came on screen: Return picks up from now on.
    Q_INVOKABLE void registerReturn();
    Q_INVOKABLE void notNowTapped();
    // The pick-up button.
    Q_INVOKABLE void pickUpFirst();
    // Recomputes at once (the stores' changes do it on the next turn).
    void refresh();

signals:
    void changed();

private:
    void scheduleRefresh();
    void pick(const WorkThread& thread);

    QPointer<Brain> m_brain;
    QPointer<ThreadStore> m_threads;
    QPointer<AppState> m_state;
    Runtime& m_runtime;
    OpenThreadID* m_openTabs;
    StillPausedLine* m_pausedLine;
    bool m_refreshQueued = false;

    QList<WorkThread> m_offered;
    std::optional<QString> m_subtitle;
    StartThread* m_pickUp = nullptr;
    QList<StartThread*> m_rows;
    std::optional<QString> m_pickUpApp;
};

} // namespace vesk

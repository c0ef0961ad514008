#pragma once

#include "model/Sighting.h"
#include "model/WorkThread.h"
#include "views/cards/QuestionActions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace vesk {

// The resume card's eleven actions. The shell fills them (each holds the delegate
// weakly and does nothing once it is gone); the card's view calls them.
class ResumeActions final : public QObject {
    Q_OBJECT
public:
    explicit ResumeActions(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    std::function<void(const WorkThread&)> pickUpAction;
    std::function<void()> noteAction;
    // The answers to the question being asked now, or none.
    std::function<std::unique_ptr<QuestionActions>()> questionAction;
    std::function<void(const Sighting&, const QString& name)> makeThreadFromWindowAction;
    std::function<void()> openHomeAction;
    std::function<void(const WorkThread::Location&)> openPlaceAction;
    std::function<void(const WorkThread&, const WorkThread::Location&)> openTabAction;
    std::function<void()> openSettingsAction;
    std::function<void()> closeMyDayAction;
    std::function<void()> togglePauseAction;
    std::function<void(const QString& bundleID, const QString& app)> showNameAction;

    // The view's entry points. Threads are named by id and looked up by the shell's
    // `threadWithID` (empty: the action does nothing).
    std::function<std::optional<WorkThread>(const QString& id)> threadWithID;

    void pickUp(const WorkThread& thread) { run(pickUpAction, thread); }
    void makeThreadFromWindow(const Sighting& sighting, const QString& name) { run(makeThreadFromWindowAction, sighting, name); }
    void openPlace(const WorkThread::Location& place) { run(openPlaceAction, place); }
    void openTab(const WorkThread& thread, const WorkThread::Location& place) { run(openTabAction, thread, place); }
    // The question's answers, owned by this object until the next call.
    QuestionActions* question();

    Q_INVOKABLE void pickUpThread(const QString& threadID);
    Q_INVOKABLE void note() { run(noteAction); }
    Q_INVOKABLE QObject* questionObject() { return question(); }
    Q_INVOKABLE void openHome() { run(openHomeAction); }
    Q_INVOKABLE void openSettings() { run(openSettingsAction); }
    Q_INVOKABLE void closeMyDay() { run(closeMyDayAction); }
    Q_INVOKABLE void togglePause() { run(togglePauseAction); }
    Q_INVOKABLE void showName(const QString& bundleID, const QString& app) { run(showNameAction, bundleID, app); }

private:
    template <typename F, typename... A>
    static void run(const F& action, const A&... args)
    {
        if (action)
            action(args...);
    }

    QPointer<QuestionActions> m_question;
};

} // namespace vesk

#pragma once

#include "model/WorkThread.h"
#include "views/cards/QuestionActions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

// What the Home window's views may ask of the program. The shell fills the callbacks
// (each holds the delegate weakly and does nothing once it is gone); the views call
// them.
class HomeActions final : public QObject {
    Q_OBJECT
public:
    explicit HomeActions(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    std::function<void(const WorkThread&)> pickUpAction;
    std::function<void(const WorkThread&, const WorkThread::Location&)> openTabAction;
    std::function<void(const WorkThread::Location&)> openPlaceAction;
    std::function<void()> noteAction;
    std::function<void()> closeMyDayAction;
    // The answers to the question being asked now, or none.
    std::function<std::unique_ptr<QuestionActions>()> questionAction;
    std::function<void()> shareMonthAction;
    std::function<void()> deleteEverythingAction;
    std::function<void()> forgetRecentAction;
    std::function<void()> togglePauseAction;
    std::function<void(const QString& bundleID, const QString& app)> showNameAction;

    // The views name threads by id; the shell looks them up (empty: nothing happens).
    std::function<std::optional<WorkThread>(const QString& id)> threadWithID;

    void pickUp(const WorkThread& thread) { run(pickUpAction, thread); }
    void openTab(const WorkThread& thread, const WorkThread::Location& place) { run(openTabAction, thread, place); }
    void openPlace(const WorkThread::Location& place) { run(openPlaceAction, place); }
    // The question's answers, owned by this object until the next call.
    QuestionActions* question();

    Q_INVOKABLE void pickUpThread(const QString& threadID);
    Q_INVOKABLE void note() { run(noteAction); }
    Q_INVOKABLE void closeMyDay() { run(closeMyDayAction); }
    Q_INVOKABLE QObject* questionObject() { return question(); }
    Q_INVOKABLE void shareMonth() { run(shareMonthAction); }
    Q_INVOKABLE void deleteEverything() { run(deleteEverythingAction); }
    Q_INVOKABLE void forgetRecent() { run(forgetRecentAction); }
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

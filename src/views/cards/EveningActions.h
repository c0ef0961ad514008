#pragma once

#include "model/WorkThread.h"

#include <QObject>

#include <functional>

namespace vesk {

// What the evening card asks of the program. The shell fills the closures (each holds
// the delegate weakly and does nothing once it is gone); an empty one does nothing.
class EveningActions final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "Not yet": put the card away for now.
    std::function<void()> laterAction;
    // The day was closed on the card.
    std::function<void()> closedAction;
    // "Good night", and the done state's own close.
    std::function<void()> goodNightAction;
    // A tab of a thread block was clicked.
    std::function<void(const WorkThread::Location&)> openTabAction;
    // A thread block was picked up.
    std::function<void(const WorkThread&)> pickUpAction;

    Q_INVOKABLE void later() { run(laterAction); }
    Q_INVOKABLE void goodNight() { run(goodNightAction); }
    void closed() { run(closedAction); }
    void openTab(const WorkThread::Location& place) { run(openTabAction, place); }
    void pickUp(const WorkThread& thread) { run(pickUpAction, thread); }

private:
    template <typename F, typename... A>
    static void run(const F& action, const A&... args)
    {
        if (action)
            action(args...);
    }
};

} // namespace vesk

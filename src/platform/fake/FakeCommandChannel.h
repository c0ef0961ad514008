#pragma once

#include "platform/CommandChannel.h"

namespace vesk {

// A channel for tests: another instance runs when `otherRunning` says so, the channel
// cannot be opened at all when `broken`, and what a launch sends is kept in `sent`
// and answered with `answer`.
class FakeCommandChannel final : public CommandChannel {
public:
    bool otherRunning = false;
    bool broken = false;
    bool listening = false;
    Delivery answer = Delivery::delivered;
    QList<QStringList> sent;

    bool listen() override
    {
        listening = !otherRunning && !broken;
        return listening;
    }
    bool failed() const override { return broken; }
    Delivery send(const QStringList& lines) override
    {
        if (!otherRunning)
            return Delivery::noAnswer;
        if (answer == Delivery::delivered)
            sent.append(lines);
        return answer;
    }
    // A later launch sends these lines.
    void deliver(const QStringList& lines) { emit received(lines); }
};

} // namespace vesk

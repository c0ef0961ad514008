#pragma once

#include "platform/CommandChannel.h"

namespace vesk {

// A channel for tests: another instance runs when `otherRunning` says so, and what a
// launch sends is kept in `sent`.
class FakeCommandChannel final : public CommandChannel {
public:
    bool otherRunning = false;
    bool listening = false;
    QList<QStringList> sent;

    bool listen() override
    {
        listening = !otherRunning;
        return listening;
    }
    bool failed() const override { return false; }
    bool send(const QStringList& lines) override
    {
        if (!otherRunning)
            return false;
        sent.append(lines);
        return true;
    }
    // A later launch sends these lines.
    void deliver(const QStringList& lines) { emit received(lines); }
};

} // namespace vesk

#include "shell/SingleInstance.h"

#include "platform/CommandChannel.h"

namespace vesk {

namespace {

SingleInstance::Outcome runsWithout(const QString& why)
{
    SingleInstance::Outcome outcome;
    outcome.run = true;
    outcome.logLine = QStringLiteral("command channel: ") + why + QStringLiteral(", running without it");
    return outcome;
}

SingleInstance::Outcome runsListening()
{
    SingleInstance::Outcome outcome;
    outcome.run = true;
    outcome.listening = true;
    return outcome;
}

SingleInstance::Outcome handsOver(CommandChannel* channel, const QStringList& request)
{
    SingleInstance::Outcome outcome;
    outcome.exitStatus = 1;
    if (!channel) {
        outcome.message = QStringLiteral("vesk: Vesk already runs on this data folder and cannot be reached");
        return outcome;
    }
    switch (channel->send(request)) {
    case CommandChannel::Delivery::delivered:
        outcome.exitStatus = 0;
        break;
    case CommandChannel::Delivery::tooLong:
        outcome.message = QStringLiteral("vesk: the request is too long for the running program; nothing was sent");
        break;
    case CommandChannel::Delivery::noAnswer:
        outcome.message = QStringLiteral("vesk: Vesk already runs on this data folder but does not answer");
        break;
    }
    return outcome;
}

} // namespace

SingleInstance::Outcome SingleInstance::start(InstanceLock& lock, CommandChannel* channel, const QStringList& request)
{
    const InstanceLock::State state = lock.acquire();
    if (state == InstanceLock::State::heldElsewhere)
        return handsOver(channel, request);
    if (!channel)
        return runsWithout(QStringLiteral("no private folder for it"));
    if (channel->listen())
        return runsListening();
    // Without a lock in the data folder (it cannot be written), the channel alone
    // tells whether another launch runs.
    if (state == InstanceLock::State::unavailable && !channel->failed())
        return handsOver(channel, request);
    return runsWithout(QStringLiteral("cannot listen"));
}

} // namespace vesk

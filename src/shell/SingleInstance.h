#pragma once

#include "platform/linux/InstanceLock.h"

#include <QString>
#include <QStringList>

namespace vesk {

class CommandChannel;

// Whether a launch becomes the program that runs on its data folder. The data
// folder's lock decides; the command channel only carries a later launch's request
// to the one that runs. Whatever happens to the channel (no private folder for it,
// a socket that cannot be made), a second launch never runs beside the first.
class SingleInstance {
public:
    struct Outcome {
        bool run = false;        // this launch is the program
        bool listening = false;  // it takes later launches' requests
        int exitStatus = 0;      // when it does not run
        QString message;         // for the terminal, when it does not run and failed
        QString logLine;         // for debug.log, when it runs without the channel
    };

    // `channel` is null when no safe place for it was found. `request` is what this
    // launch hands over when another one runs.
    static Outcome start(InstanceLock& lock, CommandChannel* channel, const QStringList& request);
};

} // namespace vesk

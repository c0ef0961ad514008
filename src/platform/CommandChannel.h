#pragma once

#include <QObject>
#include <QStringList>

namespace vesk {

// How launches of the program reach the one that runs: the first launch listens, a
// later one hands over what it was asked to do and ends. Messages are single lines of
// text, each ended by a line feed (a line cut short is dropped); only the same user can
// send them. Used on the main thread.
class CommandChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CommandChannel() override = default;

    // Becomes the running instance. False when another one already runs (or the
    // channel cannot be opened at all; `failed` tells which).
    virtual bool listen() = 0;
    virtual bool failed() const = 0;
    enum class Delivery {
        delivered,
        tooLong,  // more than the running instance takes; nothing was sent
        noAnswer, // the running instance did not take them in time, or went away
    };
    // Hands the lines to the running instance and waits until it has run them.
    virtual Delivery send(const QStringList& lines) = 0;

signals:
    // The lines of one later launch, in the order sent.
    void received(const QStringList& lines);
};

} // namespace vesk

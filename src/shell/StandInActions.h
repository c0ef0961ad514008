#pragma once

#include <QObject>

#include <functional>

namespace vesk {

// The one action of a card shown by a stand-in view: closing it.
class StandInActions final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void()> closeAction;

    Q_INVOKABLE void close()
    {
        if (closeAction)
            closeAction();
    }
};

} // namespace vesk

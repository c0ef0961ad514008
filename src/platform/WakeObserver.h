#pragma once

#include <QObject>

namespace vesk {

// Tells when the computer woke from sleep.
class WakeObserver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void woke();
};

} // namespace vesk

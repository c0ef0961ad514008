#pragma once

#include "platform/WakeObserver.h"

namespace vesk {

// logind's PrepareForSleep(false) on the system bus: the machine has just resumed.
// Without a system bus or logind nothing is ever reported.
class LogindWakeObserver final : public WakeObserver {
    Q_OBJECT
public:
    explicit LogindWakeObserver(QObject* parent = nullptr);
    bool isWatching() const { return m_watching; }

private slots:
    void onPrepareForSleep(bool goingToSleep);

private:
    bool m_watching = false;
};

} // namespace vesk

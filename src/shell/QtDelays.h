#pragma once

#include "platform/Delays.h"

#include <QHash>
#include <QObject>

class QTimer;

namespace vesk {

// Delays on the Qt event loop of the main thread.
class QtDelays final : public QObject, public Delays {
    Q_OBJECT
public:
    using QObject::QObject;
    ~QtDelays() override;
    Handle after(double seconds, std::function<void()> work) override;
    void cancel(Handle handle) override;

private:
    QHash<Handle, QTimer*> m_timers;
    Handle m_next = 0;
};

} // namespace vesk

#pragma once

#include <QObject>

namespace vesk {

// Tells when the keychain may answer differently than before: one of its collections
// was unlocked, locked, made or removed, an item in one changed, or the keychain service
// itself came up. What could not be read or written then is tried again, rather than at
// the next hourly heartbeat.
class KeychainWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

} // namespace vesk

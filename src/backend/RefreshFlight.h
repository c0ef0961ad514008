#pragma once

#include "backend/AuthResult.h"
#include "backend/AuthSession.h"

#include <QObject>

#include <optional>

namespace vesk {

// The one token refresh in flight: every caller that needs a refresh meanwhile waits
// for this one instead of sending its own.
class RefreshFlight final : public QObject {
    Q_OBJECT
public:
    std::optional<AuthResult<AuthSession>> result;

    void finish(AuthResult<AuthSession> r)
    {
        result = std::move(r);
        emit finished();
    }

signals:
    void finished();
};

} // namespace vesk

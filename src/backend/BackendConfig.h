#pragma once

#include <QString>

namespace vesk {

// Where the hosted backend lives and the publishable key sent with every request.
// The program's values are build settings; tests make their own for a loopback server.
struct BackendConfig {
    QString baseAddress;    // absolute address without a trailing slash
    QString publishableKey;

    bool isConfigured() const { return !baseAddress.isEmpty() && !publishableKey.isEmpty(); }

    // The values fixed in this build (both empty when the build names no backend).
    static BackendConfig build();
};

} // namespace vesk

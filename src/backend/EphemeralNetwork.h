#pragma once

#include <QNetworkAccessManager>

#include <memory>

namespace vesk {

// An HTTP session that keeps nothing: no cookies, no cache, no stored credentials,
// and a 20-second transfer timeout for requests that set none of their own.
// Shared so that a request in flight keeps its session alive.
std::shared_ptr<QNetworkAccessManager> makeEphemeralNetwork();

// Marks a request so that it neither reads nor writes a cache and reuses no credentials.
void makeEphemeral(class QNetworkRequest& request);

inline constexpr int kSessionTimeoutMs = 20000;
inline constexpr int kRequestTimeoutMs = 60000;

} // namespace vesk

#pragma once

#include <QNetworkAccessManager>

#include <memory>
#include <optional>

namespace vesk {

// An HTTP session that keeps nothing: no cookies, no cache, no stored credentials,
// and a 20-second transfer timeout for requests that set none of their own.
// Shared so that a request in flight keeps its session alive.
std::shared_ptr<QNetworkAccessManager> makeEphemeralNetwork();

// Marks a request so that it neither reads nor writes a cache and reuses no credentials.
void makeEphemeral(class QNetworkRequest& request);

// The HTTP status of a finished reply whose answer arrived whole, or nothing when the
// transport failed: no answer at all, or one that broke off (cut-off body, connection
// reset, time-out) even though its status line had arrived. `body` is everything read
// from the reply. A redirect that was not followed keeps its status: that answer is
// complete in itself.
std::optional<int> statusOfWholeAnswer(const class QNetworkReply& reply, const QByteArray& body);

// Everything a finished reply holds. A reply that timed out or was cut off was closed
// when it was aborted: it holds nothing, and reading it would only warn.
QByteArray bodyOf(class QNetworkReply& reply);

inline constexpr int kSessionTimeoutMs = 20000;
inline constexpr int kRequestTimeoutMs = 60000;

} // namespace vesk

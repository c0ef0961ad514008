#pragma once

#include <QString>
#include <optional>

namespace vesk {

// "Remembering ⁨<place>⁩", or "Remembering <short app name>" without a place.
QString rememberingText(const QString& app, const QString& bundleID, const std::optional<QString>& place);

} // namespace vesk

#pragma once

#include <QString>
#include <optional>

namespace vesk {

// One place described for an AI question: the short app name, the cleaned window
// title, the address and the one-line form of all three.
struct PlaceDescription {
    QString app;
    QString window;
    QString address;
    QString line;
};

PlaceDescription placeDescription(const QString& appName, const QString& bundleID,
                                  const std::optional<QString>& title, const std::optional<QString>& address);

} // namespace vesk

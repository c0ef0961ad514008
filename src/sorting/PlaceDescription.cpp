/*
 * Builds the parts of a place and joins them into one line, leaving out an empty title or address.
 */
#include "sorting/PlaceDescription.h"

#include "seeing/FrontWindow.h"
#include "texts/PlaceTexts.h"

namespace vesk {

PlaceDescription placeDescription(const QString& appName, const QString& bundleID,
                                  const std::optional<QString>& title, const std::optional<QString>& address)
{
    PlaceDescription d;
    d.app = shortAppName(appName, bundleID);
    d.window = title ? FrontWindow::cleanTitle(*title) : QString();
    d.address = address.value_or(QString());
    d.line = d.app;
    // For app "Notes" and title "Plan" without an address, the line is: Notes · window "Plan".
    if (!d.window.isEmpty())
        d.line += QStringLiteral(" \u00b7 window \"") + d.window + QLatin1Char('"');
    if (!d.address.isEmpty())
        d.line += QStringLiteral(" \u00b7 address ") + d.address;
    return d;
}

} // namespace vesk

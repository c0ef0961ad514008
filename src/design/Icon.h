#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The closed set of pictograms. Each is drawn from a single-colour image whose asset
// name is its raw value and takes the colour of its role when drawn.
enum class Icon {
    accessibility, account, add, arrowDown, back, check, close, coffee, done, down,
    export_, fine, folder, github, heavy, history, home, info, keyboard, mac, mail, mic,
    moon, next, note, notes, open, pause, pickup, privacy, reflect, rename, right, server,
    settings, share, skipped, sorting, sun, sunrise, sunset, swap, trash, warning,
};

namespace icons {

// All icons in their fixed order.
const QList<Icon>& all();
// The case name ("arrowDown", "export").
QString caseName(Icon icon);
// The asset name: "icon-" and the case name; "icon-arrow-down" for arrowDown.
QString rawValue(Icon icon);
// Exactly the raw values above; nothing for any other text.
std::optional<Icon> fromRawValue(QStringView raw);
std::optional<Icon> fromCaseName(QStringView name);
// Where the artwork lives among the program's resources.
QString resourcePath(Icon icon);

} // namespace icons
} // namespace vesk

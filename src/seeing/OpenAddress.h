#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace vesk {

class Opener;

// The web address that may be handed to an opener: http and https only; a stored
// address without a scheme gets "https://". Nothing for anything else.
std::optional<QUrl> openableAddress(const QString& address);
// Opens the address in the user's default handler when it is a web address; does nothing otherwise.
void openAddress(Opener& opener, const QString& address);

} // namespace vesk

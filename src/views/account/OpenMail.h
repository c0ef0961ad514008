#pragma once

#include <QString>

namespace vesk {

class AppCatalog;
class Opener;

// Opens the inbox that suits the address: Gmail's web mail for a Gmail address,
// otherwise the desktop's mail application (started by argument list through the
// catalog), or nothing when there is none.
void openMail(const QString& address, Opener& opener, AppCatalog& catalog);

// The id the catalog gives the desktop's mail applications.
inline constexpr const char* kMailAppID = "com.apple.mail";

} // namespace vesk

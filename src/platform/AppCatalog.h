#pragma once

#include <QString>

namespace vesk {

// The installed applications, looked up by bundle id.
class AppCatalog {
public:
    virtual ~AppCatalog() = default;
    // The file of the application's icon, or empty when no installed application
    // has this id or it has no icon file.
    virtual QString iconPathForBundleID(const QString& bundleID) const = 0;
    // Whether an installed application has this id.
    virtual bool hasApplication(const QString& bundleID) const = 0;
};

} // namespace vesk

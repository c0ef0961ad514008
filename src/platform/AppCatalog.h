#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

// One installed application as the catalog knows it.
struct CatalogApp {
    QString id;   // the application id in bundle-id form (see RunningApp::bundleID)
    QString name; // the display name in the user's language
    QString path; // where the application is described (a .desktop file on Linux)

    bool operator==(const CatalogApp&) const = default;
};

// The installed applications: listing them, finding one by id, its icon, and
// starting it. Used on the main thread.
class AppCatalog {
public:
    virtual ~AppCatalog() = default;

    // The file of the application's icon, or empty when no installed application
    // has this id or it has no icon file.
    virtual QString iconPathForBundleID(const QString& bundleID) const = 0;
    // Whether an installed application has this id.
    virtual bool hasApplication(const QString& bundleID) const = 0;

    // The applications a person can start from the desktop's menus, in the order of
    // the system's application folders (the user's own first); no id twice.
    virtual QList<CatalogApp> installedApps() = 0;

    // The application with this id, shown in menus or not; nothing when none is installed.
    virtual std::optional<CatalogApp> application(const QString& bundleID) = 0;

    // Starts the application, handing it `targets` (web addresses or local files) when
    // given. The new process's id, or nothing when it could not be started. The program
    // is started with an argument list, never through a shell.
    virtual std::optional<qint64> launch(const QString& bundleID, const QList<QUrl>& targets) = 0;
};

} // namespace vesk

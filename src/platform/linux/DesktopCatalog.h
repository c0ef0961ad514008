#pragma once

#include "platform/AppCatalog.h"
#include "platform/linux/DesktopEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class Environment;

// The installed applications of the freedesktop.org menus: the .desktop files in
// $XDG_DATA_HOME/applications and each $XDG_DATA_DIRS/applications (Flatpak and Snap
// exports included). A desktop-file id found in an earlier folder hides the same id
// in later ones, as the menus do. Main thread only; the folders are read again when
// one of them changed.
class DesktopCatalog final : public AppCatalog {
public:
    // Starts `program` with `args` in `workingDirectory` (empty: inherit); the new
    // process id, or nothing.
    using Launcher = std::function<std::optional<qint64>(const QString& program, const QStringList& args,
                                                         const QString& workingDirectory)>;

    // `extraRoots`: data folders searched after $XDG_DATA_DIRS when it does not list
    // them (the system-wide Flatpak and Snap exports by default).
    explicit DesktopCatalog(const Environment& env, Launcher launcher = {},
                            std::optional<QStringList> extraRoots = std::nullopt);

    QList<CatalogApp> installedApps() override;
    std::optional<CatalogApp> application(const QString& bundleID) override;
    std::optional<qint64> launch(const QString& bundleID, const QList<QUrl>& targets) override;

    // What a window with these WM_CLASS parts and GTK application id belongs to.
    struct Identity {
        std::optional<QString> bundleID;
        QString name;                     // the desktop file's name, else the window class
        std::optional<QString> desktopId; // without ".desktop"
        bool operator==(const Identity&) const = default;
    };
    Identity identify(const QString& wmInstance, const QString& wmClass, const std::optional<QString>& gtkAppId);

    // The application folders in search order.
    QStringList applicationFolders() const;
    // The user's message locale (LC_ALL, else LC_MESSAGES, else LANG).
    QString locale() const;

    static Launcher systemLauncher();

private:
    void refresh();
    bool isShown(const DesktopEntry& entry) const;
    bool findExecutable(const QString& name) const;
    const DesktopEntry* entryForWindow(const QString& wmInstance, const QString& wmClass,
                                       const std::optional<QString>& gtkAppId) const;
    QString displayName(const DesktopEntry& entry) const;
    const DesktopEntry* entryFor(const QString& bundleID);

    const Environment& m_env;
    Launcher m_launcher;
    QStringList m_extraRoots;
    QList<DesktopEntry> m_entries; // usable applications, first folder first, one per id
    QHash<QString, QDateTime> m_folderStamps;
    QHash<QString, Identity> m_identities; // by instance, class and GTK id; emptied when the folders change
    bool m_loaded = false;
};

} // namespace vesk

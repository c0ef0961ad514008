#pragma once

#include "platform/AppCatalog.h"
#include "platform/linux/DesktopEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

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

    QString iconPathForBundleID(const QString& bundleID) const override;
    bool hasApplication(const QString& bundleID) const override;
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

    // The icon file for a desktop file's Icon value: an absolute path as it stands,
    // else the name in the hicolor theme (scalable first, then the largest size) or
    // among the pixmaps of the data folders; empty when there is none.
    QString iconFile(const QString& icon) const;

private:
    void refresh() const;
    bool isShown(const DesktopEntry& entry) const;
    bool findExecutable(const QString& name) const;
    const DesktopEntry* entryForWindow(const QString& wmInstance, const QString& wmClass,
                                       const std::optional<QString>& gtkAppId) const;
    QString displayName(const DesktopEntry& entry) const;
    const DesktopEntry* entryFor(const QString& bundleID) const;
    QStringList dataRoots() const;

    const Environment& m_env;
    Launcher m_launcher;
    QStringList m_extraRoots;
    // Read again when a folder changes; kept mutable so that the const lookups can refresh.
    mutable QList<DesktopEntry> m_entries; // usable applications, first folder first, one per id
    mutable QHash<QString, QDateTime> m_folderStamps;
    mutable QHash<QString, Identity> m_identities; // by instance, class and GTK id
    mutable bool m_loaded = false;
    // The locale as the environment's revision last gave it.
    mutable std::optional<std::pair<std::uint64_t, QString>> m_locale;
};

} // namespace vesk

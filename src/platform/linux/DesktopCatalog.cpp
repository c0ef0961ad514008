#include "platform/linux/DesktopCatalog.h"

#include "model/Environment.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/DesktopExec.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <algorithm>

namespace vesk {

namespace {

QString desktopBundleID(const DesktopEntry& entry)
{
    const QString base = entry.baseId();
    return AppIdentity::knownBundleID(base).value_or(base);
}

} // namespace

DesktopCatalog::DesktopCatalog(const Environment& env, Launcher launcher, std::optional<QStringList> extraRoots)
    : m_env(env)
    , m_launcher(launcher ? std::move(launcher) : systemLauncher())
    , m_extraRoots(extraRoots.value_or(
          QStringList{QStringLiteral("/var/lib/flatpak/exports/share"), QStringLiteral("/var/lib/snapd/desktop")}))
{
}

DesktopCatalog::Launcher DesktopCatalog::systemLauncher()
{
    return [](const QString& program, const QStringList& args, const QString& workingDirectory) -> std::optional<qint64> {
        qint64 pid = 0;
        if (!QProcess::startDetached(program, args, workingDirectory, &pid))
            return std::nullopt;
        return pid;
    };
}

QString DesktopCatalog::locale() const
{
    // Asked at every visit (a window's name depends on it): read again only when the
    // environment may have changed.
    const std::uint64_t revision = m_env.revision();
    if (m_locale && m_locale->first == revision)
        return m_locale->second;
    QString found;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto v = m_env.value(QString::fromLatin1(name));
        if (v && !v->isEmpty()) {
            found = *v;
            break;
        }
    }
    m_locale.emplace(revision, found);
    return found;
}

QStringList DesktopCatalog::dataRoots() const
{
    QStringList roots;
    const auto dataHome = m_env.value(QStringLiteral("XDG_DATA_HOME"));
    const QString home = dataHome && QDir::isAbsolutePath(*dataHome) ? *dataHome : m_env.genericDataPath();
    roots << home << home + QStringLiteral("/flatpak/exports/share");
    const auto dataDirs = m_env.value(QStringLiteral("XDG_DATA_DIRS"));
    const QString dirs = dataDirs && !dataDirs->isEmpty() ? *dataDirs : QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            roots << d;
    roots << m_extraRoots;
    QStringList out;
    for (QString root : roots) {
        while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
            root.chop(1);
        if (!out.contains(root))
            out << root;
    }
    return out;
}

QStringList DesktopCatalog::applicationFolders() const
{
    QStringList folders;
    for (const QString& root : dataRoots())
        folders << root + QStringLiteral("/applications");
    return folders;
}

QString DesktopCatalog::iconFile(const QString& icon) const
{
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(QLatin1Char('/')))
        return QFileInfo(icon).isFile() ? icon : QString();
    if (icon.contains(QLatin1Char('/')))
        return {}; // a theme name never holds a path
    static const QStringList sizes{QStringLiteral("scalable"), QStringLiteral("512x512"), QStringLiteral("256x256"),
                                   QStringLiteral("128x128"), QStringLiteral("96x96"), QStringLiteral("64x64"),
                                   QStringLiteral("48x48"), QStringLiteral("32x32")};
    const QStringList roots = dataRoots();
    for (const QString& size : sizes)
        for (const QString& root : roots)
            for (const char* ext : {".svg", ".png"}) {
                const QString path = root + QStringLiteral("/icons/hicolor/") + size + QStringLiteral("/apps/") + icon
                                     + QLatin1String(ext);
                if (QFileInfo(path).isFile())
                    return path;
            }
    for (const QString& root : roots)
        for (const char* ext : {".svg", ".png", ".xpm"}) {
            const QString path = root + QStringLiteral("/pixmaps/") + icon + QLatin1String(ext);
            if (QFileInfo(path).isFile())
                return path;
        }
    return {};
}

QString DesktopCatalog::iconPathForBundleID(const QString& bundleID) const
{
    const DesktopEntry* entry = entryFor(bundleID);
    return entry ? iconFile(entry->string(QStringLiteral("Icon"))) : QString();
}

bool DesktopCatalog::hasApplication(const QString& bundleID) const
{
    return entryFor(bundleID) != nullptr;
}

void DesktopCatalog::refresh() const
{
    const QStringList folders = applicationFolders();
    QHash<QString, QDateTime> stamps;
    for (const QString& f : folders)
        stamps.insert(f, QFileInfo(f).lastModified());
    if (m_loaded && stamps == m_folderStamps)
        return;
    m_folderStamps = stamps;
    m_loaded = true;
    m_entries.clear();
    m_identities.clear();
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // One level: the desktop files directly in the folder, in name order.
        const QStringList names = dir.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name))
                continue;
            seen.insert(name); // also a hidden entry hides the same id further down
            const auto entry = DesktopEntry::load(dir.filePath(name), name);
            if (!entry || entry->type() != QLatin1String("Application") || entry->boolean(QStringLiteral("Hidden")))
                continue;
            m_entries.append(*entry);
        }
    }
}

bool DesktopCatalog::findExecutable(const QString& name) const
{
    if (QDir::isAbsolutePath(name)) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable();
    }
    const QString path = m_env.value(QStringLiteral("PATH")).value_or(QString());
    for (const QString& dir : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo info(dir + QLatin1Char('/') + name);
        if (info.isFile() && info.isExecutable())
            return true;
    }
    return false;
}

bool DesktopCatalog::isShown(const DesktopEntry& entry) const
{
    if (entry.boolean(QStringLiteral("NoDisplay")))
        return false;
    const QStringList desktops
        = m_env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).value_or(QString()).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QStringList only = entry.list(QStringLiteral("OnlyShowIn"));
    if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& d) { return desktops.contains(d); }))
        return false;
    const QStringList not_ = entry.list(QStringLiteral("NotShowIn"));
    if (std::any_of(not_.begin(), not_.end(), [&](const QString& d) { return desktops.contains(d); }))
        return false;
    const QString tryExec = entry.string(QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && !findExecutable(tryExec))
        return false;
    return !entry.string(QStringLiteral("Exec")).isEmpty();
}

QString DesktopCatalog::displayName(const DesktopEntry& entry) const
{
    const QString name = entry.localized(QStringLiteral("Name"), locale()).trimmed();
    return name.isEmpty() ? entry.baseId() : name;
}

QList<CatalogApp> DesktopCatalog::installedApps()
{
    refresh();
    QList<CatalogApp> out;
    QSet<QString> ids;
    for (const DesktopEntry& entry : m_entries) {
        if (!isShown(entry))
            continue;
        const QString id = desktopBundleID(entry);
        if (ids.contains(id))
            continue;
        ids.insert(id);
        out.append(CatalogApp{id, displayName(entry), entry.path()});
    }
    return out;
}

const DesktopEntry* DesktopCatalog::entryFor(const QString& bundleID) const
{
    refresh();
    for (const DesktopEntry& entry : m_entries)
        if (desktopBundleID(entry) == bundleID)
            return &entry;
    return nullptr;
}

std::optional<CatalogApp> DesktopCatalog::application(const QString& bundleID)
{
    const DesktopEntry* entry = entryFor(bundleID);
    if (!entry)
        return std::nullopt;
    return CatalogApp{bundleID, displayName(*entry), entry->path()};
}

std::optional<qint64> DesktopCatalog::launch(const QString& bundleID, const QList<QUrl>& targets)
{
    const DesktopEntry* entry = entryFor(bundleID);
    if (!entry)
        return std::nullopt;
    const auto args = DesktopExec::expand(*entry, targets, locale());
    if (!args)
        return std::nullopt;
    QString workingDirectory = entry->string(QStringLiteral("Path"));
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        workingDirectory.clear();
    return m_launcher(args->first(), args->mid(1), workingDirectory);
}

const DesktopEntry* DesktopCatalog::entryForWindow(const QString& wmInstance, const QString& wmClass,
                                                   const std::optional<QString>& gtkAppId) const
{
    // 1. A GTK application says which desktop file it is.
    if (gtkAppId) {
        const QString id = *gtkAppId + QStringLiteral(".desktop");
        for (const DesktopEntry& e : m_entries)
            if (e.id() == id)
                return &e;
    }
    // 2. A desktop file that names the window class it starts, exactly first.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const QString& name : {wmClass, wmInstance}) {
            if (name.isEmpty())
                continue;
            for (const DesktopEntry& e : m_entries) {
                const QString startup = e.string(QStringLiteral("StartupWMClass"));
                if (!startup.isEmpty() && startup.compare(name, cs) == 0)
                    return &e;
            }
        }
    // 3. A desktop file named after the class or the instance.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const QString& name : {wmClass, wmInstance}) {
            if (name.isEmpty())
                continue;
            for (const DesktopEntry& e : m_entries)
                if (e.baseId().compare(name, cs) == 0)
                    return &e;
        }
    return nullptr;
}

DesktopCatalog::Identity DesktopCatalog::identify(const QString& wmInstance, const QString& wmClass,
                                                  const std::optional<QString>& gtkAppId)
{
    // Asked once a second for the front window: a window class met before is answered
    // from memory, without looking at the folders. A new class reads them again when
    // they changed, which also forgets what was remembered. The display name depends
    // on the language, which may change while the program runs.
    const QString key = wmInstance + QChar(0) + wmClass + QChar(0) + gtkAppId.value_or(QString()) + QChar(0)
                        + (gtkAppId ? QStringLiteral("1") : QString()) + QChar(0) + locale();
    if (const auto it = m_identities.constFind(key); it != m_identities.constEnd())
        return *it;
    refresh();
    Identity identity;
    if (const DesktopEntry* entry = entryForWindow(wmInstance, wmClass, gtkAppId)) {
        identity.desktopId = entry->baseId();
        identity.name = displayName(*entry);
    } else if (gtkAppId) {
        identity.desktopId = gtkAppId;
    }
    identity.bundleID = AppIdentity::bundleID(identity.desktopId, wmClass, wmInstance);
    if (identity.name.isEmpty())
        identity.name = !wmClass.isEmpty() ? wmClass : wmInstance;
    m_identities.insert(key, identity);
    return identity;
}

} // namespace vesk

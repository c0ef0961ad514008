#include "platform/linux/DesktopOpener.h"

#include "model/Environment.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopExec.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vesk {

namespace {

// The desktop ids a mimeapps.list names as the default for `mime`, in its order.
QStringList defaultsIn(const QString& file, const QString& mime)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    bool inDefaults = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QStringLiteral("[Default Applications]");
            continue;
        }
        if (!inDefaults)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed() != mime)
            continue;
        for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (id.endsWith(QStringLiteral(".desktop")) && !id.contains(QLatin1Char('/')))
                ids << id.trimmed();
    }
    return ids;
}

void openFolderOf(const QString& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

std::optional<qint64> startDetached(const QString& program, const QStringList& args)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QString(), &pid))
        return std::nullopt;
    return pid;
}

} // namespace

DesktopOpener::DesktopOpener(const Environment* env, Launcher launcher)
    : m_env(env)
    , m_launcher(launcher ? std::move(launcher) : Launcher(startDetached))
{
}

void DesktopOpener::openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}

void DesktopOpener::revealFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(file);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList{QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded())} << QString();
    // The file manager may have to start first; its answer (or its absence) decides
    // whether the folder is opened instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [file](QDBusPendingCallWatcher* w) {
        if (w->isError())
            openFolderOf(file);
        w->deleteLater();
    });
}

bool DesktopOpener::openFolder(const QString& path, const QString& root)
{
    const QString folder = insideFolder(path, root);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool DesktopOpener::openTextFile(const QString& path, const QString& root)
{
    const QString file = insideFolder(path, root);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    if (const auto args = textHandlerArguments(file); args && !args->isEmpty())
        if (m_launcher(args->first(), args->mid(1)))
            return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::optional<QStringList> DesktopOpener::textHandlerArguments(const QString& file) const
{
    if (!m_env)
        return std::nullopt;
    QStringList lists;
    for (const QString& folder : configFolders())
        lists << folder + QStringLiteral("/mimeapps.list");
    QStringList applications;
    for (const QString& folder : dataFolders()) {
        lists << folder + QStringLiteral("/applications/mimeapps.list");
        applications << folder + QStringLiteral("/applications");
    }
    for (const QString& list : lists)
        for (const QString& id : defaultsIn(list, QStringLiteral("text/plain")))
            for (const QString& folder : applications) {
                const QString desktopFile = folder + QLatin1Char('/') + id;
                if (!QFileInfo(desktopFile).isFile())
                    continue;
                const auto entry = DesktopEntry::load(desktopFile, id);
                if (!entry)
                    continue;
                if (auto args = DesktopExec::expand(*entry, {QUrl::fromLocalFile(file)}, locale()))
                    return args;
            }
    return std::nullopt;
}

QStringList DesktopOpener::configFolders() const
{
    QStringList out;
    const auto home = m_env->value(QStringLiteral("XDG_CONFIG_HOME"));
    out << (home && QDir::isAbsolutePath(*home) ? *home : m_env->homePath() + QStringLiteral("/.config"));
    const auto dirs = m_env->value(QStringLiteral("XDG_CONFIG_DIRS"));
    for (const QString& d : (dirs && !dirs->isEmpty() ? *dirs : QStringLiteral("/etc/xdg")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            out << d;
    return out;
}

QStringList DesktopOpener::dataFolders() const
{
    QStringList out;
    const auto home = m_env->value(QStringLiteral("XDG_DATA_HOME"));
    out << (home && QDir::isAbsolutePath(*home) ? *home : m_env->genericDataPath());
    const auto dirs = m_env->value(QStringLiteral("XDG_DATA_DIRS"));
    for (const QString& d : (dirs && !dirs->isEmpty() ? *dirs : QStringLiteral("/usr/local/share:/usr/share"))
             .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            out << d;
    return out;
}

QString DesktopOpener::locale() const
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto v = m_env->value(QString::fromLatin1(name));
        if (v && !v->isEmpty())
            return *v;
    }
    return {};
}

} // namespace vesk

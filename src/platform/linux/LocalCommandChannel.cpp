#include "platform/linux/LocalCommandChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk {

namespace {

constexpr int kIdleMs = 5000;
constexpr int kRetryMs = 100;

// Whether the connected peer runs as this user.
bool sameUser(qintptr descriptor)
{
    struct ucred cred = {};
    socklen_t size = sizeof(cred);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::getuid();
}

// A folder that only this user can enter: created 0700 when missing; refused when it
// belongs to someone else or others may enter it.
bool privateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// A folder of this user's in which no one else can make or replace entries.
bool onlyUserWrites(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 0022) == 0;
}

} // namespace

LocalCommandChannel::LocalCommandChannel(QString socketPath, QObject* parent)
    : CommandChannel(parent)
    , m_path(std::move(socketPath))
{
}

LocalCommandChannel::~LocalCommandChannel()
{
    if (m_server)
        m_server->close(); // removes the socket file, then the lock goes
}

QString LocalCommandChannel::canonicalFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QString at = clean;
    QStringList rest;
    while (true) {
        const QString real = QFileInfo(at).canonicalFilePath();
        if (!real.isEmpty()) {
            rest.prepend(real);
            return QDir::cleanPath(rest.join(QLatin1Char('/')));
        }
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || at == QLatin1String("/"))
            return clean;
        rest.prepend(at.mid(slash + 1));
        at = slash == 0 ? QStringLiteral("/") : at.left(slash);
    }
}

std::optional<QString> LocalCommandChannel::socketPathFor(const QString& dataFolder, const QString& runtimeFolder,
                                                          const QString& cacheFolder)
{
    // The folder reached through a link is the same folder, with the same program on it.
    const QByteArray key = QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(), QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const QString name = QStringLiteral("vesk-") + QString::fromLatin1(key) + QStringLiteral(".sock");
    QString folder;
    if (!runtimeFolder.isEmpty() && privateFolder(runtimeFolder)) {
        folder = runtimeFolder;
    } else {
        // Not a shared temporary folder, where another user can make the folder first:
        // the user's own cache, which only the user can write to.
        if (!QDir::isAbsolutePath(cacheFolder))
            return std::nullopt;
        const QString cache = QDir::cleanPath(cacheFolder);
        QDir().mkpath(cache);
        if (!onlyUserWrites(cache))
            return std::nullopt;
        folder = cache + QStringLiteral("/vesk");
        if (!privateFolder(folder))
            return std::nullopt;
    }
    const QString path = folder + QLatin1Char('/') + name;
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return std::nullopt;
    return path;
}

bool LocalCommandChannel::listen()
{
    if (m_server)
        return true;
    // The lock decides who runs: it is held for the whole run, and one left behind by a
    // program that died is taken over. (The server alone cannot tell: it replaces a
    // socket file that is in the way.)
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        m_failed = !held;
        return false;
    }
    QLocalServer::removeServer(m_path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        m_lock.reset();
        m_failed = true;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &LocalCommandChannel::accept);
    return true;
}

void LocalCommandChannel::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(kMaxMessageBytes + 1);
        auto buffer = std::make_shared<QByteArray>();
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(kIdleMs);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            QStringList lines;
            if (buffer->size() <= kMaxMessageBytes) {
                // Only lines ended by a line feed: what follows the last one was cut
                // off (by the idle limit, a sender that died) and runs nothing.
                const qsizetype whole = buffer->lastIndexOf('\n') + 1;
                for (const QByteArray& line : buffer->first(whole).split('\n'))
                    if (!line.isEmpty())
                        lines << QString::fromUtf8(line);
            }
            buffer->clear();
            socket->deleteLater();
            if (!lines.isEmpty())
                emit received(lines);
        });
    }
}

CommandChannel::Delivery LocalCommandChannel::send(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        QString one = line;
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        data += one.toUtf8() + '\n';
    }
    // The running program drops a longer message whole: say so rather than send it.
    if (data.size() > kMaxMessageBytes)
        return Delivery::tooLong;

    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(m_path);
    if (native.size() >= qsizetype(sizeof(address.sun_path)))
        return Delivery::noAnswer;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    // The running program may still be starting, or be too busy to take the
    // connection: try again until the time is up, and never longer.
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return std::max<qint64>(0, m_sendTimeoutMs - clock.elapsed()); };
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return Delivery::noAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
        const int error = errno;
        ::close(fd);
        fd = -1;
        const bool worthRetry = error == EAGAIN || error == ECONNREFUSED || error == ENOENT || error == EINTR;
        if (!worthRetry || left() == 0)
            return Delivery::noAnswer;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kRetryMs, left())));
    }
    const char* at = data.constData();
    qint64 rest = data.size();
    while (rest > 0) {
        const ssize_t wrote = ::send(fd, at, static_cast<size_t>(rest), MSG_NOSIGNAL);
        if (wrote > 0) {
            at += wrote;
            rest -= wrote;
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        struct pollfd ready = {fd, POLLOUT, 0};
        if (wrote < 0 && errno == EAGAIN && ::poll(&ready, 1, static_cast<int>(left())) > 0)
            continue;
        ::close(fd);
        return Delivery::noAnswer;
    }
    ::close(fd);
    return Delivery::delivered;
}

} // namespace vesk

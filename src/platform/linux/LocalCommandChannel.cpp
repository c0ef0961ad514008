#include "platform/linux/LocalCommandChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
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

constexpr int kRetryMs = 100;
// The exchange with a launch: the launch sends its request, the running program says it
// has taken it, the launch answers that it still waits for it, and only then does the
// request run; the program then says it ran.
constexpr char kTaken[] = "taken\n";
constexpr char kGo[] = "go\n";
constexpr char kDone[] = "done\n";

// Where the request in `data` ends: after the empty line that closes it, or -1 while
// none came.
qsizetype requestEnd(const QByteArray& data)
{
    if (data.startsWith('\n'))
        return 1;
    const qsizetype blank = data.indexOf("\n\n");
    return blank < 0 ? -1 : blank + 2;
}

// The lines of a whole request (ended by its empty line).
QStringList requestLines(const QByteArray& request)
{
    QStringList lines;
    for (const QByteArray& line : request.split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    return lines;
}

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
        auto taken = std::make_shared<bool>(false);
        auto handled = std::make_shared<bool>(false);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(m_idleMs);
        // A sender that goes quiet, before its request is whole or before it says to go
        // ahead, is cut off, and nothing of it runs.
        connect(idle, &QTimer::timeout, socket, [socket, handled] {
            *handled = true;
            socket->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, taken, handled, idle] {
            if (*handled || !socket->isOpen())
                return;
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes + qsizetype(sizeof(kGo))) {
                *handled = true;
                buffer->clear();
                socket->abort();
                return;
            }
            // An empty line ends the request. The program says it has it, and runs it only
            // when the launch answers that it still waits: a launch that gave up before
            // hearing this (the program was stopped or too busy) has told its user that
            // the request failed, and it must not run later.
            const qsizetype end = requestEnd(*buffer);
            if (end < 0)
                return;
            if (!*taken) {
                *taken = true;
                idle->start(m_idleMs);
                socket->write(kTaken);
                socket->flush();
                if (*handled || !socket->isOpen())
                    return;
            }
            const QByteArray rest = buffer->mid(end);
            if (rest.size() < qsizetype(std::strlen(kGo)) && QByteArray(kGo).startsWith(rest))
                return;
            *handled = true;
            idle->stop();
            if (rest != kGo) {
                socket->abort(); // anything but the go-ahead ends the exchange unrun
                return;
            }
            const QStringList lines = requestLines(buffer->first(end));
            buffer->clear();
            QPointer<QLocalSocket> answer(socket);
            if (!lines.isEmpty())
                emit received(lines);
            if (answer && answer->state() == QLocalSocket::ConnectedState) {
                answer->write(kDone);
                answer->flush();
                answer->disconnectFromServer();
            }
        });
        // A sender that ends before its go-ahead (one that gave up, was cut off, or
        // closed after its lines) runs nothing.
        connect(socket, &QLocalSocket::disconnected, this, [socket, handled] {
            *handled = true;
            socket->deleteLater();
        });
    }
}

CommandChannel::Delivery LocalCommandChannel::send(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        QString one = line;
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!one.isEmpty())
            data += one.toUtf8() + '\n';
    }
    // The running program drops a longer message whole: say so rather than send it.
    if (data.size() > kMaxMessageBytes)
        return Delivery::tooLong;
    data += '\n'; // the empty line that ends the request

    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(m_path);
    if (native.size() >= qsizetype(sizeof(address.sun_path)))
        return Delivery::noAnswer;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    // The running program may still be starting, or be too busy to take the
    // connection: try again until the time is up, and never longer.
    QElapsedTimer system;
    system.start();
    const auto now = [&] { return m_monotonicMs ? m_monotonicMs() : system.elapsed(); };
    const qint64 start = now();
    const auto left = [&] { return std::max<qint64>(0, m_sendTimeoutMs - (now() - start)); };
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
    const auto giveUp = [fd] {
        ::close(fd);
        return Delivery::noAnswer;
    };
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
        return giveUp();
    }
    // A connection the system queued is not yet the program's: until the program says
    // it took the request, the same bound holds, and a launch that gives up sends
    // nothing more, so the request never runs. Once the launch has said to go ahead, it
    // waits for the answer for as long as the program works on it; when the program
    // goes away, the system closes the connection and the wait ends.
    QByteArray answer;
    bool committed = false;
    for (;;) {
        struct pollfd readable = {fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, committed ? -1 : static_cast<int>(left()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return giveUp();
        char chunk[64];
        const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return giveUp();
        answer.append(chunk, got);
        if (answer.size() > 64)
            return giveUp();
        if (!committed && answer.startsWith(kTaken)) {
            // The answer came within the bound: from here on this launch is told the
            // outcome, whatever it takes.
            if (::send(fd, kGo, std::strlen(kGo), MSG_NOSIGNAL) != qsizetype(std::strlen(kGo)))
                return giveUp();
            committed = true;
        }
        if (answer == QByteArray(kTaken) + kDone) {
            ::close(fd);
            return Delivery::delivered;
        }
    }
}

} // namespace vesk

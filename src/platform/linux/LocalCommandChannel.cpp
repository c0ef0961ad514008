#include "platform/linux/LocalCommandChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kIdleMs = 5000;
constexpr int kConnectAttempts = 20;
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

std::optional<QString> LocalCommandChannel::socketPathFor(const QString& dataFolder, const QString& runtimeFolder,
                                                          const QString& tempFolder)
{
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const QString name = QStringLiteral("vesk-") + QString::fromLatin1(key) + QStringLiteral(".sock");
    QString folder;
    if (!runtimeFolder.isEmpty() && privateFolder(runtimeFolder)) {
        folder = runtimeFolder;
    } else {
        QString temp = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
        if (temp.endsWith(QLatin1Char('/')))
            temp.chop(1);
        folder = temp + QStringLiteral("/vesk-") + QString::number(::getuid());
        if (!privateFolder(folder))
            return std::nullopt;
    }
    return folder + QLatin1Char('/') + name;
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
                for (const QByteArray& line : buffer->split('\n'))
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

bool LocalCommandChannel::send(const QStringList& lines)
{
    QLocalSocket socket;
    // The running program may still be starting: give it a moment to listen.
    for (int attempt = 0;; ++attempt) {
        socket.connectToServer(m_path);
        if (socket.waitForConnected(kConnectMs))
            break;
        if (attempt >= kConnectAttempts)
            return false;
        QThread::msleep(kRetryMs);
    }
    QByteArray data;
    for (const QString& line : lines) {
        QString one = line;
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        data += one.toUtf8() + '\n';
    }
    socket.write(data);
    if (!socket.waitForBytesWritten(kConnectMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectMs);
    return true;
}

} // namespace vesk

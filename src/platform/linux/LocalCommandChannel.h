#pragma once

#include "platform/CommandChannel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;

namespace vesk {

// The channel over a local socket in the user's runtime folder. The socket file is
// the user's alone, and every connection is checked again for the peer's user id, so
// no other account can send a command. One socket per data folder, so a test copy
// runs beside the user's own program. Which launch runs is decided by the data
// folder's own lock (`InstanceLock`); the channel only carries the later launches'
// requests.
class LocalCommandChannel final : public CommandChannel {
    Q_OBJECT
public:
    explicit LocalCommandChannel(QString socketPath, QObject* parent = nullptr);
    ~LocalCommandChannel() override;

    bool listen() override;
    bool failed() const override { return m_failed; }
    Delivery send(const QStringList& lines) override;

    // How long a sender keeps trying to have the running program take its request, in
    // all. Once the program has taken it, the sender waits for the answer as long as the
    // program runs.
    void setSendTimeout(int milliseconds) { m_sendTimeoutMs = milliseconds; }
    // The monotonic clock a sender measures that bound with, in milliseconds (tests move
    // it); none: the system's.
    void setMonotonicClock(std::function<qint64()> milliseconds) { m_monotonicMs = std::move(milliseconds); }
    // How long the running program waits for a launch's whole request, and then for its
    // go-ahead, before it cuts the connection off unrun.
    void setIdleLimit(int milliseconds) { m_idleMs = milliseconds; }

    const QString& socketPath() const { return m_path; }

    // The socket path for a data folder: inside `runtimeFolder` ($XDG_RUNTIME_DIR), or,
    // without one, in the folder "vesk" of the user's own `cacheFolder` (a folder that
    // only this user can write to); nothing when no safe folder can be had. Every path
    // to the same folder (through a link, with "..") gives the same socket.
    static std::optional<QString> socketPathFor(const QString& dataFolder, const QString& runtimeFolder,
                                                const QString& cacheFolder);
    // The folder's one absolute path, links resolved: the part that exists resolved by
    // the system, the part still to be made appended as it is.
    static QString canonicalFolder(const QString& folder);

    // What one sender may write at most; anything longer is dropped whole (and a
    // sender of this program does not send it).
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kDefaultSendTimeoutMs = 10000;
    static constexpr int kDefaultIdleMs = 5000;

private:
    void accept();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_failed = false;
    int m_sendTimeoutMs = kDefaultSendTimeoutMs;
    int m_idleMs = kDefaultIdleMs;
    std::function<qint64()> m_monotonicMs;
};

} // namespace vesk

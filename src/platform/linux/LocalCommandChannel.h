#pragma once

#include "platform/CommandChannel.h"

#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;

namespace vesk {

// The channel over a local socket in the user's runtime folder. The socket file is
// the user's alone, and every connection is checked again for the peer's user id, so
// no other account can send a command. One socket per data folder, so a test copy
// runs beside the user's own program.
class LocalCommandChannel final : public CommandChannel {
    Q_OBJECT
public:
    explicit LocalCommandChannel(QString socketPath, QObject* parent = nullptr);
    ~LocalCommandChannel() override;

    bool listen() override;
    bool failed() const override { return m_failed; }
    bool send(const QStringList& lines) override;

    const QString& socketPath() const { return m_path; }

    // The socket path for a data folder: inside `runtimeFolder` ($XDG_RUNTIME_DIR), or,
    // without one, in a folder of this user's own under `tempFolder`; nothing when no
    // safe folder can be had.
    static std::optional<QString> socketPathFor(const QString& dataFolder, const QString& runtimeFolder,
                                                const QString& tempFolder);

    // What one sender may write at most; anything longer is dropped whole.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

private:
    void accept();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_failed = false;
};

} // namespace vesk

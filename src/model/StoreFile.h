#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

namespace vesk {

class Runtime;

// The file of one JSON store in the data folder. A file that cannot be decoded, or
// that is there but cannot be read (a folder in its place, an I/O error, no
// descriptors left), is moved aside before the store starts empty; one that cannot be
// moved is never written over: each later write first tries the move again. A failed
// write is logged once, and every later save tries again.
class StoreFile {
public:
    StoreFile(Runtime& runtime, QString relativePath);

    // Worked out at each call, like the data folder.
    QString path() const;
    void setRelativePath(QString relativePath);

    // The file's bytes; nothing when it is missing or cannot be read.
    std::optional<QByteArray> read() const;

    // Reads and decodes the file. Nothing when there is no file; when the file cannot
    // be read or `decode` throws, the file is set aside and nothing is returned.
    template <class Decode>
    auto load(Decode&& decode) -> std::optional<std::invoke_result_t<Decode, const QByteArray&>>
    {
        m_unreadableInPlace = false;
        const auto bytes = readOrSetAside();
        if (!bytes)
            return std::nullopt;
        try {
            return decode(*bytes);
        } catch (const std::exception&) {
            setAside();
            return std::nullopt;
        }
    }

    void setAside();
    // Replaces the file atomically; false when nothing was written.
    bool write(const QByteArray& bytes);
    // Whether the last write failed, so that the file lags behind the store in memory
    // until a later write succeeds.
    bool behind() const { return m_behind; }

private:
    std::optional<QByteArray> readOrSetAside();

    Runtime& m_runtime;
    QString m_relativePath;
    bool m_unreadableInPlace = false;
    bool m_writeFailing = false;
    bool m_behind = false;
};

} // namespace vesk

#pragma once

#include <QString>

namespace vesk {

// Who runs on a data folder: an exclusive lock on a file inside the folder itself,
// held for the whole run. The system lets go of it when the process ends, however it
// ends, so a program that died never blocks the next one, and no one who cannot write
// into the data folder can take it.
class InstanceLock {
public:
    enum class State {
        held,          // this process holds it
        heldElsewhere, // another process runs on the folder
        unavailable,   // no lock file can be had (the folder cannot be written)
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the folder and the file when missing; never waits.
    State acquire();
    const QString& path() const { return m_path; }

    static constexpr const char* kFileName = "vesk.lock";

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace vesk

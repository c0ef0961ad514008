#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// Whether a screen reader is connected to the session's accessibility bus. A screen
// reader started by hand (Orca from a terminal or a menu) switches the bus on but sets
// no flag that says a screen reader runs, so the flag alone misses it: each client of
// the bus is told by its process (the bus daemon gives the process id of a connection),
// and the watch follows clients coming and going through the bus's NameOwnerChanged.
// Only the bus daemon is asked, never a client, so a client that hangs cannot stall it.
class ScreenReaderWatch final : public QObject {
    Q_OBJECT
public:
    // The process name (/proc/<pid>/comm) of a process id, or nothing when it is gone.
    using ProcessName = std::function<std::optional<QString>(quint32 pid)>;

    // Follows the accessibility bus at `address` (nothing when it is empty or cannot be
    // reached).
    explicit ScreenReaderWatch(const QString& address, QObject* parent = nullptr);
    // For tests: no bus; connections are told with `connectionCame` and `connectionGone`.
    explicit ScreenReaderWatch(ProcessName processName, QObject* parent = nullptr);
    ~ScreenReaderWatch() override;

    bool running() const { return !m_readers.isEmpty(); }

    // A client connected under the unique bus name, from the process `pid`.
    void connectionCame(const QString& busName, quint32 pid);
    void connectionGone(const QString& busName);

    // Whether a process of that name is a screen reader.
    static bool isScreenReader(const QString& processName);
    // The accessibility bus's address as the session bus gives it, or empty.
    static QString accessibilityBusAddress();

signals:
    void runningChanged(bool running);

private slots:
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void askProcess(const QString& busName);

    ProcessName m_processName;
    std::optional<QDBusConnection> m_bus;
    QString m_connectionName;
    QHash<QString, bool> m_readers; // unique names of the screen readers connected
};

} // namespace vesk

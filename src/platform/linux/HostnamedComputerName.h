#pragma once

#include "platform/ComputerName.h"

namespace vesk {

// The computer's name: the pretty host name (systemd-hostnamed's PrettyHostname, else
// PRETTY_HOSTNAME of machine-info), and on the many machines that have none the static
// host name (hostnamed's StaticHostname, else the hostname file). "localhost" is no
// name. The empty text when none of them gives one.
class HostnamedComputerName final : public ComputerName {
public:
    // Where the names are read; tests use a folder of their own and no system bus.
    struct Sources {
        bool systemBus = true;
        QString etcFolder = QStringLiteral("/etc");
    };

    HostnamedComputerName() = default;
    explicit HostnamedComputerName(Sources sources);

    QString prettyName() const override;
    // PRETTY_HOSTNAME of a machine-info text (shell-style assignments).
    static QString fromMachineInfo(const QByteArray& text);
    // The host name of a hostname file: its first line that is neither empty nor a
    // comment; nothing for "localhost".
    static QString fromHostnameFile(const QByteArray& text);

private:
    Sources m_sources;
};

} // namespace vesk

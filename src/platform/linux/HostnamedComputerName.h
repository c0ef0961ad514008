#pragma once

#include "platform/ComputerName.h"

namespace vesk {

// The pretty host name: systemd-hostnamed's PrettyHostname, else PRETTY_HOSTNAME of
// /etc/machine-info. The plain host name is not a user-visible name and is not used.
class HostnamedComputerName final : public ComputerName {
public:
    QString prettyName() const override;
    // PRETTY_HOSTNAME of a machine-info text (shell-style assignments).
    static QString fromMachineInfo(const QByteArray& text);
};

} // namespace vesk

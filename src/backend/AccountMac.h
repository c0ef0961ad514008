#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One row of the backend's "macs" table: a computer signed in to the account.
struct AccountMac {
    QString macID; // "mac_id", the row's identity
    QString name;
    QDateTime firstSeen; // "first_seen"
    QDateTime lastSeen;  // "last_seen"

    bool operator==(const AccountMac&) const = default;

    // A JSON array of rows whose timestamps went through normaliseTimestamps; every key
    // is required, so one bad row fails the whole list.
    static std::optional<QList<AccountMac>> listFromJson(const QByteArray& bytes);
};

} // namespace vesk

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One row of the backend's "profiles" table as the program reads it.
struct AccountProfile {
    std::optional<QString> name;
    std::optional<QString> callMe;   // "call_me"
    std::optional<QString> workKind; // "work_kind"

    bool operator==(const AccountProfile&) const = default;

    // A JSON array of rows; other keys are ignored. Nothing when any row does not decode.
    static std::optional<QList<AccountProfile>> listFromJson(const QByteArray& bytes);
};

} // namespace vesk

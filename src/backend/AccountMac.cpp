/*
 * Turns the backend's JSON array into account rows, all or nothing: a parse error, a value that is
 * not an array or an exception from any row gives nullopt, while an empty array gives an empty
 * list.
 */
#include "backend/AccountMac.h"

#include "model/Json.h"

namespace vesk {

std::optional<QList<AccountMac>> AccountMac::listFromJson(const QByteArray& bytes)
{
    try {
        const Json j = json::parse(bytes);
        if (!j.is_array())
            return std::nullopt;
        QList<AccountMac> out;
        for (const Json& row : j) {
            AccountMac m;
            m.macID = json::text(row, "mac_id");
            m.name = json::text(row, "name");
            m.firstSeen = json::date(row, "first_seen", IsoDate::Zone::UtcOrOffset);
            m.lastSeen = json::date(row, "last_seen", IsoDate::Zone::UtcOrOffset);
            out.append(m);
        }
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vesk

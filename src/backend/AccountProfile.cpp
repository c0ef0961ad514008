#include "backend/AccountProfile.h"

#include "model/Json.h"

namespace vesk {

std::optional<QList<AccountProfile>> AccountProfile::listFromJson(const QByteArray& bytes)
{
    try {
        const Json j = json::parse(bytes);
        if (!j.is_array())
            return std::nullopt;
        QList<AccountProfile> out;
        for (const Json& row : j) {
            AccountProfile p;
            p.name = json::optText(row, "name");
            p.callMe = json::optText(row, "call_me");
            p.workKind = json::optText(row, "work_kind");
            out.append(p);
        }
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vesk

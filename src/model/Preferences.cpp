/*
 * Converts the preferences to a JSON object and back. The two directions share nothing but the key
 * names, so a key has to be spelled alike in both or a saved value reads back as its default.
 * Reading starts from a default-constructed value and overwrites just the members it finds.
 */
#include "model/Preferences.h"

namespace vesk {

OrderedJson Preferences::toJson() const
{
    OrderedJson j = OrderedJson::object();
    OrderedJson days = OrderedJson::array();
    for (int d : workdays)
        days.push_back(d);
    j["workdays"] = std::move(days);
    json::put(j, "startTime", startTime);
    json::put(j, "stopTime", stopTime);
    j["openAtLogin"] = openAtLogin;
    json::put(j, "firstName", firstName);
    j["setupDone"] = setupDone;
    j["firstThreadShown"] = firstThreadShown;
    j["welcomeBackCard"] = welcomeBackCard;
    j["morningCard"] = morningCard;
    json::put(j, "fontSet", fontSet);
    json::put(j, "shortcut", shortcut);
    j["whichThreadCard"] = whichThreadCard;
    j["sortWithClaude"] = sortWithClaude;
    json::put(j, "appearance", appearance);
    return j;
}

Preferences Preferences::fromJson(const OrderedJson& j)
{
    Preferences p;
    if (j.is_null())
        return p;
    if (const OrderedJson* days = json::member(j, "workdays")) {
        // A value of the wrong shape is an error, unlike a missing one, which keeps the default
        // days.
        if (!days->is_array())
            throw DecodeError("workdays: expected a list");
        // The defaults go before the stored days are appended. An empty stored list therefore
        // stays empty and does not turn back into 2 to 6.
        p.workdays.clear();
        for (const auto& d : *days)
            p.workdays.append(json::toInt32(d));
    }
    const auto text = [&](const char* key, QString& field) {
        if (auto v = json::optText(j, key))
            field = *v;
    };
    const auto flag = [&](const char* key, bool& field) {
        if (auto v = json::optBool(j, key))
            field = *v;
    };
    text("startTime", p.startTime);
    text("stopTime", p.stopTime);
    flag("openAtLogin", p.openAtLogin);
    text("firstName", p.firstName);
    flag("setupDone", p.setupDone);
    // This must come after `setupDone` is read, since that value is the fallback: {"setupDone":
    // true} alone gives true here, and an empty object gives false.
    p.firstThreadShown = json::optBool(j, "firstThreadShown").value_or(p.setupDone);
    flag("welcomeBackCard", p.welcomeBackCard);
    flag("morningCard", p.morningCard);
    text("fontSet", p.fontSet);
    text("shortcut", p.shortcut);
    flag("whichThreadCard", p.whichThreadCard);
    flag("sortWithClaude", p.sortWithClaude);
    text("appearance", p.appearance);
    return p;
}

} // namespace vesk

/*
 * Turns a Match and its two enums into the texts stored in JSON, and the enum texts back into
 * values. Both directions go through kindText and labelText, so written and read spellings cannot
 * drift apart. A text that fits no value gives an empty optional, which fromJson turns into a
 * DecodeError.
 */
#include "sorting/Match.h"

namespace vesk {

QString Match::kindText(Kind kind)
{
    switch (kind) {
    case Kind::thread: return QStringLiteral("thread");
    case Kind::new_: return QStringLiteral("new");
    case Kind::notWork: return QStringLiteral("notWork");
    case Kind::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

QString Match::labelText(Label label)
{
    switch (label) {
    case Label::seen: return QStringLiteral("seen");
    case Label::guessed: return QStringLiteral("guessed");
    case Label::confirmed: return QStringLiteral("confirmed");
    }
    return QStringLiteral("seen");
}

std::optional<Match::Kind> Match::kindFromText(const QString& text)
{
    // A new Kind has to join this list as well as the switch; missing here, it would be written
    // but not read back.
    for (Kind k : {Kind::thread, Kind::new_, Kind::notWork, Kind::unknown})
        if (kindText(k) == text)
            return k;
    return std::nullopt;
}

std::optional<Match::Label> Match::labelFromText(const QString& text)
{
    for (Label l : {Label::seen, Label::guessed, Label::confirmed})
        if (labelText(l) == text)
            return l;
    return std::nullopt;
}

OrderedJson Match::toJson() const
{
    OrderedJson j = OrderedJson::object();
    json::put(j, "kind", kindText(kind));
    json::put(j, "threadID", threadID);
    json::put(j, "label", labelText(label));
    j["confidence"] = storedConfidence();
    json::put(j, "newName", newName);
    json::put(j, "how", how);
    json::put(j, "closedID", closedID);
    // An explicit false is written too; only an unset value is left out.
    if (leaned)
        j["leaned"] = *leaned;
    return j;
}

} // namespace vesk

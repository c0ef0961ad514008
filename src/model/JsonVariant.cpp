/*
 * Copies a JSON tree into nested QVariants by recursion, with one template serving both the sorted
 * and the insertion-ordered document type.
 */
#include "model/JsonVariant.h"

#include <QVariantList>
#include <QVariantMap>

namespace vesk {

namespace {

template <class J>
QVariant convert(const J& json)
{
    switch (json.type()) {
    case nlohmann::detail::value_t::null:
    case nlohmann::detail::value_t::discarded:
    case nlohmann::detail::value_t::binary:
        // A null still takes its place: a list keeps its length and a map keeps the key, with an
        // invalid value.
        return {};
    case nlohmann::detail::value_t::boolean:
        return json.template get<bool>();
    case nlohmann::detail::value_t::number_integer:
        return QVariant::fromValue(json.template get<qint64>());
    // Kept apart from the signed case so that values above 2^63 - 1 survive; the parser stores
    // non-negative whole numbers as unsigned.
    case nlohmann::detail::value_t::number_unsigned:
        return QVariant::fromValue(json.template get<quint64>());
    case nlohmann::detail::value_t::number_float:
        return json.template get<double>();
    case nlohmann::detail::value_t::string:
        return QString::fromStdString(json.template get_ref<const std::string&>());
    case nlohmann::detail::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(json.size()));
        for (const auto& item : json)
            list.append(convert(item));
        return list;
    }
    case nlohmann::detail::value_t::object: {
        // QVariantMap sorts by key, so the member order of an OrderedJson does not carry over.
        QVariantMap map;
        for (auto it = json.begin(); it != json.end(); ++it)
            map.insert(QString::fromStdString(it.key()), convert(it.value()));
        return map;
    }
    }
    return {};
}

} // namespace

QVariant jsonVariant(const Json& json) { return convert(json); }
QVariant jsonVariant(const OrderedJson& json) { return convert(json); }

} // namespace vesk

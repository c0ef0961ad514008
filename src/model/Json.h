#pragma once

// JSON coding helpers shared by every store: QString support for nlohmann::json,
// strict readers that tell a missing member from a wrong type, and date members
// through the one ISO-8601 codec.

#include "model/IsoDate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace nlohmann {
template <>
struct adl_serializer<QString> {
    template <class J>
    static void to_json(J& j, const QString& s) { j = s.toStdString(); }
    template <class J>
    static void from_json(const J& j, QString& s)
    {
        if (!j.is_string())
            throw std::runtime_error("expected a text");
        s = QString::fromStdString(j.template get_ref<const std::string&>());
    }
};
} // namespace nlohmann

namespace vesk {

using Json = nlohmann::json;            // keys sorted
using OrderedJson = nlohmann::ordered_json; // keys in insertion order

// Thrown by the readers below; stores catch it (and nlohmann's own errors) as "undecodable".
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace json {

// Pretty-printed text with unescaped "/" (nlohmann never escapes it); invalid UTF-8 is replaced.
template <class J>
QByteArray pretty(const J& j)
{
    return QByteArray::fromStdString(j.dump(2, ' ', false, nlohmann::detail::error_handler_t::replace));
}

template <class J>
QByteArray compact(const J& j)
{
    return QByteArray::fromStdString(j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

// Parses bytes; throws DecodeError on malformed JSON. The whole of the bytes is the
// value: the parser takes a NUL byte for the end of its input, so without the check a
// file with NULs and more text after its value would read as whole and lose its tail
// at the next save. A NUL can stand nowhere in JSON text.
template <class J = Json>
J parse(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        throw DecodeError("a NUL byte in JSON text");
    J j = J::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (j.is_discarded())
        throw DecodeError("malformed JSON");
    return j;
}

template <class J>
const J* member(const J& object, const char* key)
{
    if (!object.is_object())
        throw DecodeError("expected an object");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

template <class J>
const J& required(const J& object, const char* key)
{
    const J* m = member(object, key);
    if (!m)
        throw DecodeError(std::string("missing member ") + key);
    return *m;
}

template <class J>
QString toText(const J& j)
{
    if (!j.is_string())
        throw DecodeError("expected a text");
    return QString::fromStdString(j.template get_ref<const std::string&>());
}

template <class J>
bool toBool(const J& j)
{
    if (!j.is_boolean())
        throw DecodeError("expected a Bool");
    return j.template get<bool>();
}

// A whole number that a 64-bit integer holds; a larger one (2^63 and up, 1e19) is an
// invalid value, never wrapped.
template <class J>
qint64 toInt(const J& j)
{
    if (j.is_number_unsigned()) {
        const auto u = j.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw DecodeError("number out of range");
        return static_cast<qint64>(u);
    }
    if (j.is_number_integer())
        return j.template get<qint64>();
    if (j.is_number_float()) {
        // -2^63 <= d < 2^63, tested before the conversion, which is undefined outside it.
        const double d = j.template get<double>();
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            throw DecodeError("number out of range");
        if (d == std::trunc(d))
            return static_cast<qint64>(d);
    }
    throw DecodeError("expected a whole number");
}

// A whole number that an int holds; anything larger (a workday of 1e18) is an invalid
// value, never wrapped.
template <class J>
int toInt32(const J& j)
{
    const qint64 v = toInt(j);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DecodeError("number out of range");
    return static_cast<int>(v);
}

template <class J>
double toDouble(const J& j)
{
    if (!j.is_number())
        throw DecodeError("expected a number");
    return j.template get<double>();
}

template <class J>
QDateTime toDate(const J& j, IsoDate::Zone zone = IsoDate::Zone::UtcOnly)
{
    const auto d = IsoDate::parse(toText(j), zone);
    if (!d)
        throw DecodeError("expected an ISO-8601 date");
    return *d;
}

template <class J>
QList<QString> toTextList(const J& j)
{
    if (!j.is_array())
        throw DecodeError("expected a list");
    QList<QString> out;
    out.reserve(qsizetype(j.size()));
    for (const auto& e : j)
        out.append(toText(e));
    return out;
}

template <class J>
QString text(const J& o, const char* k) { return toText(required(o, k)); }
template <class J>
std::optional<QString> optText(const J& o, const char* k)
{
    const J* m = member(o, k);
    return m ? std::optional<QString>(toText(*m)) : std::nullopt;
}
template <class J>
QDateTime date(const J& o, const char* k, IsoDate::Zone z = IsoDate::Zone::UtcOnly) { return toDate(required(o, k), z); }
template <class J>
std::optional<QDateTime> optDate(const J& o, const char* k, IsoDate::Zone z = IsoDate::Zone::UtcOnly)
{
    const J* m = member(o, k);
    return m ? std::optional<QDateTime>(toDate(*m, z)) : std::nullopt;
}
template <class J>
std::optional<bool> optBool(const J& o, const char* k)
{
    const J* m = member(o, k);
    return m ? std::optional<bool>(toBool(*m)) : std::nullopt;
}

// Writers: an unset optional leaves the member out.
template <class J>
void put(J& o, const char* k, const QString& v) { o[k] = v.toStdString(); }
template <class J>
void put(J& o, const char* k, const std::optional<QString>& v) { if (v) o[k] = v->toStdString(); }
template <class J>
void putDate(J& o, const char* k, const QDateTime& v) { o[k] = IsoDate::format(v).toStdString(); }
template <class J>
void putDate(J& o, const char* k, const std::optional<QDateTime>& v) { if (v) putDate(o, k, *v); }
template <class J>
J textList(const QList<QString>& list)
{
    J a = J::array();
    for (const auto& s : list)
        a.push_back(s.toStdString());
    return a;
}

} // namespace json
} // namespace vesk

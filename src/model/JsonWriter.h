#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QVarLengthArray>

namespace vesk {

// UTF-8 text as a JSON string, as the store's serializer writes it: kept as it is but for
// the quote, the backslash and control characters, which are escaped.
void appendJsonString(QByteArray& out, const QByteArray& utf8);

// Writes pretty-printed JSON straight into bytes, in exactly the layout of
// json::pretty (two-space indent, "/" not escaped), without building a document
// first. For large stores written often, where the document costs more than the file.
class JsonWriter {
public:
    explicit JsonWriter(QByteArray& out)
        : m_out(out)
    {
    }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // A member name; the value follows.
    void key(const char* name);

    void value(QStringView text);
    void value(qint64 number);
    void value(double number);
    void value(bool flag);
    // An ISO-8601 date in UTC with whole seconds.
    void date(const QDateTime& moment);

    // Named members; the optional forms write nothing when unset.
    template <class T>
    void member(const char* name, const T& v)
    {
        key(name);
        value(v);
    }
    template <class T>
    void member(const char* name, const std::optional<T>& v)
    {
        if (v)
            member(name, *v);
    }
    void member(const char* name, const char* text) = delete;
    void dateMember(const char* name, const QDateTime& moment)
    {
        key(name);
        date(moment);
    }
    void dateMember(const char* name, const std::optional<QDateTime>& moment)
    {
        if (moment)
            dateMember(name, *moment);
    }

private:
    void open(char bracket);
    void close(char bracket);
    // The separator and indent before an array element or a member.
    void nextItem();
    void indent(qsizetype depth);
    void escaped(const QByteArray& utf8);

    QByteArray& m_out;
    QVarLengthArray<int, 8> m_counts; // items written at each open level
    bool m_afterKey = false;
};

} // namespace vesk

/*
 * Appends JSON to the caller's bytes as the calls come in, so their order is the order of the
 * output. A stack holds one item count per open bracket; its depth gives the indent and its top
 * decides whether a comma is due. Each value, key and opening bracket first passes through the
 * separator step, which a preceding key turns off once so that its value stays on the same line.
 */
#include "model/JsonWriter.h"

#include "model/IsoDate.h"
#include "model/Json.h"

namespace vesk {

void JsonWriter::indent(qsizetype depth) { m_out.append(depth * 2, ' '); }

void JsonWriter::nextItem()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // The outermost value has no bracket around it and gets no separator.
    if (m_counts.isEmpty())
        return;
    // The count goes up after the test: the first item gets only a line break, later ones a comma
    // before it.
    m_out.append(m_counts.last()++ == 0 ? "\n" : ",\n");
    indent(m_counts.size());
}

void JsonWriter::open(char bracket)
{
    nextItem();
    m_out.append(bracket);
    m_counts.append(0);
}

// Needs an open level, and does not check that the bracket matches the one opened. The level is
// popped first, so the bracket lines up with the line that opened it; an empty one stays together
// as {} or [].
void JsonWriter::close(char bracket)
{
    const int count = m_counts.last();
    m_counts.removeLast();
    if (count > 0) {
        m_out.append('\n');
        indent(m_counts.size());
    }
    m_out.append(bracket);
}

void JsonWriter::key(const char* name)
{
    nextItem();
    escaped(QByteArray::fromRawData(name, qsizetype(qstrlen(name))));
    m_out.append(": ");
    m_afterKey = true;
}

void JsonWriter::value(QStringView text)
{
    nextItem();
    escaped(text.toUtf8());
}

void JsonWriter::value(qint64 number)
{
    nextItem();
    m_out.append(QByteArray::number(number));
}

void JsonWriter::value(double number)
{
    nextItem();
    // The shortest form that reads back the same, as the document writer has it.
    m_out.append(QByteArray::fromStdString(OrderedJson(number).dump()));
}

void JsonWriter::value(bool flag)
{
    nextItem();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::date(const QDateTime& moment)
{
    nextItem();
    const QDateTime utc = IsoDate::wholeSeconds(moment);
    const QDate d = utc.date();
    const QTime t = utc.time();
    if (d.year() < 0 || d.year() > 9999) {
        escaped(IsoDate::format(moment).toUtf8());
        return;
    }
    // Two quotes, 20 characters and the closing NUL take 23 bytes; the year check above keeps the
    // year at four digits.
    char text[24];
    const int n = std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02dZ\"", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second());
    m_out.append(text, n);
}

void JsonWriter::escaped(const QByteArray& utf8) { appendJsonString(m_out, utf8); }

void appendJsonString(QByteArray& out, const QByteArray& utf8)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    qsizetype plainFrom = 0;
    // Copies the pending run of plain bytes in one go, from plainFrom up to but not including
    // upTo.
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out.append(utf8.constData() + plainFrom, upTo - plainFrom);
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Unsigned, because the bytes of multi-byte UTF-8 characters are 0x80 and up and would be
        // negative as a signed char, passing for control characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        flush(i);
        plainFrom = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(u, sizeof u);
        }
        }
    }
    flush(utf8.size());
    out.append('"');
}

} // namespace vesk

#include "platform/linux/DesktopEntry.h"

#include <QFile>

namespace vesk {

namespace {

constexpr qint64 kMaxFileBytes = 1 << 20; // a .desktop file is a few kilobytes

QString unescape(const QString& raw, bool keepListEscapes)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar n = raw[++i];
        switch (n.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(keepListEscapes ? QStringLiteral("\\\\") : QStringLiteral("\\")); break;
        case ';':
            out.append(keepListEscapes ? QStringLiteral("\\;") : QStringLiteral(";"));
            break;
        default:
            // Unknown escapes stay as written.
            out.append(c);
            out.append(n);
        }
    }
    return out;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes, const QString& id, const QString& path)
{
    DesktopEntry entry;
    entry.m_id = id;
    entry.m_path = path;
    bool inGroup = false;
    bool seenGroup = false;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (inGroup)
                break; // the main group is over
            inGroup = line == QLatin1String("[Desktop Entry]");
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.first(eq).trimmed().toString();
        // The first occurrence of a key counts.
        if (!entry.m_values.contains(key))
            entry.m_values.insert(key, line.sliced(eq + 1).trimmed().toString());
    }
    if (!seenGroup)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    return parse(file.read(kMaxFileBytes), id, path);
}

QString DesktopEntry::baseId() const
{
    return m_id.endsWith(QLatin1String(".desktop")) ? m_id.chopped(8) : m_id;
}

QString DesktopEntry::string(const QString& key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? QString() : unescape(*it, false);
}

QString DesktopEntry::localized(const QString& key, const QString& locale) const
{
    // lang_COUNTRY.ENCODING@MODIFIER; the encoding never takes part in matching.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.sliced(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
        rest.truncate(dot);
    QString lang = rest;
    QString country;
    if (const qsizetype us = rest.indexOf(QLatin1Char('_')); us >= 0) {
        lang = rest.first(us);
        country = rest.sliced(us + 1);
    }
    QStringList candidates;
    if (!lang.isEmpty() && lang != QLatin1String("C") && lang != QLatin1String("POSIX")) {
        if (!country.isEmpty() && !modifier.isEmpty())
            candidates << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
        if (!country.isEmpty())
            candidates << lang + QLatin1Char('_') + country;
        if (!modifier.isEmpty())
            candidates << lang + QLatin1Char('@') + modifier;
        candidates << lang;
    }
    for (const QString& c : candidates) {
        const QString localizedKey = key + QLatin1Char('[') + c + QLatin1Char(']');
        if (m_values.contains(localizedKey))
            return string(localizedKey);
    }
    return string(key);
}

bool DesktopEntry::boolean(const QString& key) const
{
    return string(key) == QLatin1String("true");
}

QStringList DesktopEntry::list(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return {};
    const QString value = unescape(*it, true);
    QStringList out;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()
            && (value[i + 1] == QLatin1Char(';') || value[i + 1] == QLatin1Char('\\'))) {
            item.append(value[++i]);
        } else if (c == QLatin1Char(';')) {
            if (!item.isEmpty())
                out.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    if (!item.isEmpty())
        out.append(item);
    return out;
}

} // namespace vesk

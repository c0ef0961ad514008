#include "sorting/Words.h"

#include <QChar>

namespace vesk {

namespace {

template <bool Underscore>
QList<QString> split(QStringView text)
{
    QList<QString> words;
    qsizetype start = -1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char32_t cp = text::codePointAt(text, i);
        const qsizetype width = QChar::requiresSurrogates(cp) ? 2 : 1;
        const bool wordChar = QChar::isLetterOrNumber(cp) || (Underscore && cp == U'_');
        if (wordChar && start < 0)
            start = i;
        else if (!wordChar && start >= 0) {
            words.append(text.mid(start, i - start).toString());
            start = -1;
        }
        i += width;
    }
    if (start >= 0)
        words.append(text.mid(start).toString());
    return words;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QList<QString> splitWords(QStringView text) { return split<false>(text); }
QList<QString> splitIdentifierWords(QStringView text) { return split<true>(text); }

namespace text {

QString trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

bool isOnlyNumbers(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size();) {
        const char32_t cp = codePointAt(s, i);
        if (!QChar::isNumber(cp))
            return false;
        i += QChar::requiresSurrogates(cp) ? 2 : 1;
    }
    return true;
}

qsizetype characterCount(QStringView s)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < s.size(); ++count)
        i += QChar::requiresSurrogates(codePointAt(s, i)) ? 2 : 1;
    return count;
}

QStringView dropScheme(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] >= QLatin1Char('a') && s[i] <= QLatin1Char('z'))
        ++i;
    if (i > 0 && s.mid(i).startsWith(u"://"))
        return s.mid(i + 3);
    return s;
}

QList<QStringView> pathPieces(QStringView s)
{
    QList<QStringView> pieces;
    for (const auto piece : s.tokenize(u'/', Qt::SkipEmptyParts))
        pieces.append(piece);
    return pieces;
}

char32_t codePointBefore(QStringView s, qsizetype index)
{
    if (index <= 0 || index > s.size())
        return 0;
    const QChar c = s[index - 1];
    if (c.isLowSurrogate() && index >= 2 && s[index - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(s[index - 2], c);
    return c.unicode();
}

char32_t codePointAt(QStringView s, qsizetype index)
{
    if (index < 0 || index >= s.size())
        return 0;
    const QChar c = s[index];
    if (c.isHighSurrogate() && index + 1 < s.size() && s[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[index + 1]);
    return c.unicode();
}

} // namespace text
} // namespace vesk

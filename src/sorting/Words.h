#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vesk {

// The words of a text in order: maximal runs of letters and numbers (Unicode
// categories, digits of every script included). Everything else separates words;
// no empty words; the text itself is not changed (no lower-casing).
QList<QString> splitWords(QStringView text);
// The same, with "_" also counting as a word character (identifiers stay whole).
QList<QString> splitIdentifierWords(QStringView text);

namespace text {

// Trims white space that is not a line break (space separators and tabs) from both ends.
QString trimBlanks(QStringView s);
// True when every code point of a non-empty text is a number.
bool isOnlyNumbers(QStringView s);
// Number of code points (a letter outside the basic plane counts once).
qsizetype characterCount(QStringView s);
// Removes a leading "letters://" (lower-case letters only, as stored addresses are).
QStringView dropScheme(QStringView s);
// The non-empty pieces of a text split at "/".
QList<QStringView> pathPieces(QStringView s);
// The code point that ends just before `index`, or 0 at the start.
char32_t codePointBefore(QStringView s, qsizetype index);
// The code point that starts at `index`, or 0 at the end.
char32_t codePointAt(QStringView s, qsizetype index);

} // namespace text
} // namespace vesk

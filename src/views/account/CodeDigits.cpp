#include "views/account/CodeDigits.h"

#include <QChar>
#include <QList>

namespace vesk {

QString codeDigits(const QString& typed, CodeKeep keep)
{
    QList<char32_t> digits;
    for (const char32_t c : typed.toUcs4())
        if (QChar::isNumber(c))
            digits.append(c);
    if (digits.size() > kCodeLength)
        digits = keep == CodeKeep::first ? digits.first(kCodeLength) : digits.last(kCodeLength);
    return QString::fromUcs4(digits.constData(), digits.size());
}

int codeLength(const QString& code) { return int(code.toUcs4().size()); }

} // namespace vesk

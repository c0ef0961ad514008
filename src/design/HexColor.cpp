#include "design/HexColor.h"

#include <limits>

namespace vesk {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

quint64 scanHex(QStringView text)
{
    qsizetype i = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        i = 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            overflow = true;
        value = (value << 4) | quint64(d);
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

QColor hexColor(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'#'))
        rest = rest.mid(1);
    const quint64 v = scanHex(rest);
    return QColor::fromRgb(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
}

} // namespace vesk

#pragma once

#include <QColor>
#include <QStringView>

namespace vesk {

// "#rrggbb" (blanks around it and the "#" optional) as an opaque sRGB colour. Reads
// the leading hexadecimal digits as one number and keeps its lowest 24 bits; text
// that does not start with a hexadecimal digit gives black.
QColor hexColor(QStringView text);

// The number read from the leading hexadecimal digits ("0x" allowed), saturating at
// the largest 64-bit value; 0 when there is none.
quint64 scanHex(QStringView text);

} // namespace vesk

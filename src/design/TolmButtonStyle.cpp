/*
 * Maps the state of a button or switch to colour tokens and margins and draws nothing itself. Both
 * look() methods depend only on the struct's fields and their one argument, so a caller asks again
 * when hover, selection or on/off changes.
 */
#include "design/TolmButtonStyle.h"

namespace vesk {

using Design::Token;

TolmButtonStyle::Look TolmButtonStyle::look(bool hover) const
{
    Look l;
    switch (kind) {
    case Kind::primary:
        l.foreground = Token::onAccent;
        l.fill = Token::accent;
        if (selected)
            l.border = Token::accent;
        // The fill stays accent under the pointer, so the veil alone marks hover here.
        l.veil = hover;
        break;
    case Kind::plain:
        if (selected) {
            l.foreground = Token::accent;
            l.fill = Token::accentSoft;
            l.border = Token::accent;
        } else {
            l.foreground = Token::textPrimary;
            if (hover)
                l.fill = Token::hoverFill;
            l.border = Token::line;
        }
        break;
    case Kind::quiet:
        l.foreground = Token::accent;
        if (hover)
            l.fill = Token::hoverFill;
        if (selected)
            l.border = Token::accent;
        break;
    }
    return l;
}

QMarginsF TolmButtonStyle::margins() const
{
    const double leading = small ? 9 : 14;
    // A badge pulls the trailing side in to 6: small with a badge gives 9, 5, 6, 5 and regular
    // without one 14, 8, 14, 8 (left, top, right, bottom).
    const double trailing = hasBadge() ? 6 : leading;
    const double vertical = small ? 5 : (hasBadge() ? 6 : 8);
    return QMarginsF(leading, vertical, trailing, vertical);
}

std::optional<TolmButtonStyle::Kind> TolmButtonStyle::kindFromName(QStringView name)
{
    if (name == u"primary")
        return Kind::primary;
    if (name == u"plain")
        return Kind::plain;
    if (name == u"quiet")
        return Kind::quiet;
    return std::nullopt;
}

TolmSwitchStyle::Look TolmSwitchStyle::look(bool on) const
{
    // `day` matters only when on, and only the off state has an outline.
    if (!on)
        return {Token::line, Token::lineFirm, Token::switchKnobOff};
    return {day ? Token::accentWarm : Token::accent, std::nullopt, Token::surface};
}

} // namespace vesk

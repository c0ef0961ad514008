#pragma once

#include "design/Design.h"

#include <QMarginsF>
#include <QString>

#include <optional>

namespace vesk {

// The common button style: what a button looks like from its kind and state.
struct TolmButtonStyle {
    enum class Kind { primary, plain, quiet };

    Kind kind = Kind::plain;
    bool small = false;
    bool selected = false;
    std::optional<QString> icon; // an icon's case name
    std::optional<QString> keycap;

    bool hasBadge() const { return icon.has_value() || keycap.has_value(); }

    // Foreground, fill and border; a missing fill or border is not drawn.
    struct Look {
        Design::Token foreground = Design::Token::textPrimary;
        std::optional<Design::Token> fill;
        std::optional<Design::Token> border;
        bool veil = false; // the surface veil at 0.1 over a hovered primary button
    };
    Look look(bool hover) const;
    // Space around the label row (left is the leading side).
    QMarginsF margins() const;
    // Side margins of the badge's content.
    double badgePadding() const { return keycap ? 4 : 0; }

    static std::optional<Kind> kindFromName(QStringView name);
};

// The on/off switch: sizes and colours.
struct TolmSwitchStyle {
    bool small = false;
    bool day = false;

    double trackWidth() const { return small ? 30 : 38; }
    double trackHeight() const { return small ? 18 : 22; }
    double knobDiameter() const { return trackHeight() - 6; }
    static constexpr double knobInset = 3;
    // The area that takes clicks: the track raised to at least 24 by 24.
    double hitWidth() const { return std::max(trackWidth(), 24.0); }
    double hitHeight() const { return std::max(trackHeight(), 24.0); }

    struct Look {
        Design::Token track;
        std::optional<Design::Token> outline;
        Design::Token knob;
    };
    Look look(bool on) const;
};

} // namespace vesk

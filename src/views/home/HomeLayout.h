#pragma once

namespace vesk {

// How the Home window's width shapes its layout. Every breakpoint is decided here,
// from the window's width, so the views only place what they are told.
struct HomeLayout {
    static constexpr double narrowBelow = 760;       // the whole window
    static constexpr double homeNarrowBelow = 1040;  // the home tab
    static constexpr double settingsWideFrom = 900;  // the settings tab
    static constexpr double maxPageWidth = 960;      // the padded page stack

    bool narrow = false;     // sidebar items without labels
    double sidebarWidth = 200;
    double sideMargin = 36;  // at each side of the page stack
    bool homeNarrow = false;
    bool settingsWide = false;

    static HomeLayout forWidth(double width);
    bool operator==(const HomeLayout&) const = default;
};

} // namespace vesk

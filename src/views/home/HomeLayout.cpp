/*
 * Derives the layout from width alone; exactly 760 is not narrow, 1040 not homeNarrow, 900 already
 * settingsWide.
 */
#include "views/home/HomeLayout.h"

namespace vesk {

HomeLayout HomeLayout::forWidth(double width)
{
    HomeLayout l;
    l.narrow = width < narrowBelow;
    l.sidebarWidth = l.narrow ? 188 : 200;
    l.sideMargin = l.narrow ? 22 : 36;
    l.homeNarrow = width < homeNarrowBelow;
    l.settingsWide = width >= settingsWideFrom;
    return l;
}

} // namespace vesk

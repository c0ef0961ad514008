#include "views/cards/ResumeFooter.h"

namespace vesk {

ResumeFooter ResumeFooter::decide(const Facts& f)
{
    ResumeFooter r;
    if (f.showsNoAccess) {
        r.on = false;
        r.offHoursLabel = QStringLiteral("Not seeing");
        r.offHoursHelp = QStringLiteral(
            "Vesk needs the Accessibility permission to see window names. Click to allow it.");
        if (f.paused)
            r.pausedLabel = f.pauseText;
        r.toggle = Toggle::requestAccessibility;
    } else if (f.paused) {
        r.on = false;
        r.pausedLabel = f.pauseText;
    } else if (f.offHours && f.isWorkday) {
        r.on = false;
        r.offHoursLabel = QStringLiteral("Turn on now");
        r.offHoursHelp = QStringLiteral("Vesk turns on now instead of half an hour before your start.");
    } else if (f.offHours) {
        r.on = false;
        r.offHoursLabel = QStringLiteral("Turn on for today");
        r.offHoursHelp = QStringLiteral(
            "Vesk stays on until 4:00 in the morning. Tomorrow follows your workdays again. No cards today.");
    }
    r.restRow = f.openDayAfterStop;
    r.beforeYouGo = f.hasOpenThreads && f.nearStopTime && !f.dayClosed && !r.restRow;
    return r;
}

} // namespace vesk

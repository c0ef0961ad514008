#pragma once

#include <QString>

namespace vesk {

// The resume card's foot: the on/off switch with its label and what a click does, the
// "Your day can rest" row and the "Before you go" button (never both).
struct ResumeFooter {
    struct Facts {
        bool showsNoAccess = false;
        bool paused = false;
        QString pauseText;
        bool offHours = false;
        bool isWorkday = false;
        bool hasOpenThreads = false;
        bool nearStopTime = false;
        bool dayClosed = false;
        bool openDayAfterStop = false; // given whether a thread was touched today
    };
    enum class Toggle { requestAccessibility, togglePause };

    bool on = true;
    QString offHoursLabel; // empty: none
    QString offHoursHelp;
    QString pausedLabel;   // empty: none
    Toggle toggle = Toggle::togglePause;
    bool restRow = false;
    bool beforeYouGo = false;

    static ResumeFooter decide(const Facts& facts);
};

} // namespace vesk

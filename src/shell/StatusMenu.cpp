#include "shell/StatusMenu.h"

namespace vesk::StatusMenu {

QList<Entry> switchEntries(const State& s)
{
    if (s.offHours) {
        if (s.isWorkday)
            return {{QStringLiteral("Turn on now"), Action::start}};
        return {{QStringLiteral("Turn on for today"), Action::start}};
    }
    if (s.paused)
        return {{QStringLiteral("Turn on"), Action::start}};
    if (s.onByHandToday && !s.isOnNow)
        return {{QStringLiteral("Turn off for today"), Action::start}};
    return {{QStringLiteral("Pause"), Action::pause}, {QStringLiteral("Pause for an hour"), Action::pauseHour}};
}

QList<Entry> entries(const State& s)
{
    QList<Entry> list = {
        {QStringLiteral("Resume"), Action::resume},
        {QStringLiteral("Your threads"), Action::home},
        {QStringLiteral("Before you go"), Action::closeDay},
        {{}, Action::separator},
    };
    list += switchEntries(s);
    list.append({QStringLiteral("Forget the last 15 minutes"), Action::forget});
    if (!s.accessibility)
        list.append({QStringLiteral("Turn on accessibility"), Action::allow});
    list.append({{}, Action::separator});
    list.append({QStringLiteral("Quit Vesk"), Action::quit});
    return list;
}

QString startBody(const Switch& s)
{
    if (s.isPaused() || s.offHours()) {
        s.unpause();
        if (!s.isOnNow())
            s.setOnByHand(true);
    } else if (s.onByHand() && !s.isOnNow()) {
        s.setOnByHand(false);
    } else {
        s.pause();
    }
    s.applyWorkHours();
    QString line = QStringLiteral("switch: ");
    line += (s.offHours() || s.isPaused()) ? QStringLiteral("off") : QStringLiteral("on");
    if (s.onByHand())
        line += QStringLiteral(" by hand");
    return line;
}

} // namespace vesk::StatusMenu

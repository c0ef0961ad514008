#include "views/threads/RestingFold.h"

#include <QLocale>

namespace vesk {

RestingFold::RestingFold(int count, std::function<bool()> isOpen, std::function<void(bool)> setOpen, QObject* parent)
    : QObject(parent)
    , m_count(count)
    , m_isOpen(std::move(isOpen))
    , m_setOpen(std::move(setOpen))
{
}

void RestingFold::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit changed();
}

QString RestingFold::tooltip()
{
    return QStringLiteral(
        "Threads you have not been in for two workdays. Open one of their tabs and the thread comes back by itself.");
}

QString RestingFold::labelText(int count)
{
    return QStringLiteral("Resting (") + QLocale().toString(count) + QLatin1Char(')');
}

QString RestingFold::animationFor(bool wasOpen, bool reduceMotion)
{
    if (reduceMotion)
        return QStringLiteral("none");
    return wasOpen ? QStringLiteral("quick") : QStringLiteral("standard");
}

void RestingFold::toggle(bool reduceMotion)
{
    const bool wasOpen = open();
    m_animation = animationFor(wasOpen, reduceMotion);
    if (m_setOpen)
        m_setOpen(!wasOpen);
    emit changed();
}

} // namespace vesk

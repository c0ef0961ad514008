/*
 * Stores the count and last motion but asks the page's closure for the flag at each read, so a
 * changed signal is enough to redraw.
 */
#include "views/home/SeeAllControl.h"

#include "views/threads/RestingFold.h"

namespace vesk {

SeeAllControl::SeeAllControl(std::function<bool()> isOn, std::function<void(bool)> setOn, QObject* parent)
    : QObject(parent)
    , m_isOn(std::move(isOn))
    , m_setOn(std::move(setOn))
{
}

void SeeAllControl::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit changed();
}

QString SeeAllControl::seeAllText(qsizetype count, bool showingAll)
{
    if (showingAll)
        return QStringLiteral("Show fewer");
    return QStringLiteral("See all ") + QString::number(count);
}

void SeeAllControl::toggle(bool reduceMotion)
{
    // Read before the setter runs, because afterwards unfolded() would already give the new state.
    const bool was = unfolded();
    m_animation = RestingFold::animationFor(was, reduceMotion);
    if (m_setOn)
        m_setOn(!was);
    emit changed();
}

} // namespace vesk

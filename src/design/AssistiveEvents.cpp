#include "design/AssistiveEvents.h"

#include <QAccessible>

namespace vesk {

namespace {

AssistiveEvents::Listener& listener()
{
    static AssistiveEvents::Listener heard;
    return heard;
}

} // namespace

void AssistiveEvents::send(QAccessibleEvent& event)
{
    if (const Listener& heard = listener())
        heard(event);
    QAccessible::updateAccessibility(&event);
}

void AssistiveEvents::setListener(Listener heard)
{
    listener() = std::move(heard);
}

} // namespace vesk

#include "design/AssistiveEvents.h"

#include <QAccessible>

namespace vesk {

namespace {

AssistiveEvents::Listener& listener()
{
    static AssistiveEvents::Listener heard;
    return heard;
}

ReaderEvents* g_reader = nullptr;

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

ReaderEvents* AssistiveEvents::reader()
{
    return g_reader;
}

void AssistiveEvents::setReader(ReaderEvents* reader)
{
    g_reader = reader;
}

} // namespace vesk

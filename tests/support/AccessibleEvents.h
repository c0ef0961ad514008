#pragma once

#include "design/AssistiveEvents.h"

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace vesk::test {

// The accessibility events the program's design system sends while one lives, as a
// screen reader's bridge receives them: the kind, the object, its name at that moment,
// and what a text or state change carries. One at a time.
class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QPointer<QObject> object;
        QString name;
        int position = -1; // where a text change is
        QString text; // the text inserted or removed
        QAccessible::State states; // the states a state change names
        bool hasValue = false; // whether the element had a value then
    };

    AccessibleEvents()
    {
        AssistiveEvents::setListener([this](QAccessibleEvent& event) { record(event); });
    }
    ~AccessibleEvents() { AssistiveEvents::setListener({}); }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    QList<Event> events;

    QList<Event> of(QAccessible::Event type) const
    {
        QList<Event> out;
        for (const Event& e : events)
            if (e.type == type)
                out.append(e);
        return out;
    }
    // The names of the elements that reported showing, in order.
    QStringList shownNames() const
    {
        QStringList out;
        for (const Event& e : of(QAccessible::ObjectShow))
            out.append(e.name);
        return out;
    }

private:
    void record(QAccessibleEvent& event)
    {
        Event e;
        e.type = event.type();
        e.object = event.object();
        if (QAccessibleInterface* face = event.accessibleInterface()) {
            e.name = face->text(QAccessible::Name);
            e.hasValue = face->valueInterface() != nullptr;
        }
        if (e.type == QAccessible::TextInserted) {
            const auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
            e.position = inserted.changePosition();
            e.text = inserted.textInserted();
        } else if (e.type == QAccessible::TextRemoved) {
            const auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
            e.position = removed.changePosition();
            e.text = removed.textRemoved();
        } else if (e.type == QAccessible::StateChanged) {
            e.states = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
        }
        events.append(e);
    }
};

} // namespace vesk::test

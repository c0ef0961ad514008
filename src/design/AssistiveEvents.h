#pragma once

#include <functional>

class QAccessibleEvent;

namespace vesk {

class ReaderEvents;

// The accessibility events the design system sends of its own (what is typed into a
// field, a sentence to say, a fold opened or closed) all go out here: to Qt, which
// passes them on to a screen reader while one listens, and to a listener a test may put
// in place (Qt hands its own listeners nothing while no screen reader is active).
class AssistiveEvents {
public:
    using Listener = std::function<void(QAccessibleEvent& event)>;

    static void send(QAccessibleEvent& event);
    // Hears every event sent from now on (none: stops); one at a time.
    static void setListener(Listener listener);

    // Where the changes that Qt's accessibility bridge leaves out (a fold opened or
    // closed, a card's window come again) are told; none: only Qt's own events go out.
    static ReaderEvents* reader();
    static void setReader(ReaderEvents* reader);
};

} // namespace vesk

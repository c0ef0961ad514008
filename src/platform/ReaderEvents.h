#pragma once

class QObject;

namespace vesk {

// Tells a running screen reader of a change that the toolkit's own accessibility bridge
// does not pass on, so that the change is heard as it happens.
class ReaderEvents {
public:
    virtual ~ReaderEvents() = default;
    // `control` (an object with an accessible element) is now expanded or collapsed.
    virtual void expandedChanged(QObject* control, bool expanded) = 0;
};

} // namespace vesk

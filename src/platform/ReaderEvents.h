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
    // `window` (a window with an accessible element) comes on the screen anew: a screen
    // reader that still holds it as the window it is in (it went without a word) reads
    // it again as it takes the keyboard.
    virtual void windowComing(QObject* window) = 0;
};

} // namespace vesk

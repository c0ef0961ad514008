#pragma once

#include <QObject>

#include <optional>

namespace vesk {

// System-wide key combinations. A combination is given by its key code in the
// program's key table and its modifier mask (control, option, command, shift); the
// back end turns them into its own keys. Used on the main thread.
class HotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HotKeys() override = default;

    // Takes the combination for `id` (replacing what `id` held). False when the
    // desktop refuses it (another program holds it) or the key cannot be typed here;
    // nothing stays taken then.
    virtual bool grab(quint32 id, quint32 keyCode, quint32 modifiers) = 0;
    // Gives back what `id` holds; nothing when it holds nothing.
    virtual void release(quint32 id) = 0;
    // Whether this session offers global keys at all (an X display answers).
    virtual bool available() const { return true; }
    // The keysym the key with this native scan code types with no modifier held (the
    // first level of the keyboard map), so a recorded key is the key itself, not what
    // Shift makes of it. Nothing when the session has no keyboard map to ask.
    virtual std::optional<quint32> levelZeroKeysym(quint32 scanCode) const
    {
        Q_UNUSED(scanCode);
        return std::nullopt;
    }

signals:
    // A held combination was pressed (auto-repeat is not reported).
    void pressed(quint32 id);
};

} // namespace vesk

#pragma once

#include "platform/HotKeys.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace vesk {

// Hot keys for tests: remembers what is held, refuses the combinations a test marks
// as taken, and presses keys on demand.
class FakeHotKeys final : public HotKeys {
public:
    struct Grab {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        bool operator==(const Grab&) const = default;
    };

    QHash<quint32, Grab> held;
    QList<Grab> taken;      // combinations another program holds
    int grabCalls = 0;
    bool session = true; // false: a session without global keys
    QHash<quint32, quint32> keymap; // scan code -> first-level keysym

    std::optional<quint32> levelZeroKeysym(quint32 scanCode) const override
    {
        const auto it = keymap.constFind(scanCode);
        if (it == keymap.constEnd())
            return std::nullopt;
        return *it;
    }

    bool available() const override { return session; }

    bool grab(quint32 id, quint32 keyCode, quint32 modifiers) override
    {
        ++grabCalls;
        held.remove(id);
        const Grab g{keyCode, modifiers};
        if (taken.contains(g))
            return false;
        held.insert(id, g);
        return true;
    }
    void release(quint32 id) override { held.remove(id); }

    // Presses the combination; only a held one is reported.
    void press(quint32 keyCode, quint32 modifiers)
    {
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            if (it->keyCode == keyCode && it->modifiers == modifiers)
                emit pressed(it.key());
    }
};

} // namespace vesk

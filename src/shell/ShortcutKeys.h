#pragma once

#include "platform/HotKey.h"

#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class AppState;
class HotKeys;
class Runtime;

// The two global keys of the program: the note key (the user's shortcut) and the card
// key (Control-Option-Return), kept in line with the preferences. When the desktop
// refuses a new shortcut, the last one that worked comes back.
class ShortcutKeys {
public:
    ShortcutKeys(Runtime& runtime, AppState& state, HotKeys& keys, std::function<void()> noteAction,
                 std::function<void()> cardAction);
    ~ShortcutKeys();

    // Brings both keys in line with the preferences; a call when nothing changed leaves
    // them as they are. A test copy has no global keys.
    void registerShortcut();

    const HotKey* hotKey() const { return m_hotKey.get(); }
    const HotKey* cardHotKey() const { return m_cardHotKey.get(); }
    const QString& lastShortcut() const { return m_lastShortcut; }
    const QString& workingShortcut() const { return m_workingShortcut; }

    static inline const QString kDefaultShortcut = QStringLiteral("control option space");
    static inline const QString kUnusableProblem =
        QStringLiteral("That shortcut took Super with a key from every app. It is back to Ctrl Alt Space.");
    static inline const QString kTakenProblem =
        QStringLiteral("Another app already uses that one. Vesk kept the one before.");

private:
    Runtime& m_runtime;
    AppState& m_state;
    HotKeys& m_keys;
    std::function<void()> m_noteAction;
    std::function<void()> m_cardAction;
    std::unique_ptr<HotKey> m_hotKey;
    std::unique_ptr<HotKey> m_cardHotKey;
    QString m_lastShortcut;
    QString m_workingShortcut = kDefaultShortcut;
    bool m_saidUnavailable = false;
};

} // namespace vesk

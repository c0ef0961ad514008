#include "shell/ShortcutKeys.h"

#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "platform/HotKeys.h"

namespace vesk {

ShortcutKeys::ShortcutKeys(Runtime& runtime, AppState& state, HotKeys& keys, std::function<void()> noteAction,
                           std::function<void()> cardAction)
    : m_runtime(runtime)
    , m_state(state)
    , m_keys(keys)
    , m_noteAction(std::move(noteAction))
    , m_cardAction(std::move(cardAction))
{
}

ShortcutKeys::~ShortcutKeys() = default;

void ShortcutKeys::registerShortcut()
{
    if (m_runtime.isTestCopy())
        return;
    // A session without an X display has no global keys; nothing is refused then.
    if (!m_keys.available()) {
        if (!m_saidUnavailable)
            debugLog(m_runtime, QStringLiteral("global keys: this session offers none"));
        m_saidUnavailable = true;
        return;
    }

    // While a new combination is recorded both keys are off, so the old one can be
    // pressed; the next call registers the note key again even when nothing changed.
    if (m_state.recordingShortcut()) {
        if (m_hotKey) {
            m_hotKey.reset();
            m_lastShortcut.clear();
        }
        m_cardHotKey.reset();
        return;
    }

    // Kept even when refused, so a refused card key is not tried again until a
    // recording has cleared it.
    if (!m_cardHotKey)
        m_cardHotKey = std::make_unique<HotKey>(m_keys, HotKey::kCardKeyID, HotKey::kCardCombo, m_cardAction);

    // The key registered last parsed then; every refresh comes here.
    if (m_hotKey && m_state.prefs().shortcut == m_lastShortcut)
        return;
    if (!HotKey::parse(m_state.prefs().shortcut)) {
        m_state.editPrefs([](Preferences& p) { p.shortcut = kDefaultShortcut; });
        m_state.setShortcutProblem(kUnusableProblem);
    }

    const QString shortcut = m_state.prefs().shortcut;
    if (shortcut == m_lastShortcut)
        return;
    m_lastShortcut = shortcut;
    m_hotKey.reset();

    const KeyCombo combo = HotKey::parse(shortcut).value_or(HotKey::kDefaultCombo);
    auto key = std::make_unique<HotKey>(m_keys, HotKey::kNoteKeyID, combo, m_noteAction);
    if (key->isRegistered()) {
        m_hotKey = std::move(key);
        m_workingShortcut = shortcut;
        debugLog(m_runtime, QStringLiteral("shortcut registered: ") + shortcut);
        return;
    }
    debugLog(m_runtime, QStringLiteral("shortcut refused by the desktop: %1, back to %2").arg(shortcut, m_workingShortcut));
    m_state.setShortcutProblem(kTakenProblem);
    if (shortcut != m_workingShortcut) {
        const QString working = m_workingShortcut;
        m_state.editPrefs([&](Preferences& p) { p.shortcut = working; });
    }
}

} // namespace vesk

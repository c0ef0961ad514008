#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class HotKeys;

// A global key combination in the program's own terms: the key's code from the key
// table (its identity, whatever the keyboard) and the modifier mask below.
struct KeyCombo {
    quint32 keyCode = 0;
    quint32 modifiers = 0;
    bool operator==(const KeyCombo&) const = default;
};

// One global key, held while this object lives; and the text form of a shortcut
// ("control option space") with its key table and the labels drawn for it.
class HotKey {
public:
    // Modifier masks of a combination.
    static constexpr quint32 kControl = 0x1000;
    static constexpr quint32 kOption = 0x0800;
    static constexpr quint32 kCommand = 0x0100;
    static constexpr quint32 kShift = 0x0200;

    // Modifier flags of a key event as shortcutText() reads them.
    static constexpr quint64 kFlagShift = 1ULL << 17;
    static constexpr quint64 kFlagControl = 1ULL << 18;
    static constexpr quint64 kFlagOption = 1ULL << 19;
    static constexpr quint64 kFlagCommand = 1ULL << 20;

    // The ids of the two keys.
    static constexpr quint32 kNoteKeyID = 1;
    static constexpr quint32 kCardKeyID = 2;

    // The card key (Control-Option-Return), and the note key used when the preference
    // does not parse (Control-Option-Space).
    static constexpr KeyCombo kCardCombo{36, kControl | kOption};
    static constexpr KeyCombo kDefaultCombo{49, kControl | kOption};

    // One row of the key table: the word, the key code, and the X keysym that the same
    // key types on the keyboard.
    struct Key {
        const char* name;
        quint32 code;
        quint32 keysym;
    };

    // The 68 keys, in the table's order.
    static const QList<Key>& keyTable();
    static std::optional<quint32> codeForName(const QString& name);
    static std::optional<QString> nameForCode(quint32 code);
    static std::optional<quint32> keysymForCode(quint32 code);
    // The table's key for the keysym a key types without modifiers; a Latin capital
    // counts as its small letter (some layouts put capitals at the first level).
    static std::optional<quint32> codeForKeysym(quint32 keysym);

    // The combination a shortcut text names, or nothing when it names no key or has
    // neither Control nor Option.
    static std::optional<KeyCombo> parse(const QString& text);
    // The canonical text of a pressed key and its event flags; nothing for a key that
    // is not in the table.
    static std::optional<QString> shortcutText(quint16 keyCode, quint64 flags);
    // The labels to draw, one per word.
    static QStringList keyCaps(const QString& text);
    static QString glyph(const QString& word);

    // Takes the combination through `keys`; while it is held, each press of it queues
    // `action` on the main thread. Destroying the object gives the key back.
    HotKey(HotKeys& keys, quint32 id, KeyCombo combo, std::function<void()> action);
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    bool isRegistered() const { return m_registered; }
    quint32 id() const { return m_id; }
    KeyCombo combo() const { return m_combo; }

private:
    HotKeys& m_keys;
    quint32 m_id;
    KeyCombo m_combo;
    std::function<void()> m_action;
    bool m_registered = false;
    QMetaObject::Connection m_connection;
};

} // namespace vesk

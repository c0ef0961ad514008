#include "platform/HotKey.h"

#include "platform/HotKeys.h"

#include <QHash>

namespace vesk {

namespace {

// X keysyms of the keys (X11/keysymdef.h values).
constexpr quint32 kXSpace = 0x0020;
constexpr quint32 kXReturn = 0xff0d;
constexpr quint32 kXTab = 0xff09;
constexpr quint32 kXEscape = 0xff1b;
constexpr quint32 kXBackSpace = 0xff08;
constexpr quint32 kXLeft = 0xff51;
constexpr quint32 kXUp = 0xff52;
constexpr quint32 kXRight = 0xff53;
constexpr quint32 kXDown = 0xff54;
constexpr quint32 kXF1 = 0xffbe;

const QList<HotKey::Key> kKeys = {
    {"space", 49, kXSpace},
    {"a", 0, 'a'}, {"b", 11, 'b'}, {"c", 8, 'c'}, {"d", 2, 'd'}, {"e", 14, 'e'},
    {"f", 3, 'f'}, {"g", 5, 'g'}, {"h", 4, 'h'}, {"i", 34, 'i'}, {"j", 38, 'j'},
    {"k", 40, 'k'}, {"l", 37, 'l'}, {"m", 46, 'm'}, {"n", 45, 'n'}, {"o", 31, 'o'},
    {"p", 35, 'p'}, {"q", 12, 'q'}, {"r", 15, 'r'}, {"s", 1, 's'}, {"t", 17, 't'},
    {"u", 32, 'u'}, {"v", 9, 'v'}, {"w", 13, 'w'}, {"x", 7, 'x'}, {"y", 16, 'y'},
    {"z", 6, 'z'},
    {"1", 18, '1'}, {"2", 19, '2'}, {"3", 20, '3'}, {"4", 21, '4'}, {"5", 23, '5'},
    {"6", 22, '6'}, {"7", 26, '7'}, {"8", 28, '8'}, {"9", 25, '9'}, {"0", 29, '0'},
    {"return", 36, kXReturn}, {"tab", 48, kXTab}, {"escape", 53, kXEscape},
    {"period", 47, '.'}, {"comma", 43, ','}, {"slash", 44, '/'}, {"semicolon", 41, ';'},
    {"minus", 27, '-'}, {"equal", 24, '='},
    {"left", 123, kXLeft}, {"right", 124, kXRight}, {"down", 125, kXDown}, {"up", 126, kXUp},
    {"leftbracket", 33, '['}, {"rightbracket", 30, ']'}, {"quote", 39, '\''},
    {"backslash", 42, '\\'}, {"grave", 50, '`'}, {"delete", 51, kXBackSpace},
    {"f1", 122, kXF1 + 0}, {"f2", 120, kXF1 + 1}, {"f3", 99, kXF1 + 2}, {"f4", 118, kXF1 + 3},
    {"f5", 96, kXF1 + 4}, {"f6", 97, kXF1 + 5}, {"f7", 98, kXF1 + 6}, {"f8", 100, kXF1 + 7},
    {"f9", 101, kXF1 + 8}, {"f10", 109, kXF1 + 9}, {"f11", 103, kXF1 + 10}, {"f12", 111, kXF1 + 11},
};

const QHash<QString, quint32>& byName()
{
    static const QHash<QString, quint32> table = [] {
        QHash<QString, quint32> t;
        for (const HotKey::Key& k : kKeys)
            t.insert(QString::fromLatin1(k.name), k.code);
        return t;
    }();
    return table;
}

const HotKey::Key* rowForCode(quint32 code)
{
    for (const HotKey::Key& k : kKeys)
        if (k.code == code)
            return &k;
    return nullptr;
}

std::optional<quint32> modifierMask(const QString& word)
{
    if (word == u"control" || word == u"ctrl")
        return HotKey::kControl;
    if (word == u"option" || word == u"alt")
        return HotKey::kOption;
    if (word == u"command" || word == u"cmd")
        return HotKey::kCommand;
    if (word == u"shift")
        return HotKey::kShift;
    return std::nullopt;
}

QStringList words(const QString& text)
{
    return text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const QList<HotKey::Key>& HotKey::keyTable() { return kKeys; }

std::optional<quint32> HotKey::codeForName(const QString& name)
{
    const auto it = byName().constFind(name);
    if (it == byName().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> HotKey::nameForCode(quint32 code)
{
    if (const HotKey::Key* k = rowForCode(code))
        return QString::fromLatin1(k->name);
    return std::nullopt;
}

std::optional<quint32> HotKey::keysymForCode(quint32 code)
{
    if (const HotKey::Key* k = rowForCode(code))
        return k->keysym;
    return std::nullopt;
}

std::optional<quint32> HotKey::codeForKeysym(quint32 keysym)
{
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    for (const HotKey::Key& k : kKeys)
        if (k.keysym == keysym)
            return k.code;
    return std::nullopt;
}

std::optional<KeyCombo> HotKey::parse(const QString& text)
{
    const QStringList list = words(text);
    if (list.isEmpty())
        return std::nullopt;
    quint32 mods = 0;
    std::optional<quint32> key;
    for (const QString& word : list) {
        if (const auto mask = modifierMask(word)) {
            mods |= *mask;
            continue;
        }
        // The last key word decides, even when it is not a key name.
        key = codeForName(word);
    }
    if (!key || (mods & (kControl | kOption)) == 0)
        return std::nullopt;
    return KeyCombo{*key, mods};
}

std::optional<QString> HotKey::shortcutText(quint16 keyCode, quint64 flags)
{
    const auto name = nameForCode(keyCode);
    if (!name)
        return std::nullopt;
    QStringList parts;
    if (flags & kFlagControl)
        parts << QStringLiteral("control");
    if (flags & kFlagOption)
        parts << QStringLiteral("option");
    if (flags & kFlagShift)
        parts << QStringLiteral("shift");
    if (flags & kFlagCommand)
        parts << QStringLiteral("command");
    parts << *name;
    return parts.join(QLatin1Char(' '));
}

QStringList HotKey::keyCaps(const QString& text)
{
    QStringList caps;
    for (const QString& word : words(text))
        caps << glyph(word);
    return caps;
}

QString HotKey::glyph(const QString& word)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("control"), QStringLiteral("Ctrl")},
        {QStringLiteral("ctrl"), QStringLiteral("Ctrl")},
        {QStringLiteral("option"), QStringLiteral("Alt")},
        {QStringLiteral("alt"), QStringLiteral("Alt")},
        {QStringLiteral("command"), QStringLiteral("Super")},
        {QStringLiteral("cmd"), QStringLiteral("Super")},
        {QStringLiteral("shift"), QStringLiteral("Shift")},
        {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("left"), QStringLiteral("\u2190")},
        {QStringLiteral("right"), QStringLiteral("\u2192")},
        {QStringLiteral("up"), QStringLiteral("\u2191")},
        {QStringLiteral("down"), QStringLiteral("\u2193")},
        {QStringLiteral("leftbracket"), QStringLiteral("[")},
        {QStringLiteral("rightbracket"), QStringLiteral("]")},
        {QStringLiteral("quote"), QStringLiteral("'")},
        {QStringLiteral("backslash"), QStringLiteral("\\")},
        {QStringLiteral("grave"), QStringLiteral("`")},
        {QStringLiteral("delete"), QStringLiteral("Backspace")},
        {QStringLiteral("period"), QStringLiteral(".")},
        {QStringLiteral("comma"), QStringLiteral(",")},
        {QStringLiteral("slash"), QStringLiteral("/")},
        {QStringLiteral("semicolon"), QStringLiteral(";")},
        {QStringLiteral("minus"), QStringLiteral("-")},
        {QStringLiteral("equal"), QStringLiteral("=")},
        {QStringLiteral("return"), QStringLiteral("\u21B5")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
    };
    const auto it = labels.constFind(word);
    if (it != labels.constEnd())
        return *it;
    if (word.startsWith(QLatin1Char('f')) && word.size() >= 2)
        return word.toUpper();
    if (word.isEmpty())
        return word;
    return word.left(1).toUpper() + word.mid(1);
}

HotKey::HotKey(HotKeys& keys, quint32 id, KeyCombo combo, std::function<void()> action)
    : m_keys(keys)
    , m_id(id)
    , m_combo(combo)
    , m_action(std::move(action))
{
    m_connection = QObject::connect(&m_keys, &HotKeys::pressed, &m_keys, [this](quint32 pressedID) {
        if (pressedID != m_id)
            return; // another key's press
        // The action runs later on the main thread, never inside the key's own dispatch.
        QMetaObject::invokeMethod(&m_keys, m_action, Qt::QueuedConnection);
    });
    m_registered = m_keys.grab(m_id, m_combo.keyCode, m_combo.modifiers);
}

HotKey::~HotKey()
{
    QObject::disconnect(m_connection);
    if (m_registered)
        m_keys.release(m_id);
}

} // namespace vesk

/*
 * Pins down HotKey's static functions with fixed tables of expected values. The key table is
 * looked up by name, code and keysym, and the text form of a shortcut is read by parse, written by
 * shortcutText and turned into labels by keyCaps. Text that shortcutText writes must therefore
 * stay readable by parse. Modifiers come in two sets of constants: kControl and its kin in a
 * KeyCombo, kFlagControl and its kin in the flags given to shortcutText.
 */
#include "platform/HotKey.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vesk;

namespace {
constexpr quint32 kCtrlOpt = HotKey::kControl | HotKey::kOption;
}

TEST(HotKeyTable, SixtyEightKeysEachNameCodeAndKeysymOnce)
{
    const auto& table = HotKey::keyTable();
    // Adding or removing a key means changing this count and the three below together.
    ASSERT_EQ(table.size(), 68);
    QSet<QString> names;
    QSet<quint32> codes;
    QSet<quint32> keysyms;
    for (const auto& key : table) {
        names.insert(QString::fromLatin1(key.name));
        codes.insert(key.code);
        keysyms.insert(key.keysym);
        EXPECT_EQ(HotKey::codeForName(QString::fromLatin1(key.name)), key.code) << key.name;
        EXPECT_EQ(HotKey::nameForCode(key.code), QString::fromLatin1(key.name)) << key.name;
    }
    // A set drops repeats, so two entries sharing a name would leave 67 here.
    EXPECT_EQ(names.size(), 68);
    EXPECT_EQ(codes.size(), 68);
    EXPECT_EQ(keysyms.size(), 68);
}

TEST(HotKeyTable, KeysMapToTheirXKeys)
{
    struct Case {
        const char* name;
        quint32 code;
        quint32 keysym;
    };
    // The key "a" has code 0, so a lookup that finds nothing must return an empty result, not 0.
    // "delete" is the backspace key: its keysym 0xff08 is X's BackSpace, and keyCaps labels it so.
    const Case cases[] = {
        {"space", 49, 0x20},    {"return", 36, 0xff0d}, {"delete", 51, 0xff08}, {"tab", 48, 0xff09},
        {"escape", 53, 0xff1b}, {"a", 0, 'a'},          {"0", 29, '0'},         {"quote", 39, '\''},
        {"grave", 50, '`'},     {"left", 123, 0xff51},  {"up", 126, 0xff52},    {"f1", 122, 0xffbe},
        {"f12", 111, 0xffc9},   {"f5", 96, 0xffc2},     {"equal", 24, '='},     {"backslash", 42, '\\'},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(HotKey::codeForName(QString::fromLatin1(c.name)), c.code) << c.name;
        EXPECT_EQ(HotKey::keysymForCode(c.code), c.keysym) << c.name;
        EXPECT_EQ(HotKey::codeForKeysym(c.keysym), c.code) << c.name;
    }
    EXPECT_FALSE(HotKey::keysymForCode(105));
    // A capital at the first level is its letter; keys outside the table have no code.
    EXPECT_EQ(HotKey::codeForKeysym('K'), HotKey::codeForName(QStringLiteral("k")));
    for (quint32 keysym : {0u, quint32('!'), 0xff9cu /* keypad End */, 0xffcau /* F13 */, 0xff50u /* Home */})
        EXPECT_FALSE(HotKey::codeForKeysym(keysym)) << keysym;
}

TEST(HotKeyParse, Cases)
{
    struct Case {
        const char* text;
        std::optional<KeyCombo> expected;
    };
    // Case, word order, repeated modifiers and extra spaces make no difference. A combination
    // needs a key plus control or option: "shift f5" and "command space" are refused, "option f5"
    // is accepted. With two known keys the later one wins, so "control k j" gives 38, the code of
    // j, not 40.
    const Case cases[] = {
        {"control option space", KeyCombo{49, kCtrlOpt}},
        {"Control Option Space", KeyCombo{49, kCtrlOpt}},
        {"option control space", KeyCombo{49, kCtrlOpt}},
        {"ctrl  alt   space", KeyCombo{49, kCtrlOpt}},
        {"  control k  ", KeyCombo{40, HotKey::kControl}},
        {"control k j", KeyCombo{38, HotKey::kControl}},
        {"control k nosuchkey", std::nullopt}, // the last key word decides
        {"control option", std::nullopt},
        {"command shift n", std::nullopt},
        {"command space", std::nullopt},
        {"shift f5", std::nullopt},
        {"control command k", KeyCombo{40, HotKey::kControl | HotKey::kCommand}},
        {"cmd ctrl shift k", KeyCombo{40, HotKey::kControl | HotKey::kCommand | HotKey::kShift}},
        {"option f5", KeyCombo{96, HotKey::kOption}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"control option control space", KeyCombo{49, kCtrlOpt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotKey::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(HotKeyShortcutText, CanonicalOrderAndUnknownKeys)
{
    using H = HotKey;
    EXPECT_EQ(H::shortcutText(40, H::kFlagCommand | H::kFlagControl), QStringLiteral("control command k"));
    EXPECT_EQ(H::shortcutText(49, H::kFlagOption | H::kFlagControl), QStringLiteral("control option space"));
    // All four flags together show the full order of the words, whatever order the flags are
    // joined in.
    EXPECT_EQ(H::shortcutText(111, H::kFlagCommand | H::kFlagShift | H::kFlagOption | H::kFlagControl),
              QStringLiteral("control option shift command f12"));
    // Other bits (caps lock, the function-key flag) are ignored.
    EXPECT_EQ(H::shortcutText(0, H::kFlagControl | (1ULL << 16) | (1ULL << 23)), QStringLiteral("control a"));
    // No modifier is needed here; requiring control or option is parse's rule.
    EXPECT_EQ(H::shortcutText(36, 0), QStringLiteral("return"));
    EXPECT_FALSE(H::shortcutText(105, H::kFlagControl));
    // What the recorder writes parses back to the same key.
    for (const auto& key : H::keyTable()) {
        // Control has to be among the flags: parse refuses shift alone, so the round trip would
        // fail without it.
        const auto text = H::shortcutText(static_cast<quint16>(key.code), H::kFlagControl | H::kFlagShift);
        ASSERT_TRUE(text);
        EXPECT_EQ(H::parse(*text), (KeyCombo{key.code, H::kControl | H::kShift})) << key.name;
    }
}

TEST(HotKeyCaps, LabelsPerWord)
{
    // The keys a Linux user presses, as words, and arrows for the arrow keys.
    struct Case {
        const char* text;
        QStringList caps;
    };
    // Each word is labelled by itself, in the order written, with no check that the whole is a
    // valid shortcut: the row with leftbracket, quote and grave names three keys and gets a label
    // for each.
    const Case cases[] = {
        {"control option space", {"Ctrl", "Alt", "Space"}},
        {"command shift f12", {"Super", "Shift", "F12"}},
        {"control escape", {"Ctrl", "Escape"}},
        {"Ctrl  Alt DELETE", {"Ctrl", "Alt", "Backspace"}},
        {"cmd leftbracket quote grave", {"Super", "[", "'", "`"}},
        {"control 7 return tab", {"Ctrl", "7", QStringLiteral("\u21B5"), "Tab"}},
        {"option f", {"Alt", "F"}},
        {"option down minus", {"Alt", QStringLiteral("\u2193"), "-"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotKey::keyCaps(QString::fromUtf8(c.text)), c.caps) << c.text;
}

#include "model/AppState.h"
#include "platform/fake/FakeHotKeys.h"
#include "shell/ShortcutKeys.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

constexpr quint32 kCtrlOpt = HotKey::kControl | HotKey::kOption;

// A normal run (no test-copy override) in a temporary home.
struct Keys : ::testing::Test {
    test::TestRuntime t;
    std::unique_ptr<AppState> state;
    FakeHotKeys keys;
    int notes = 0;
    int cards = 0;
    std::unique_ptr<ShortcutKeys> shortcuts;

    void SetUp() override
    {
        t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
        t.restart();
        state = std::make_unique<AppState>(t.rt());
        make();
    }
    void make()
    {
        shortcuts = std::make_unique<ShortcutKeys>(t.rt(), *state, keys, [this] { ++notes; }, [this] { ++cards; });
    }
    QString log()
    {
        t.flush();
        return QString::fromUtf8(test::readFile(t.rt().dataPath(QStringLiteral("debug.log"))));
    }
    void setShortcut(const QString& text)
    {
        state->editPrefs([&](Preferences& p) { p.shortcut = text; });
    }
};

} // namespace

TEST_F(Keys, RegistersBothKeysAndTheirPressesRunTheActionsLater)
{
    shortcuts->registerShortcut();
    ASSERT_TRUE(keys.held.contains(HotKey::kNoteKeyID));
    EXPECT_EQ(keys.held.value(HotKey::kNoteKeyID), (FakeHotKeys::Grab{49, kCtrlOpt}));
    EXPECT_EQ(keys.held.value(HotKey::kCardKeyID), (FakeHotKeys::Grab{36, kCtrlOpt}));
    EXPECT_TRUE(log().contains(QStringLiteral("shortcut registered: control option space")));

    keys.press(49, kCtrlOpt);
    EXPECT_EQ(notes, 0); // never inside the key's own dispatch
    QCoreApplication::processEvents();
    EXPECT_EQ(notes, 1);
    keys.press(36, kCtrlOpt);
    keys.press(49, HotKey::kControl); // not held
    QCoreApplication::processEvents();
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(notes, 1);
}

TEST_F(Keys, UnchangedShortcutIsNotRegisteredAgain)
{
    shortcuts->registerShortcut();
    const int calls = keys.grabCalls;
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.grabCalls, calls);

    setShortcut(QStringLiteral("control shift k"));
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.held.value(HotKey::kNoteKeyID), (FakeHotKeys::Grab{40, HotKey::kControl | HotKey::kShift}));
    EXPECT_EQ(shortcuts->workingShortcut(), QStringLiteral("control shift k"));
}

TEST_F(Keys, RecordingTurnsBothOffAndEndingItRegistersAgain)
{
    shortcuts->registerShortcut();
    state->setRecordingShortcut(true);
    shortcuts->registerShortcut();
    EXPECT_TRUE(keys.held.isEmpty());
    EXPECT_TRUE(shortcuts->lastShortcut().isEmpty());

    state->setRecordingShortcut(false);
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.held.size(), 2);
    EXPECT_EQ(log().count(QStringLiteral("shortcut registered: control option space")), 2);
}

TEST_F(Keys, UnusableShortcutFallsBackToTheDefaultAndSaysWhy)
{
    setShortcut(QStringLiteral("command shift n"));
    shortcuts->registerShortcut();
    EXPECT_EQ(state->prefs().shortcut, QStringLiteral("control option space"));
    EXPECT_EQ(state->shortcutProblem(), ShortcutKeys::kUnusableProblem);
    EXPECT_EQ(keys.held.value(HotKey::kNoteKeyID), (FakeHotKeys::Grab{49, kCtrlOpt}));
    // Saved, so the next run starts from the default.
    AppState reread(t.rt());
    EXPECT_EQ(reread.prefs().shortcut, QStringLiteral("control option space"));
}

TEST_F(Keys, TakenShortcutKeepsTheOneBefore)
{
    shortcuts->registerShortcut();
    keys.taken.append({40, HotKey::kControl});
    setShortcut(QStringLiteral("control k"));
    shortcuts->registerShortcut();

    EXPECT_FALSE(keys.held.contains(HotKey::kNoteKeyID));
    EXPECT_EQ(shortcuts->hotKey(), nullptr);
    EXPECT_EQ(state->shortcutProblem(), ShortcutKeys::kTakenProblem);
    EXPECT_EQ(state->prefs().shortcut, QStringLiteral("control option space"));
    EXPECT_TRUE(log().contains(QStringLiteral("shortcut refused by the desktop: control k, back to control option space")));

    // The changed preference brings the working one back on the next call.
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.held.value(HotKey::kNoteKeyID), (FakeHotKeys::Grab{49, kCtrlOpt}));
}

TEST_F(Keys, DefaultTakenAtLaunchLeavesNoNoteKey)
{
    keys.taken.append({49, kCtrlOpt});
    shortcuts->registerShortcut();
    EXPECT_FALSE(keys.held.contains(HotKey::kNoteKeyID));
    EXPECT_TRUE(keys.held.contains(HotKey::kCardKeyID));
    EXPECT_EQ(state->prefs().shortcut, QStringLiteral("control option space"));
    EXPECT_TRUE(log().contains(
        QStringLiteral("shortcut refused by the desktop: control option space, back to control option space")));
    // Not retried until the preference changes.
    const int calls = keys.grabCalls;
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.grabCalls, calls);
}

TEST_F(Keys, RefusedCardKeyIsNotRetriedUntilARecording)
{
    keys.taken.append({36, kCtrlOpt});
    shortcuts->registerShortcut();
    ASSERT_NE(shortcuts->cardHotKey(), nullptr);
    EXPECT_FALSE(shortcuts->cardHotKey()->isRegistered());
    keys.taken.clear();
    shortcuts->registerShortcut();
    EXPECT_FALSE(keys.held.contains(HotKey::kCardKeyID));
    state->setRecordingShortcut(true);
    shortcuts->registerShortcut();
    state->setRecordingShortcut(false);
    shortcuts->registerShortcut();
    EXPECT_TRUE(keys.held.contains(HotKey::kCardKeyID));
}

TEST_F(Keys, DestroyingGivesTheKeysBack)
{
    shortcuts->registerShortcut();
    shortcuts.reset();
    EXPECT_TRUE(keys.held.isEmpty());
}

TEST(KeysInATestCopy, NoGlobalKeys)
{
    test::TestRuntime t;
    AppState state(t.rt());
    FakeHotKeys keys;
    ShortcutKeys shortcuts(t.rt(), state, keys, [] {}, [] {});
    shortcuts.registerShortcut();
    EXPECT_EQ(keys.grabCalls, 0);
}

TEST_F(Keys, SessionWithoutGlobalKeysSaysSoOnceAndRefusesNothing)
{
    keys.session = false;
    shortcuts->registerShortcut();
    shortcuts->registerShortcut();
    EXPECT_EQ(keys.grabCalls, 0);
    EXPECT_FALSE(state->shortcutProblem());
    EXPECT_EQ(log().count(QStringLiteral("global keys: this session offers none")), 1);
}

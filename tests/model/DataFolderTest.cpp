/*
 * Checks how Runtime picks its data folder and settings store from environment variables. Setting
 * TOLM_DATA_DIR or running for previews makes it a test copy, which gets a folder and, where
 * possible, a settings suite apart from the normal ones. Fake environments stand in for the real
 * variables, and a temporary folder holds the settings.
 */
#include "model/Runtime.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The optionals keep a variable that is not set apart from one set to empty text, which Runtime
// treats differently.
struct Folder {
    std::optional<QString> dataDir;
    std::optional<QString> previews;
    std::optional<QString> unlock;
    QString expectedFolder;
    bool testCopy;
    bool unlockHome;
};

} // namespace

TEST(DataFolder, OverrideAndDefaults)
{
    // The override wins over the preview folder, and even an empty one counts as set. Previews and
    // unlocking react to exactly "1", so "true" and "yes" do nothing. Unlocking also needs a test
    // copy: with "1" but the normal folder it stays off.
    const Folder cases[] = {
        {QStringLiteral("/tmp/x"), {}, {}, QStringLiteral("/tmp/x"), true, false},
        {QStringLiteral(""), {}, {}, QStringLiteral(""), true, false},
        {{}, QStringLiteral("1"), {}, QStringLiteral("/tmp/TolmPreview"), true, false},
        {{}, QStringLiteral("true"), {}, QStringLiteral("/home/test/.local/share/Halvorn"), false, false},
        {QStringLiteral("/tmp/x"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("/tmp/x"), true, true},
        {{}, {}, QStringLiteral("1"), QStringLiteral("/home/test/.local/share/Halvorn"), false, false},
        {QStringLiteral("/tmp/y"), {}, QStringLiteral("yes"), QStringLiteral("/tmp/y"), true, false},
    };
    QTemporaryDir settings;
    FakeClock clock;
    for (const auto& c : cases) {
        FakeEnvironment env;
        if (c.dataDir)
            env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), *c.dataDir);
        if (c.previews)
            env.vars.insert(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS"), *c.previews);
        if (c.unlock)
            env.vars.insert(QStringLiteral("TOLM_UNLOCK_HOME"), *c.unlock);
        Runtime rt(clock, env, settings.path());
        EXPECT_EQ(rt.dataDirectory(), c.expectedFolder) << c.expectedFolder.toStdString();
        EXPECT_EQ(rt.isTestCopy(), c.testCopy) << c.expectedFolder.toStdString();
        EXPECT_EQ(rt.unlockHomeFlag(), c.unlockHome) << c.expectedFolder.toStdString();
    }
}

TEST(DataFolder, OverrideIsReadOnceAndEmptyNamesTheWorkingFolder)
{
    QTemporaryDir settings;
    FakeClock clock;
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), QStringLiteral("/tmp/first"));
    Runtime rt(clock, env, settings.path());
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), QStringLiteral("/tmp/second"));
    // The folder was fixed when the Runtime was built; a later change must not split the data over
    // two folders.
    EXPECT_EQ(rt.dataPath(QStringLiteral("threads.json")), "/tmp/first/threads.json");

    FakeEnvironment empty;
    empty.vars.insert(QStringLiteral("TOLM_DATA_DIR"), QString());
    Runtime rt2(clock, empty, settings.path());
    // An empty folder adds no leading slash, so the path is relative and not at the root of the
    // disk.
    EXPECT_EQ(rt2.dataPath(QStringLiteral("threads.json")), "threads.json");
}

TEST(DataFolder, TestCopyHasItsOwnSettingsSuite)
{
    QTemporaryDir settings;
    FakeClock clock;
    FakeEnvironment plain;
    FakeEnvironment copy;
    copy.vars.insert(QStringLiteral("TOLM_DATA_DIR"), settings.path() + QStringLiteral("/data"));
    {
        // In a block of its own, so this Runtime is gone before the next one opens the same
        // settings folder.
        Runtime rt(clock, plain, settings.path());
        // Addresses are compared because a normal run must use one and the same store under both
        // names.
        EXPECT_EQ(&rt.sharedDefaults(), &rt.standardDefaults());
        rt.sharedDefaults().setValue(QStringLiteral("tolm.pausedUntil"), 1);
    }
    Runtime rt(clock, copy, settings.path());
    EXPECT_NE(&rt.sharedDefaults(), &rt.standardDefaults());
    EXPECT_FALSE(rt.sharedDefaults().contains(QStringLiteral("tolm.pausedUntil")));
    // The standard store is common to both kinds of run, so the value set above shows up here but
    // not in the test copy's suite.
    EXPECT_TRUE(rt.standardDefaults().contains(QStringLiteral("tolm.pausedUntil")));
}

TEST(DataFolder, UnopenableSuiteFallsBackToStandardButStaysATestCopy)
{
    QTemporaryDir settings;
    // A folder where the suite's file would be: it cannot be opened.
    QDir(settings.path()).mkpath(QStringLiteral("com.quendelworks.halvorn.testcopy.conf"));
    FakeClock clock;
    FakeEnvironment copy;
    copy.vars.insert(QStringLiteral("TOLM_DATA_DIR"), settings.path() + QStringLiteral("/data"));
    Runtime rt(clock, copy, settings.path());
    // Being a test copy follows from the environment, so losing the suite must not make it pass
    // for the normal program.
    EXPECT_TRUE(rt.isTestCopy());
    EXPECT_EQ(&rt.sharedDefaults(), &rt.standardDefaults());
}

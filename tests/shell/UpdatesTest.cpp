#include "shell/Updates.h"

#include "support/TestRuntime.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct ScriptedUpdater final : Updater {
    bool checkable = true;
    std::optional<QDateTime> last;
    int background = 0;
    int byUser = 0;
    bool canCheck() const override { return checkable; }
    std::optional<QDateTime> lastCheck() const override { return last; }
    void checkInBackground() override { ++background; }
    void checkByUser() override { ++byUser; }
};

struct UpdatesRig {
    test::TestRuntime t;
    ScriptedUpdater* updater = nullptr;
    int made = 0;

    std::unique_ptr<Updates> make(const QString& feed, bool testCopy = false)
    {
        if (!testCopy) {
            t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
            t.restart();
        }
        return std::make_unique<Updates>(t.rt(), feed, [this] {
            ++made;
            auto u = std::make_unique<ScriptedUpdater>();
            updater = u.get();
            return u;
        });
    }
    QString log()
    {
        t.flush();
        return QString::fromUtf8(test::readFile(t.rt().dataPath(QStringLiteral("debug.log"))));
    }
};

} // namespace

TEST(Updates, OnlyAnHttpsFeedOutsideATestCopyStartsTheUpdater)
{
    struct Case {
        const char* feed;
        bool testCopy;
        bool starts;
    };
    const Case cases[] = {
        {"", false, false},
        {"http://updates.example.org/feed.xml", false, false},
        {"https://", false, false},
        {"https://updates.example.org/feed.xml", true, false},
        {"https://updates.example.org/feed.xml", false, true},
    };
    for (const Case& c : cases) {
        UpdatesRig rig;
        auto updates = rig.make(QString::fromLatin1(c.feed), c.testCopy);
        EXPECT_EQ(updates->canUpdate(), c.starts) << c.feed << c.testCopy;
        updates->startUpdater();
        updates->startUpdater();
        EXPECT_EQ(rig.made, c.starts ? 1 : 0) << c.feed << c.testCopy;
        // Without an updater nothing checks and the pill does nothing.
        updates->checkUpdatesIfDue();
        updates->pillTapped();
        EXPECT_EQ(updates->pill(), Updates::Pill::none);
    }
}

TEST(Updates, AQuietCheckAtMostEveryTenMinutesWhenTheUpdaterCanCheck)
{
    UpdatesRig rig;
    auto updates = rig.make(QStringLiteral("https://updates.example.org/feed.xml"));
    updates->startUpdater();
    ASSERT_NE(rig.updater, nullptr);
    const QDateTime now = rig.t.rt().now();
    struct Case {
        std::optional<qint64> secondsAgo;
        bool checkable;
        int checks;
    };
    const Case cases[] = {{std::nullopt, true, 1}, {599, true, 0}, {600, true, 1}, {3600, false, 0}};
    for (const Case& c : cases) {
        rig.updater->background = 0;
        rig.updater->checkable = c.checkable;
        rig.updater->last = c.secondsAgo ? std::optional(now.addSecs(-*c.secondsAgo)) : std::nullopt;
        updates->checkUpdatesIfDue();
        EXPECT_EQ(rig.updater->background, c.checks) << c.secondsAgo.value_or(-1);
    }
}

TEST(Updates, ThePillFollowsTheReports)
{
    UpdatesRig rig;
    auto updates = rig.make(QStringLiteral("https://updates.example.org/feed.xml"));
    updates->startUpdater();
    QSignalSpy changed(updates.get(), &Updates::pillChanged);

    updates->willShowUpdate(true, QStringLiteral("1.2")); // the updater shows it itself
    EXPECT_EQ(updates->pill(), Updates::Pill::none);
    updates->willShowUpdate(false, QStringLiteral("1.2"));
    EXPECT_EQ(updates->pillName(), QStringLiteral("available"));
    EXPECT_EQ(updates->pillVersion(), QStringLiteral("1.2"));
    updates->pillTapped();
    EXPECT_EQ(rig.updater->byUser, 1);
    updates->updateAttended();
    EXPECT_EQ(updates->pill(), Updates::Pill::none);

    int installs = 0;
    updates->updateReady(QStringLiteral("1.3"), [&] { ++installs; });
    EXPECT_TRUE(rig.log().contains(QStringLiteral("update: 1.3 ready")));
    // A ready update is not replaced by a later offer, nor dropped by attention.
    updates->willShowUpdate(false, QStringLiteral("1.4"));
    updates->updateAttended();
    EXPECT_EQ(updates->pill(), Updates::Pill::ready);
    EXPECT_EQ(updates->pillVersion(), QStringLiteral("1.3"));
    updates->pillTapped();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(rig.log().contains(QStringLiteral("update: restart from the pill")));
    EXPECT_EQ(changed.count(), 3);
}

TEST(Updates, AReadyPillWithoutAnInstallOnlyWritesItsLine)
{
    UpdatesRig rig;
    auto updates = rig.make(QString(), true);
    updates->setPill(Updates::Pill::ready, QStringLiteral("0.1.1"));
    updates->pillTapped();
    EXPECT_TRUE(rig.log().contains(QStringLiteral("update: restart from the pill")));
    EXPECT_EQ(updates->pill(), Updates::Pill::ready);
}

// "Check for updates" asks the updater for a check in its own window; before the
// updater is started there is nothing to ask.
TEST(Updates, CheckNowIsAUserCheckOnlyWithAnUpdater)
{
    UpdatesRig rig;
    auto updates = rig.make(QStringLiteral("https://updates.example.org/feed.xml"));
    updates->checkNow();
    EXPECT_EQ(rig.updater, nullptr);
    updates->startUpdater();
    updates->checkNow();
    EXPECT_EQ(rig.updater->byUser, 1);
    EXPECT_EQ(rig.updater->background, 0);
}

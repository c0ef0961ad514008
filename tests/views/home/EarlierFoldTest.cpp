// The resting threads under their fold in the Home tab's "Earlier" section, driven
// through the section's real QML on an animation clock the test steps: the rows open
// with the fold's standard spring and close with its quick one, and are gone at once
// under reduced motion.
#include "HomeGuiFixture.h"
#include "model/ThreadStore.h"
#include "support/StepDriver.h"
#include "support/TestRuntime.h"
#include "views/home/EarlierSection.h"
#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/RestingFold.h"

#include <cmath>

using namespace vesk;
using namespace vesk::test;

namespace {

struct EarlierFold : HomeGuiFixture {
    TestRuntime t;
    ThreadStore store{t.rt()};
    OpenThreadID openTabs;
    StepDriver motion;
    bool showResting = false;
    std::unique_ptr<EarlierSection> section;
    QQuickItem* block = nullptr;

    EarlierFold()
    {
        motion.install();
        section = std::make_unique<EarlierSection>(store, openTabs, t.clock, [this] { return showResting; },
            [this](bool v) { showResting = v; });
        QList<WorkThread> threads;
        for (const char* id : {"a", "b", "c"}) {
            WorkThread w;
            w.id = QString::fromLatin1(id);
            w.title = QStringLiteral("Thread ") + w.id;
            threads.append(w);
        }
        section->update(threads, {QStringLiteral("b"), QStringLiteral("c")},
            HomeRows(HomeRows::Context{threads, {}, {}, std::nullopt, std::nullopt, t.clock.now(), {}}));
        EXPECT_TRUE(make("EarlierSection { width: 600; model: m; property var m }",
            {{QStringLiteral("m"), QVariant::fromValue<QObject*>(section.get())}}));
        block = root ? root->findChild<QQuickItem*>(QStringLiteral("earlierRestingBlock")) : nullptr;
    }
    ~EarlierFold() override
    {
        root.reset();
        motion.uninstall();
    }
    void frames(int ms)
    {
        QCoreApplication::processEvents(); // a motion starts on the next turn
        for (int i = 0; i < ms; i += 16) {
            motion.step(16);
            QCoreApplication::processEvents();
        }
    }
    void reduceMotion(bool on)
    {
        settings.lessMotion = on;
        settings.announceChange();
    }
};

} // namespace

TEST_F(EarlierFold, TheRestingRowsMoveWithTheirFold)
{
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->isVisible());
    EXPECT_EQ(block->height(), 0);

    // Opening: the rows are listed at once and grow in under the fold.
    section->fold()->toggle(false);
    EXPECT_EQ(section->restingRows()->count(), 2);
    frames(48);
    const double full = block->childItems().last()->implicitHeight();
    ASSERT_GT(full, 0);
    EXPECT_GT(block->height(), 0);
    EXPECT_LT(block->height(), full) << "open at once";
    frames(Design::smoothSpring().durationMs() + 32);
    EXPECT_DOUBLE_EQ(block->height(), std::ceil(full));
    EXPECT_DOUBLE_EQ(block->opacity(), 1.0);

    // Closing: the rows stay while they fold away, then the list empties.
    section->fold()->toggle(false);
    EXPECT_EQ(section->restingRows()->count(), 2) << "gone at once";
    frames(48);
    EXPECT_GT(block->height(), 0);
    EXPECT_LT(block->height(), full);
    frames(Design::quickSpring().durationMs() + 32);
    EXPECT_FALSE(block->isVisible());
    EXPECT_EQ(section->restingRows()->count(), 0);

    // Under reduced motion the fold opens and closes at once.
    reduceMotion(true);
    section->fold()->toggle(true);
    EXPECT_DOUBLE_EQ(block->opacity(), 1.0);
    section->fold()->toggle(true);
    EXPECT_FALSE(block->isVisible());
    EXPECT_EQ(section->restingRows()->count(), 0);
    reduceMotion(false);
}

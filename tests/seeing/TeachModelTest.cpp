#include "seeing/TeachFixture.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// A model over the chat window without the teacher around it.
struct ModelFixture : TeachFixture {
    std::optional<std::optional<NameReader>> finished;
    std::unique_ptr<TeachModel> model;

    explicit ModelFixture(double scale = 1.0)
    {
        model = std::make_unique<TeachModel>(TeachModel::Services{tree, accessibility, t.clock}, kPid,
                                             QStringLiteral("Chat"), QRectF(100, 50, 800, 600), scale);
        model->finish = [this](std::optional<NameReader> r) { finished = std::move(r); };
    }
    ~ModelFixture()
    {
        model.reset();
        settle();
    }
};

} // namespace

TEST(TeachModel, HoverOutlinesTheElementUnderThePointerRelativeToTheWindow)
{
    const struct {
        const char* what;
        double scale;
        QPointF at;
        std::optional<QRectF> outline;
        bool readable;
    } cases[] = {
        {"a name", 1.0, {310, 15}, QRectF(300, 10, 200, 20), true},
        {"no name", 1.0, {400, 300}, QRectF(0, 250, 800, 200), false},
        // Two device pixels make one point of the overlay.
        {"scaled", 2.0, {155, 5}, QRectF(150, 5, 100, 10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f(c.scale);
        f.model->hover(c.at);
        f.settle();
        EXPECT_EQ(f.model->outline(), c.outline);
        EXPECT_EQ(f.model->readable(), c.readable);
    }
}

TEST(TeachModel, APointWithoutAnElementRemovesTheOutlineAndKeepsReadable)
{
    ModelFixture f;
    f.model->hover({310, 15});
    f.settle();
    ASSERT_TRUE(f.model->readable());
    f.model->hover({-50, -40}); // left of and above the window: nothing there
    f.settle();
    EXPECT_FALSE(f.model->outline());
    EXPECT_TRUE(f.model->readable());
}

TEST(TeachModel, OneCallAtATimeAndTheLatestPointWins)
{
    ModelFixture f;
    f.model->hover({400, 300}); // under way at once
    f.model->hover({10, 560});  // overtaken before it is asked
    f.model->hover({310, 15});
    EXPECT_TRUE(f.model->busy());
    f.settle();
    EXPECT_EQ(f.tree.hitTests, 2);
    EXPECT_EQ(f.model->outline(), QRectF(300, 10, 200, 20));
    EXPECT_FALSE(f.model->busy());
}

TEST(TeachModel, AClickBuildsAReaderOrSaysItCannot)
{
    {
        ModelFixture f;
        f.model->pick({310, 15});
        f.settle();
        EXPECT_EQ(f.model->stage(), TeachModel::Stage::found);
        EXPECT_EQ(f.model->foundName(), "Anna Schmidt");
        ASSERT_TRUE(f.model->reader());
        EXPECT_EQ(f.model->reader()->app, "Chat");
        EXPECT_EQ(f.model->reader()->shownAt, f.t.clock.now());
        EXPECT_EQ(f.model->reader()->example, "Anna Schmidt");
    }
    {
        ModelFixture f;
        f.model->pick({400, 300});
        f.settle();
        EXPECT_EQ(f.model->stage(), TeachModel::Stage::cannot);
        EXPECT_FALSE(f.model->reader());
    }
}

TEST(TeachModel, OnlyPointingTakesPointerAndClicks)
{
    ModelFixture f;
    f.model->pick({310, 15});
    f.settle();
    ASSERT_EQ(f.model->stage(), TeachModel::Stage::found);
    const int asked = f.tree.hitTests;
    f.model->hover({400, 300});
    f.model->pick({400, 300});
    f.settle();
    EXPECT_EQ(f.tree.hitTests, asked);
    EXPECT_EQ(f.model->stage(), TeachModel::Stage::found);
    EXPECT_EQ(f.model->foundName(), "Anna Schmidt");
}

TEST(TeachModel, RetryDropsReaderAndOutlineAndKeepsReadable)
{
    ModelFixture f;
    f.model->hover({310, 15});
    f.settle();
    f.model->pick({310, 15});
    f.settle();
    ASSERT_EQ(f.model->stage(), TeachModel::Stage::found);
    f.model->retry();
    EXPECT_EQ(f.model->stage(), TeachModel::Stage::pointing);
    EXPECT_FALSE(f.model->reader());
    EXPECT_FALSE(f.model->outline());
    EXPECT_TRUE(f.model->readable());
}

TEST(TeachModel, AnAnswerForAnEarlierStageIsDropped)
{
    ModelFixture f;
    f.model->pick({400, 300});
    f.settle();
    ASSERT_EQ(f.model->stage(), TeachModel::Stage::cannot);
    f.model->retry();
    f.model->hover({310, 15}); // under way when the stage changes again
    f.model->retry();
    f.settle();
    EXPECT_FALSE(f.model->outline());
    EXPECT_FALSE(f.model->readable());

    // A click whose answer comes after Cancel changes nothing.
    f.model->pick({310, 15});
    f.model->cancel();
    f.settle();
    EXPECT_EQ(f.model->stage(), TeachModel::Stage::pointing);
    ASSERT_TRUE(f.finished);
    EXPECT_FALSE(*f.finished);
}

TEST(TeachModel, UseThisFinishesWithTheReaderOnce)
{
    ModelFixture f;
    f.model->pick({310, 15});
    f.settle();
    f.model->useThis();
    ASSERT_TRUE(f.finished && *f.finished);
    EXPECT_EQ((*f.finished)->example, "Anna Schmidt");
    f.finished.reset();
    f.model->cancel();
    EXPECT_FALSE(f.finished);
}

TEST(TeachModel, TheCardSaysWhichAppItIsAbout)
{
    ModelFixture f;
    EXPECT_EQ(f.model->foundNote(), "Only this one title, and only while Chat is in front. Never the messages. You "
                                    "can switch it off in What Vesk remembers.");
}

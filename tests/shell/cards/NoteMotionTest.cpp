// The quick note's thread picker in the card panel the program uses, on an animation
// clock the test steps: the target line opens and shuts the picker with the card's
// spring while its chevron turns, "Another thread" unfolds the rest with the same
// spring, and a choice shuts it at once; under reduced motion nothing moves.
#include "CardDrive.h"

#include "sorting/BrainFixture.h"
#include "views/cards/NoteModel.h"
#include "views/cards/ThreadChoice.h"

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

struct NoteMotion : ::testing::Test, CardDrive {
    BrainFixture f;
    std::unique_ptr<NoteModel> model;

    NoteMotion()
    {
        f.start();
        QList<WorkThread> threads;
        for (int i = 0; i < 9; ++i) {
            WorkThread t = makeThreadRecord(QStringLiteral("t%1").arg(i), QStringLiteral("Thread %1").arg(i));
            t.lastTouched = f.t.clock.now().addSecs(-600 * (i + 1));
            threads.append(t);
        }
        f.store->setThreads(threads);
        model = std::make_unique<NoteModel>(*f.brain, *f.store, f.t.rt(), QStringLiteral("Ctrl+Alt+Space"));
        CardPanel::Showing s;
        s.view = QUrl(QStringLiteral("qrc:/vesk/cards/qml/NoteView.qml"));
        s.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())}};
        s.tag = QStringLiteral("note");
        s.anchor = {CardPanel::Anchor::Kind::topRight, {}};
        s.width = 480;
        s.followsContent = true;
        show(s, f.t.rt());
    }
    ~NoteMotion() override
    {
        drop();
        model.reset();
        unsavedNoteText().clear();
    }
    QQuickItem* fold() const { return card->findChild<QQuickItem*>(QStringLiteral("pickerFold")); }
    void steps(int ms)
    {
        for (int i = 0; i < ms; i += 16) {
            motion.step(16);
            frame();
        }
    }
    void reduceMotion(bool on)
    {
        settings.lessMotion = on;
        settings.announceChange();
    }
};

} // namespace

TEST_F(NoteMotion, ThePickerAndItsChevronMoveWithTheCardsSpring)
{
    QQuickItem* picker = fold();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->height(), 0);

    // The target line opens it: it grows in, and has its full height within the spring.
    model->togglePicker();
    frame();
    steps(48);
    const double early = picker->height();
    EXPECT_GT(early, 0);
    steps(Design::quickSpring().durationMs() + 32);
    const double full = picker->property("contentItem").value<QQuickItem*>()->height();
    EXPECT_LT(early, full) << "open at once";
    EXPECT_DOUBLE_EQ(picker->height(), full);

    // "Another thread" unfolds the rest with the same spring.
    QQuickItem* more = find(QStringLiteral("choice:tolm.more"));
    ASSERT_TRUE(more);
    QQuickItem* choice = find(QStringLiteral("threadChoice"));
    ASSERT_TRUE(choice);
    const double folded = choice->height();
    click(more);
    steps(32);
    // The list's own height, where the unfolding goes.
    const auto listHeight = [&] { return choice->childItems().value(0)->implicitHeight(); };
    EXPECT_GT(choice->height(), folded);
    EXPECT_LT(choice->height(), listHeight()) << "unfolded at once";
    steps(Design::quickSpring().durationMs());
    EXPECT_DOUBLE_EQ(choice->height(), listHeight());

    // The target line shuts it with the spring; a choice shuts it at once.
    model->togglePicker();
    frame();
    steps(48);
    EXPECT_GT(picker->height(), 0) << "shut at once";
    finishMotion();
    EXPECT_EQ(picker->height(), 0);
    model->togglePicker();
    finishMotion();
    ASSERT_TRUE(model->choice());
    click(find(QStringLiteral("choice:t1")));
    EXPECT_EQ(model->chosen(), QStringLiteral("t1"));
    EXPECT_EQ(picker->height(), 0);

    // Under reduced motion the picker opens at once.
    reduceMotion(true);
    model->togglePicker();
    frame();
    EXPECT_GT(picker->height(), 0);
    reduceMotion(false);
}

TEST_F(NoteMotion, AChipWithALongTitleIsCutShortInsideTheList)
{
    QList<WorkThread> threads = f.store->threads();
    threads[0].title = QStringLiteral("The quarterly budget review with the regional teams and every figure they sent");
    f.store->setThreads(threads);
    model->togglePicker();
    finishMotion();
    QQuickItem* list = find(QStringLiteral("threadChoice"));
    QQuickItem* chip = find(QStringLiteral("choice:t0"));
    ASSERT_TRUE(list && chip);
    EXPECT_LE(chip->mapToItem(list, QPointF(chip->width(), 0)).x(), list->width());
    EXPECT_TRUE(chip->property("text").toString().endsWith(QChar(0x2026))) << chip->property("text").toString().toStdString();
    // Short titles stay whole, and the cut chip still picks its thread.
    EXPECT_EQ(find(QStringLiteral("choice:t1"))->property("text").toString(), QStringLiteral("Thread 1"));
    click(chip);
    EXPECT_EQ(model->chosen(), QStringLiteral("t0"));
}

// The resume card's motions through its QML in the program's card panel: the tab choice
// that the status block's button opens and closes, and the large heading's tab list.
#include "CardDrive.h"

#include "model/AppState.h"
#include "sorting/BrainFixture.h"
#include "views/cards/ResumeActions.h"
#include "views/cards/ResumeModel.h"

#include <QAccessible>
#include <QTest>

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kBrowser = QStringLiteral("org.example.browser");

// The user in thread a's page, after a few of its pages and one of b's.
struct ResumeMotion : ::testing::Test, CardDrive {
    BrainFixture f;
    std::unique_ptr<AppState> state;
    ResumeActions actions;
    std::unique_ptr<ResumeModel> model;

    ResumeMotion()
    {
        QList<WorkThread> threads;
        for (const char* id : {"a", "b"}) {
            WorkThread t = makeThreadRecord(QString::fromLatin1(id), QString::fromLatin1(id).toUpper());
            WorkThread::Location place;
            place.app = QStringLiteral("Browser");
            place.bundleID = kBrowser;
            place.title = QString::fromLatin1(id) + QStringLiteral(": Start");
            t.lastLocation = place;
            threads.append(t);
        }
        f.addThreads(threads);
        // Every window goes to the thread its title starts with ("a: …").
        f.sorter.answer = [](const Sighting& s) {
            const QString title = s.title.value_or(QString());
            return threadMatch(title.left(title.indexOf(QLatin1Char(':'))), Match::Label::seen, 0.9, "words");
        };
        f.start();
        for (const char* title : {"a: Budget", "b: Hiring", "a: Figures", "a: Summary"})
            f.visit(f.at(QStringLiteral("Browser"), kBrowser, QString::fromLatin1(title)), 30);
        f.stay(f.at(QStringLiteral("Browser"), kBrowser, QStringLiteral("a: Budget")), 60);
        f.settle();
        state = std::make_unique<AppState>(f.t.rt());
        state->editPrefs([](Preferences& p) { p.setupDone = true; });
        model = std::make_unique<ResumeModel>(
            ResumeModel::Stores{f.t.rt(), *f.brain, *f.store, *state, *f.layer, nullptr}, &actions);
        // No account here: the card as a build without the backend shows it, whatever this build names.
        model->setBackendConfigured(false);
    }
    ~ResumeMotion() override
    {
        drop();
        model.reset();
    }

    void show()
    {
        CardPanel::Showing s;
        s.view = QUrl(QStringLiteral("qrc:/vesk/cards/qml/ResumeView.qml"));
        s.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())},
            {QStringLiteral("actions"), QVariant::fromValue<QObject*>(&actions)}};
        s.tag = QStringLiteral("resume");
        s.anchor = {CardPanel::Anchor::Kind::topRight, {}};
        s.width = 560;
        s.followsContent = true; // as the program shows it
        CardDrive::show(s, f.t.rt());
    }
    QQuickItem* tabChoice() const { return card->findChild<QQuickItem*>(QStringLiteral("tabChoice")); }
    double openness() const { return tabChoice()->property("openness").toDouble(); }
    // The opacity of the heading's tab list, or -1 while it is not there.
    double heroListOpacity() const
    {
        QQuickItem* hero = find(QStringLiteral("hero"));
        QQuickItem* loader = hero ? find(QStringLiteral("trailLoader"), 0, hero) : nullptr;
        QQuickItem* list = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
        return list ? list->opacity() : -1;
    }
};

} // namespace

TEST_F(ResumeMotion, TheStatusButtonOpensAndClosesTheTabChoiceWithASpringAndAChoiceClosesItAtOnce)
{
    show();
    QQuickItem* wrong = find(QStringLiteral("statusChoice"));
    ASSERT_TRUE(wrong);
    ASSERT_EQ(wrong->property("text").toString(), QStringLiteral("Wrong thread?"));
    recordFrames();
    click(wrong);
    ASSERT_TRUE(model->tabChoice());
    EXPECT_LT(openness(), 1); // on its way
    finishMotion();
    EXPECT_EQ(openness(), 1);
    // Closed by the same button, it still shows its choices while it goes.
    click(find(QStringLiteral("statusChoice")));
    EXPECT_FALSE(model->tabChoice());
    motion.step(48);
    frame();
    EXPECT_GT(openness(), 0);
    EXPECT_TRUE(textIn(tabChoice(), QStringLiteral("B")));
    finishMotion();
    EXPECT_FALSE(tabChoice()->isVisible());
    for (const Frame& fr : frames) {
        EXPECT_EQ(fr.atStart, fr.window);
        EXPECT_EQ(fr.window, fr.content);
    }

    // A choice closes it at once.
    click(find(QStringLiteral("statusChoice")));
    finishMotion();
    QQuickItem* b = find(QStringLiteral("choice:b"));
    ASSERT_TRUE(b);
    click(b);
    EXPECT_EQ(openness(), 0);
    EXPECT_EQ(state->today().currentThread, QStringLiteral("b"));
}

TEST_F(ResumeMotion, TheHeadingsTabListFadesInTheCardToo)
{
    show();
    QQuickItem* hero = find(QStringLiteral("hero"));
    ASSERT_TRUE(hero);
    click(find(QStringLiteral("tabsButton"), 0, hero));
    EXPECT_GE(heroListOpacity(), 0);
    EXPECT_LT(heroListOpacity(), 1);
    finishMotion();
    EXPECT_EQ(heroListOpacity(), 1);
}

TEST_F(ResumeMotion, ReduceMotionOpensBothAtOnce)
{
    settings.lessMotion = true;
    show();
    click(find(QStringLiteral("statusChoice")));
    EXPECT_EQ(openness(), 1);
    click(find(QStringLiteral("tabsButton"), 0, find(QStringLiteral("hero"))));
    EXPECT_EQ(heroListOpacity(), 1);
}

// The keyboard alone reaches the tab choice: Tab comes to "Wrong thread?", Return opens
// the choice, and Tab goes on to the heading's tab switch, which Space unfolds. An "Also
// open" row offers "Pick up" to assistive tools by that name.
TEST_F(ResumeMotion, TheKeyboardOpensTheTabChoiceAndTheHeadingsTabsAndTheRowsNameTheirPickUp)
{
    show();
    QQuickItem* wrong = find(QStringLiteral("statusChoice"));
    QQuickItem* hero = find(QStringLiteral("hero"));
    ASSERT_TRUE(wrong && hero);
    QQuickItem* tabs = find(QStringLiteral("tabsButton"), 0, hero);
    ASSERT_TRUE(tabs);
    const auto tabTo = [&](QQuickItem* target) {
        for (int presses = 0; presses < 40 && focused() != target; ++presses) {
            QTest::keyClick(window(), Qt::Key_Tab);
            frame();
        }
        return focused() == target;
    };
    ASSERT_TRUE(tabTo(wrong)) << "Tab never reaches the status line's button";
    QTest::keyClick(window(), Qt::Key_Return);
    frame();
    EXPECT_TRUE(model->tabChoice());
    finishMotion();
    EXPECT_EQ(openness(), 1);
    ASSERT_TRUE(tabTo(tabs)) << "Tab never reaches the heading's tab switch";
    QTest::keyClick(window(), Qt::Key_Space);
    finishMotion();
    EXPECT_EQ(heroListOpacity(), 1);

    QQuickItem* row = find(QStringLiteral("otherRowBody"));
    ASSERT_TRUE(row);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(a && a->actionInterface());
    EXPECT_TRUE(a->actionInterface()->actionNames().contains(QStringLiteral("Pick up")));

    // Return on a thread of the choice puts the window in it and closes the choice at
    // once; the keyboard stays on a control the user sees and a screen reader names,
    // and the card still answers its keys.
    QQuickItem* b = find(QStringLiteral("choice:b"));
    ASSERT_TRUE(tabTo(b)) << "Tab never reaches the choice's thread";
    QTest::keyClick(window(), Qt::Key_Return);
    frame();
    EXPECT_EQ(state->today().currentThread, QStringLiteral("b"));
    const auto onAControl = [&] {
        QQuickItem* now = focused();
        return now && now->isVisible() && now->activeFocusOnTab();
    };
    EXPECT_TRUE(QTest::qWaitFor(onAControl, 5000))
        << "the keyboard is on " << (focused() ? focused()->metaObject()->className() : "nothing");
    ASSERT_TRUE(tabTo(find(QStringLiteral("statusChoice"))));
    QTest::keyClick(window(), Qt::Key_Return);
    frame();
    EXPECT_TRUE(model->tabChoice());
}

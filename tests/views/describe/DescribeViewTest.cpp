#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "design/KeyboardKeeper.h"
#include "support/KeyboardPlace.h"
#include "views/QmlViewFixture.h"
#include "views/setup/DescribeView.h"

#include <QQmlProperty>

using namespace vesk;
using namespace vesk::test;

namespace {

// The describe panel in a window, without an AI client: every request fails at once.
struct DescribePanel : QmlViewFixture {
    TestRuntime t;
    ThreadStore store{t.rt()};
    int done = 0;
    std::unique_ptr<DescribeView> model;

    // The view goes before its model.
    ~DescribePanel() override { root.reset(); }

    QQuickItem* show(bool compact)
    {
        model = std::make_unique<DescribeView>(DescribeView::Links{&store, nullptr, compact, [this] { ++done; }});
        QQuickItem* view = make("import \"qrc:/vesk/views/setup\"\nDescribeView { width: 520 }", model.get());
        if (view)
            window.requestActivate();
        return view;
    }
    bool shown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QQuickItem* edit() const { return find(QStringLiteral("describeEdit")); }
    void typeText(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }
    void ctrlReturn() { QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier); }
};

} // namespace

TEST_F(DescribePanel, TypingTabAndCtrlReturn)
{
    ASSERT_TRUE(show(false));
    EXPECT_TRUE(shown(QStringLiteral("describeTitle")));
    EXPECT_FALSE(shown(QStringLiteral("describeHint")));
    EXPECT_EQ(find(QStringLiteral("describeBox"))->height(), 84);
    // The box takes the keyboard when the panel comes on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit()->hasActiveFocus(); }));
    EXPECT_TRUE(model->focused());

    // Eleven visible characters: Ctrl+Return does nothing.
    typeText(QStringLiteral("Pricing pag"));
    EXPECT_EQ(model->text(), QStringLiteral("Pricing pag"));
    EXPECT_FALSE(shown(QStringLiteral("describePlaceholder")));
    ctrlReturn();
    EXPECT_FALSE(model->failed());
    EXPECT_FALSE(find(QStringLiteral("describeStart"))->isEnabled());

    // The twelfth starts the request (which fails here, and says so).
    typeText(QStringLiteral("e"));
    EXPECT_TRUE(find(QStringLiteral("describeStart"))->isEnabled());
    ctrlReturn();
    EXPECT_TRUE(model->failed());
    EXPECT_TRUE(shown(QStringLiteral("describeFailure")));
    EXPECT_EQ(model->text(), QStringLiteral("Pricing page"));

    // Tab leaves the box for the next control and types nothing.
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_FALSE(model->focused());
    EXPECT_FALSE(edit()->hasActiveFocus());
    EXPECT_EQ(model->text(), QStringLiteral("Pricing page"));
    QQuickItem* next = window.activeFocusItem();
    ASSERT_TRUE(next) << "the keyboard went nowhere";
    EXPECT_TRUE(next->activeFocusOnTab() && next->isVisible()) << next->metaObject()->className();
    // Shift+Tab comes back into the box.
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_TRUE(edit()->hasActiveFocus());
    EXPECT_TRUE(model->focused());
}

TEST_F(DescribePanel, TilesTickAndAddCreatesThreads)
{
    ASSERT_TRUE(show(true));
    EXPECT_FALSE(shown(QStringLiteral("describeTitle")));
    EXPECT_FALSE(shown(QStringLiteral("describeHint")));
    EXPECT_EQ(find(QStringLiteral("describeBox"))->height(), 90);
    model->readProposals(QStringLiteral(R"({"threads": [{"title": "Tax return", "words": ["Elster"]},)"
                                        R"( {"title": "Licence pricing", "words": []}]})"));
    ASSERT_TRUE(model->choosing());
    EXPECT_FALSE(shown(QStringLiteral("describeBox")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("describeTiles")); }));
    QQuickItem* tile = find(QStringLiteral("tile"));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->width() > 150; }));
    // Laid out: the tiles stand above the button row.
    QQuickItem* add = find(QStringLiteral("describeAdd"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return add->mapToScene(QPointF(0, 0)).y() >= tile->mapToScene(QPointF(0, tile->height())).y(); }));
    click(tile);
    // Ticking keeps the tiles (they are not made anew).
    EXPECT_EQ(find(QStringLiteral("tile")), tile);
    EXPECT_EQ(model->pickedList(), QStringList{QStringLiteral("Licence pricing")});
    EXPECT_EQ(QQmlProperty::read(add, QStringLiteral("text")).toString(),
              QStringLiteral("Add 1 thread"));
    click(add);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(store.threads().size(), 1);
    EXPECT_EQ(store.threads()[0].id, QStringLiteral("licence-pricing"));
    EXPECT_FALSE(model->choosing());
    EXPECT_TRUE(shown(QStringLiteral("describePlaceholder")));
}

// Once the proposals show, the keyboard leaves the hidden text box for the first tile,
// whether it was in the box (Ctrl+Return) or on the Start button: typed keys no longer
// change the hidden text, Space ticks the tile it is on, and Tab goes on through the
// tiles to the buttons. "Describe again" by key brings the keyboard back into the box.
TEST_F(DescribePanel, TheKeyboardFollowsTheProposalsByKeyboardAlone)
{
    // As the program's windows are watched: a control that goes hands the keyboard on.
    KeyboardKeeper::watch(&window);
    const QString answer = QStringLiteral(R"({"threads": [{"title": "Tax return", "words": ["Elster"]},)"
                                          R"( {"title": "Licence pricing", "words": []}]})");
    struct Case {
        const char* what;
        bool compact;
        bool onStart;
    };
    const Case cases[] = {
        {"setup, from the box", false, false},
        {"setup, from Start", false, true},
        {"Home, from the box", true, false},
        {"Home, from Start", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(show(c.compact));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit()->hasActiveFocus(); }));
        typeText(QStringLiteral("Tax return and pricing"));
        if (c.onStart) {
            QTest::keyClick(&window, Qt::Key_Tab);
            ASSERT_EQ(window.activeFocusItem(), find(QStringLiteral("describeStart")));
        }
        model->readProposals(answer);
        ASSERT_TRUE(model->choosing());
        EXPECT_TRUE(keyboardSettlesOnAShownControl(window));
        EXPECT_EQ(keyboardName(window), QStringLiteral("Tax return")) << "not on the first proposal";
        EXPECT_FALSE(edit()->hasActiveFocus());

        // A letter changes no hidden text; Space unticks the tile the keyboard is on.
        typeText(QStringLiteral("xy"));
        EXPECT_EQ(model->text(), QStringLiteral("Tax return and pricing"));
        QTest::keyClick(&window, Qt::Key_Space);
        EXPECT_EQ(model->pickedList(), QStringList{QStringLiteral("Licence pricing")});
        EXPECT_EQ(keyboardName(window), QStringLiteral("Tax return"));
        const QStringList order{QStringLiteral("Licence pricing"), QStringLiteral("Add 1 thread"),
            QStringLiteral("Describe again")};
        for (const QString& next : order) {
            QTest::keyClick(&window, Qt::Key_Tab);
            EXPECT_TRUE(keyboardSettlesOnAShownControl(window));
            EXPECT_EQ(keyboardName(window), next);
        }
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_FALSE(model->choosing());
        EXPECT_TRUE(keyboardSettlesOnAShownControl(window));
        EXPECT_TRUE(edit()->hasActiveFocus()) << "the box came back without the keyboard";
        typeText(QStringLiteral("s"));
        EXPECT_EQ(model->text(), QStringLiteral("Tax return and pricings"));
        root.reset();
    }
}

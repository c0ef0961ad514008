#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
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
    QTRY_VERIFY(edit()->hasActiveFocus());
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
    QTRY_VERIFY(shown(QStringLiteral("describeTiles")));
    QQuickItem* tile = find(QStringLiteral("tile"));
    ASSERT_TRUE(tile);
    QTRY_VERIFY(tile->width() > 150);
    // Laid out: the tiles stand above the button row.
    QQuickItem* add = find(QStringLiteral("describeAdd"));
    QTRY_VERIFY(add->mapToScene(QPointF(0, 0)).y() >= tile->mapToScene(QPointF(0, tile->height())).y());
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

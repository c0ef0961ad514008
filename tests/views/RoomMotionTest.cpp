// Parts that open inside a list take their room with their motion, on an animation clock
// the test steps: the question block's "Another thread" list grows the block (and the
// card around it) frame by frame, and a Home row's tab list opens and shuts its room as
// it fades, so the rows under it move instead of jumping. Under reduced motion each is
// there at once.
#include "QmlFixture.h"
#include "ViewSupport.h"
#include "model/ThreadStore.h"
#include "support/StepDriver.h"
#include "views/cards/ThreadChoice.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

struct RoomMotion : QmlFixture {
    StepDriver motion;
    // A motion that never ends: the animation clock keeps ticking between the motions,
    // so one that starts later starts from its own start (a clock that stopped would
    // hand the next motion the whole pause at once).
    std::unique_ptr<QObject> ticking;

    RoomMotion()
    {
        motion.install();
        QQmlComponent endless(&engine);
        endless.setData("import QtQuick\nItem { NumberAnimation on x { from: 0; to: 1; duration: 1000;"
                        " loops: Animation.Infinite } }",
            QUrl(QStringLiteral("qrc:/tests/Ticking.qml")));
        ticking.reset(endless.create());
        EXPECT_TRUE(ticking) << endless.errorString().toStdString();
    }
    ~RoomMotion() override
    {
        root.reset();
        ticking.reset();
        motion.uninstall();
    }
    // The clock moves on, and a frame is drawn as the display asks for one (the items
    // are laid out then).
    void frame(int ms = 16)
    {
        motion.step(ms);
        QCoreApplication::processEvents();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &request);
    }
    // Every value `value` takes, one a frame, until it rests (at most 2 s).
    QList<double> course(const std::function<double()>& value)
    {
        QList<double> seen{value()};
        for (int ms = 0; ms < 2000; ms += 16) {
            frame();
            seen.append(value());
        }
        return seen;
    }
    // The course went from `from` to `to` through at least `between` values strictly
    // between them, and never back.
    static void expectMoves(const QList<double>& seen, double from, double to, int between, const char* what)
    {
        ASSERT_FALSE(seen.isEmpty()) << what;
        EXPECT_DOUBLE_EQ(seen.first(), from) << what;
        EXPECT_DOUBLE_EQ(seen.last(), to) << what;
        int inside = 0;
        for (double v : seen)
            if (std::min(from, to) < v - 0.5 && v + 0.5 < std::max(from, to))
                ++inside;
        EXPECT_GE(inside, between) << what;
    }
    void reduceMotion(bool on)
    {
        settings.lessMotion = on;
        settings.announceChange();
    }
};

WorkThread thread(int i)
{
    WorkThread t;
    t.id = QStringLiteral("t%1").arg(i);
    t.title = QStringLiteral("Thread %1").arg(i);
    t.lastTouched = local(2026, 3, 5, 8 + i, 0);
    return t;
}

} // namespace

TEST_F(RoomMotion, AnotherThreadGrowsTheQuestionBlockWithTheSpring)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        reduceMotion(reduced);
        ThreadStore threads(rt.rt());
        threads.setThreads({thread(1), thread(2), thread(3), thread(4), thread(5), thread(6)});
        ThreadChoice choice(threads, std::nullopt, true, false);
        ASSERT_TRUE(make(R"(import "qrc:/vesk/cards/qml"
            Column {
                property var m
                width: 520
                QuestionBlock {
                    objectName: "block"
                    width: 520
                    model: ({title: "Which thread is this?", bundleID: "", placeName: "Budget.ods", detailText: "",
                        choice: m, hintText: "", offersShowName: false, showNameLabel: "", showNameTooltip: "",
                        skipLabel: "Skip for today", framed: true, notNow: function() {}})
                }
                Rectangle { objectName: "below"; width: 520; height: 20 }
            })",
            &choice));
        frame();
        QQuickItem* below = find("below");
        ASSERT_TRUE(below);
        const double before = below->y();
        click(find("choice:tolm.more"));
        ASSERT_TRUE(choice.all());
        const QList<double> seen = course([&] { return below->y(); });
        const double after = seen.last();
        EXPECT_GT(after, before + 10); // a row more of threads
        if (reduced)
            EXPECT_DOUBLE_EQ(seen.at(1), after);
        else
            expectMoves(seen, before, after, 4, "the block's height");
        // The card keeps taking keys after the list opened.
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_A);
        root.reset();
    }
}

TEST_F(RoomMotion, AHomeRowsTabListOpensAndShutsItsRoomAsItFades)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        reduceMotion(reduced);
        OpenThreadID openID;
        ThreadTabs tabsOf(QStringLiteral("a"), false, TabsPlace::row(8), openID, rt.clock);
        tabsOf.setEntries(tabs(4, QStringLiteral("a")));
        ASSERT_TRUE(make(R"(
            Column {
                property var m
                width: 500
                ThreadTabs { width: 500; model: m; TabIcons { x: 8; y: 8; model: m } }
                Rectangle { objectName: "below"; width: 500; height: 40 }
            })",
            &tabsOf));
        frame();
        QQuickItem* below = find("below");
        ASSERT_TRUE(below);
        const double shut = below->y();
        click(find("tabsButton"));
        ASSERT_TRUE(tabsOf.isUnfolded());
        const QList<double> opening = course([&] { return below->y(); });
        const double open = opening.last();
        EXPECT_GT(open, shut + 20);
        if (reduced)
            EXPECT_DOUBLE_EQ(opening.at(1), open);
        else
            expectMoves(opening, shut, open, 4, "opening");
        click(find("tabsButton"));
        ASSERT_FALSE(tabsOf.isUnfolded());
        const QList<double> closing = course([&] { return below->y(); });
        if (reduced)
            EXPECT_DOUBLE_EQ(closing.at(1), shut);
        else
            expectMoves(closing, open, shut, 4, "shutting");
        root.reset();
    }
}

/*
 * Checks how a thread's tab stack decides between opening its one place directly and unfolding a
 * list, and what it says and draws in each state. Most cases build ThreadTabs through a fixture
 * whose OpenThreadID is shared by every stack in the test, so at most one thread is unfolded at a
 * time. Toggling a stack writes that shared id, and the other stacks follow it without being
 * called. The icon and name limits are tested apart, through a static function that needs no
 * fixture.
 */
#include "ViewSupport.h"
#include "platform/fake/FakeClock.h"
#include "views/threads/OpenThreadID.h"
#include "texts/PlaceTexts.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/TrailList.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct TabsFixture : ::testing::Test {
    FakeClock clock;
    // Holds the id of the unfolded thread, empty when all are folded. Stacks made in a test are
    // locals of its body, so they are gone before this member is destroyed.
    OpenThreadID openID;
    QList<WorkThread::Location> opened;

    std::unique_ptr<ThreadTabs> make(const QString& id, const QList<DayEntry>& entries, bool spelled = false)
    {
        auto t = std::make_unique<ThreadTabs>(id, spelled, TabsPlace::row(20), openID, clock);
        // Records the location instead of opening it, so a test can count the opens and compare
        // their targets. The lambda captures the fixture, which outlives the stack.
        t->open = [this](const WorkThread::Location& l) { opened.append(l); };
        t->setEntries(entries);
        return t;
    }
};

} // namespace

TEST_F(TabsFixture, OnePlaceOpensAtOnceAndNeverUnfolds)
{
    const struct {
        const char* name;
        QList<DayEntry> entries;
        bool single;
    } cases[] = {
        {"titles differing only in case", {tab(QStringLiteral("Inbox")), tab(QStringLiteral("inbox"))}, true},
        {"no title, no address, same app", {tab(QString()), tab(QString())}, true},
        {"scheme-less addresses fall back to the app name",
            {tab(QString(), {}, QStringLiteral("t1"), QStringLiteral("www.a.com/x")),
                tab(QString(), {}, QStringLiteral("t1"), QStringLiteral("b.org/y"))},
            true},
        {"two places", {tab(QStringLiteral("Inbox")), tab(QStringLiteral("Drafts"))}, false},
        {"no entries", {}, false},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The shared id already names this thread, so a stack with several places would count as
        // unfolded here. That makes the later checks meaningful: a single-place stack stays folded
        // even when the id matches, and toggle() must not clear it.
        openID.setId(QStringLiteral("t1"));
        auto t = make(QStringLiteral("t1"), c.entries);
        EXPECT_EQ(t->single(), c.single) << c.name;
        if (!c.single)
            continue;
        EXPECT_FALSE(t->isUnfolded()) << c.name;
        t->toggle();
        EXPECT_EQ(openID.id(), QStringLiteral("t1")) << c.name; // toggling does nothing
        t->openSingle();
        // ASSERT rather than EXPECT, because first() on an empty list is invalid; a failure here
        // also ends the remaining cases.
        ASSERT_EQ(opened.size(), 1) << c.name;
        // When several entries share one place, the first entry supplies the location.
        EXPECT_EQ(opened.first(), c.entries.first().location()) << c.name;
        EXPECT_EQ(t->singleAccessibleName(), QStringLiteral("Open ") + entryPlaceLabel(c.entries.first())) << c.name;
    }
}

TEST_F(TabsFixture, SharedOpenIDFoldsTheOtherThread)
{
    auto a = make(QStringLiteral("a"), tabs(3, QStringLiteral("a")));
    auto b = make(QStringLiteral("b"), tabs(2, QStringLiteral("b")));
    auto empty = make(QStringLiteral("c"), {});
    a->toggle();
    EXPECT_TRUE(a->isUnfolded());
    EXPECT_FALSE(b->isUnfolded());
    b->toggle();
    EXPECT_FALSE(a->isUnfolded());
    EXPECT_TRUE(b->isUnfolded());
    // Toggling the thread that is already unfolded clears the shared id rather than handing it
    // back to the previous thread.
    b->toggle();
    EXPECT_EQ(openID.id(), QString());
    // An id with no entries behind it: not unfolded, no icons, and toggling does nothing.
    openID.setId(QStringLiteral("c"));
    EXPECT_FALSE(empty->isUnfolded());
    EXPECT_FALSE(empty->hasIcons());
    empty->toggle();
    EXPECT_EQ(openID.id(), QStringLiteral("c"));
}

TEST_F(TabsFixture, FoldingAgainShowsTheListCollapsed)
{
    auto a = make(QStringLiteral("a"), tabs(7, QStringLiteral("a")));
    a->toggle();
    a->trail()->toggleAll();
    EXPECT_TRUE(a->trail()->all());
    // The stack is folded only through the shared id, with no call on it, so the reset of the
    // expanded list must hang on the id changing and not on toggle().
    openID.setId(QStringLiteral("b")); // another thread's list opens
    EXPECT_FALSE(a->trail()->all());
}

TEST(ThreadTabsLook, IconCountsAndNames)
{
    const auto ids = [](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(QStringLiteral("app%1").arg(i));
        return out;
    };
    const auto names = [](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(QStringLiteral("n%1").arg(i));
        return out;
    };
    // Without spelled names, up to five icons are drawn; six entries give four icons and "+2".
    // With spelled names, icons stop at four and carry no count, while two names are shown and the
    // rest counted: five entries give "n0 · n1" and 5 - 2 = "+3".
    const struct {
        int count;
        bool spelled;
        int drawn;
        const char* more;
        const char* names;
        const char* namesMore;
    } cases[] = {
        {6, false, 4, "+2", "", ""},
        {5, false, 5, "", "", ""},
        {1, false, 1, "", "", ""},
        {0, false, 0, "", "", ""},
        {5, true, 4, "", "n0 \u00b7 n1", "+3"},
        {4, true, 4, "", "n0 \u00b7 n1", "+2"},
        {2, true, 2, "", "n0 \u00b7 n1", ""},
        {1, true, 1, "", "n0", ""},
    };
    for (const auto& c : cases) {
        const auto look = ThreadTabs::stackLook(ids(c.count), names(c.count), c.spelled);
        // ids(c.drawn) is a prefix of ids(c.count), so this also checks that the first icons are
        // kept, in order.
        EXPECT_EQ(look.bundleIDs, ids(c.drawn)) << c.count << " " << c.spelled;
        EXPECT_EQ(look.more, QString::fromUtf8(c.more)) << c.count << " " << c.spelled;
        EXPECT_EQ(look.names, QString::fromUtf8(c.names)) << c.count << " " << c.spelled;
        EXPECT_EQ(look.namesMore, QString::fromUtf8(c.namesMore)) << c.count << " " << c.spelled;
    }
}

TEST_F(TabsFixture, StackCountsEveryEntryAndSaysWhatAClickDoes)
{
    QList<DayEntry> six = tabs(5);
    six.append(tab(QStringLiteral("TAB 2"))); // the same tab as "Tab 2"
    auto t = make(QStringLiteral("t1"), six);
    EXPECT_EQ(t->accessibleName(), QStringLiteral("6 tabs"));
    // The count and tooltip cover all six entries, but the list merges titles that differ only in
    // case, leaving five rows.
    EXPECT_EQ(t->trail()->rowObjects().size(), 5);
    EXPECT_EQ(t->tooltip(), QStringLiteral("Tab 1\nTab 2\nTab 3\nTab 4\nTab 5\nTAB 2"));
    EXPECT_EQ(t->accessibleHint(), QStringLiteral("Its tabs, newest first. Click one to open it."));
    t->toggle();
    EXPECT_EQ(t->tooltip(), QStringLiteral("Hide its tabs"));
    EXPECT_EQ(t->accessibleHint(), QStringLiteral("Hide its tabs"));
    EXPECT_EQ(ThreadTabs::countText(1), QStringLiteral("1 tab"));
    EXPECT_EQ(ThreadTabs::countText(0), QStringLiteral("0 tabs"));
    EXPECT_EQ(ThreadTabs::stackTooltip(false, {}), QStringLiteral("Its tabs, newest first. Click one to open it."));
}

TEST_F(TabsFixture, PlacesIndentTheList)
{
    auto row = std::make_unique<ThreadTabs>(QStringLiteral("a"), false, TabsPlace::row(20), openID, clock);
    auto hero = std::make_unique<ThreadTabs>(QStringLiteral("b"), false, TabsPlace::hero(), openID, clock);
    EXPECT_EQ(row->trail()->indent(), 20);
    EXPECT_FALSE(row->hero());
    EXPECT_EQ(hero->trail()->indent(), 36);
    EXPECT_TRUE(hero->hero());
}

/*
 * Checks the orders the list functions give, by comparing the returned ids with a fixed list. The
 * inputs are stored out of order, and ties or undated threads sit among them, so a pass needs the
 * right sort key as well as stable ties. All times are hours of one day.
 */
#include "views/cards/ListOrderings.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

// The id doubles as the title. A time left out stays empty, and the tests expect such threads
// after the dated ones.
WorkThread thread(const QString& id, std::optional<QDateTime> touched = {}, std::optional<QDateTime> closed = {})
{
    WorkThread t;
    t.id = id;
    t.title = id;
    t.lastTouched = touched;
    t.closedAt = closed;
    return t;
}

QStringList ids(const QList<WorkThread>& threads)
{
    QStringList out;
    for (const WorkThread& t : threads)
        out << t.id;
    return out;
}

QDateTime at(int hour) { return local(2026, 3, 10, hour, 0); }

struct Row {
    QString id;
    qint64 seconds;
};

} // namespace

TEST(ListOrderings, LastTouchedNewestFirstTiesAndMissingKeepStoredOrder)
{
    const QList<WorkThread> threads = {thread("none1"), thread("nine", at(9)), thread("tie1", at(11)),
        thread("none2"), thread("tie2", at(11)), thread("ten", at(10))};
    EXPECT_EQ(ids(lastTouchedOrder(threads)), (QStringList{"tie1", "tie2", "ten", "nine", "none1", "none2"}));
}

TEST(ListOrderings, ClosedOrderPutsThreadsWithoutClosingTimeLast)
{
    // "undated" was touched at 12 but never closed. That touch must not lift it above "old",
    // closed at 8.
    const QList<WorkThread> threads = {thread("undated", at(12)), thread("old", {}, at(8)),
        thread("new", {}, at(15)), thread("undated2")};
    EXPECT_EQ(ids(closedOrder(threads)), (QStringList{"new", "old", "undated", "undated2"}));
}

TEST(ListOrderings, LastActivityReadsRecentPlacesThenLastTouched)
{
    DayEntry late;
    late.start = at(14);
    // Start and end are both later than b's 12, while a's own lastTouched is only 7, so a leads
    // only if its place is read.
    late.end = at(15);
    // "a" has an old lastTouched but a recent place; "b" has no places and falls back.
    const QList<WorkThread> threads = {thread("c"), thread("b", at(12)), thread("a", at(7))};
    const QHash<QString, QList<DayEntry>> places = {{"a", {late}}};
    EXPECT_EQ(ids(lastActivityOrder(threads, places)), (QStringList{"a", "b", "c"}));
}

TEST(ListOrderings, TimeSpentLargestFirstStable)
{
    const QList<Row> rows = {{"zero", 0}, {"a90", 90}, {"big", 600}, {"b90", 90}};
    QStringList order;
    for (const Row& r : timeSpentOrder(rows))
        order << r.id;
    EXPECT_EQ(order, (QStringList{"big", "a90", "b90", "zero"}));
}

TEST(ListOrderings, EmptyAndSingleListsComeBackUnchanged)
{
    EXPECT_TRUE(lastTouchedOrder({}).isEmpty());
    EXPECT_TRUE(closedOrder({}).isEmpty());
    const QList<WorkThread> one = {thread("only")};
    EXPECT_EQ(closedOrder(one), one);
    EXPECT_EQ(lastTouchedOrder(one), one);
}

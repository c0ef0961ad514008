#include "model/ThreadStore.h"
#include "views/cards/FlowButtons.h"
#include "views/cards/ThreadChoice.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

using Item = FlowButtons::Item;

QList<Item> items(std::initializer_list<const char*> ids)
{
    QList<Item> out;
    for (const char* id : ids)
        out.append({QString::fromUtf8(id), QStringLiteral("label ") + QString::fromUtf8(id)});
    return out;
}

WorkThread thread(const QString& id, std::optional<int> touchedHour, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = QStringLiteral("Title ") + id;
    t.status = status;
    if (touchedHour)
        t.lastTouched = local(2026, 3, 10, *touchedHour, 0);
    return t;
}

QStringList ids(const QList<Item>& list)
{
    QStringList out;
    for (const Item& i : list)
        out << i.id;
    return out;
}

} // namespace

TEST(FlowButtons, RowsOfThreeInOrder)
{
    EXPECT_TRUE(FlowButtons::rows({}, true).isEmpty());
    const auto four = FlowButtons::rows(items({"a", "b", "c", "d"}), false);
    ASSERT_EQ(four.size(), 2);
    EXPECT_EQ(four[0].size(), 3);
    ASSERT_EQ(four[1].size(), 1);
    EXPECT_EQ(four[1][0].id, "d");
}

TEST(FlowButtons, NumberedShortcutsStopAtNine)
{
    const auto rows = FlowButtons::rows(items({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), true);
    QStringList keys;
    for (const auto& row : rows)
        for (const auto& b : row)
            keys << b.shortcut;
    EXPECT_EQ(keys, (QStringList{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8",
                        "Ctrl+9", "", ""}));
    EXPECT_EQ(rows[1][0].shortcut, "Ctrl+4"); // first button of the second row

    for (const auto& row : FlowButtons::rows(items({"a", "b"}), false))
        for (const auto& b : row)
            EXPECT_TRUE(b.shortcut.isEmpty());
}

TEST(FlowButtons, SharedIdGetsOneShortcutForItsNumber)
{
    // The second "a" has number 1 like the first; the key is made once.
    const auto rows = FlowButtons::rows(items({"a", "b", "a", "c"}), true);
    EXPECT_EQ(rows[0][0].shortcut, "Ctrl+1");
    EXPECT_EQ(rows[0][2].shortcut, "");
    EXPECT_EQ(rows[1][0].shortcut, "Ctrl+4");
}

TEST(FlowButtons, FoldedChoiceStylesAndClicks)
{
    const QList<Item> folded = {{"t1", "One"}, {"t2", "Two"}, {"t3", "Three"}, {"tolm.more", "Another thread"},
        {"tolm.new", "New thread"}, {"", "Not work"}};
    const auto rows = FlowButtons::rows(folded, false);
    ASSERT_EQ(rows.size(), 2);
    for (const auto& b : rows[0])
        EXPECT_FALSE(b.quiet);
    EXPECT_TRUE(rows[1][0].quiet);
    EXPECT_FALSE(rows[1][1].quiet);
    EXPECT_TRUE(rows[1][2].quiet);

    FlowButtons buttons(false);
    QStringList picked;
    buttons.pick = [&](const QString& id) { picked << id; };
    buttons.setItems(folded);
    buttons.choose(QString());
    EXPECT_EQ(picked, QStringList{QString()});
}

struct ChoiceCase {
    const char* name;
    QList<WorkThread> threads;
    std::optional<QString> except;
    bool newAndNotWork;
    QStringList expected;
};

TEST(ThreadChoice, ItemsTable)
{
    const QList<WorkThread> four = {thread("a", 9), thread("b", 12), thread("c", 10), thread("d", 11)};
    const QList<ChoiceCase> cases = {
        {"no threads", {}, {}, false, {}},
        {"no threads, new and not work", {}, {}, true, {"tolm.new", ""}},
        {"exactly three", {thread("a", 9), thread("b", 10), thread("c", 11)}, {}, false, {"c", "b", "a"}},
        {"four fold", four, {}, false, {"b", "d", "c", "tolm.more"}},
        {"four fold with new", four, {}, true, {"b", "d", "c", "tolm.more", "tolm.new", ""}},
        {"except leaves three", four, QStringLiteral("b"), false, {"d", "c", "a"}},
        {"except unknown", {thread("a", 9)}, QStringLiteral("zz"), false, {"a"}},
        {"closed ignored",
            {thread("a", 9), thread("x", 20, "closed"), thread("y", 21, "dropped"), thread("z", 22, "dismissed"),
                thread("b", 8), thread("w", 23, "closed"), thread("v", 23, "closed")},
            {}, false, {"a", "b"}},
        {"untouched last in stored order", {thread("n1", std::nullopt), thread("a", 9), thread("n2", std::nullopt)},
            {}, false, {"a", "n1", "n2"}},
    };
    for (const ChoiceCase& c : cases) {
        QList<WorkThread> open;
        for (const WorkThread& t : c.threads)
            if (t.isOpen())
                open << t;
        EXPECT_EQ(ids(ThreadChoice::items(open, c.except, c.newAndNotWork, false)), c.expected) << c.name;
    }
}

TEST(ThreadChoice, AnotherThreadUnfoldsWithoutPickingAndStoreChangesRebuild)
{
    test::TestRuntime run;
    ThreadStore store(run.rt());
    store.setThreads({thread("a", 9), thread("b", 12), thread("c", 10), thread("d", 11)});
    ThreadChoice choice(store, std::nullopt, true, false);
    QStringList picked;
    choice.pick = [&](const QString& id) { picked << id; };

    EXPECT_EQ(ids(choice.buttons()->items()), (QStringList{"b", "d", "c", "tolm.more", "tolm.new", ""}));
    choice.buttons()->choose(QStringLiteral("tolm.more"));
    EXPECT_TRUE(choice.all());
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(ids(choice.buttons()->items()), (QStringList{"b", "d", "c", "a", "tolm.new", ""}));
    // "Another thread" went with the fold: the first thread it unfolded takes the keyboard.
    EXPECT_EQ(choice.buttons()->keyboardTo(), QStringLiteral("a"));

    // A fifth thread arrives: the unfolded list takes it at once.
    QList<WorkThread> more = store.threads();
    more << thread("e", 13);
    store.setThreads(more);
    EXPECT_EQ(ids(choice.buttons()->items()), (QStringList{"e", "b", "d", "c", "a", "tolm.new", ""}));

    choice.buttons()->choose(QStringLiteral("tolm.new"));
    choice.buttons()->choose(QString());
    choice.buttons()->choose(QStringLiteral("c"));
    EXPECT_EQ(picked, (QStringList{"tolm.new", "", "c"}));
    // A later choice names nowhere: the keyboard is not sent to an old unfolding's thread.
    EXPECT_TRUE(choice.buttons()->keyboardTo().isEmpty());
}

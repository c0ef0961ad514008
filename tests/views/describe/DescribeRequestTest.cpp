#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/setup/DescribeView.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using Kind = DescribeView::Reading::Kind;

namespace {

// The prompt as the person reading it sees it, one line per line.
const char* const kPromptText = R"(A person describes what they are working on. Turn it into their work threads. Answer with JSON only:
{"threads": [{"title": "<2 to 5 plain words for one piece of work, as the person would say it>", "words": ["<3 to 6 lowercase words or short phrases that point to this thread and to no other: names of clients, products, projects and people, and terms only this work uses; never a month, weekday or number, never an everyday word such as page, copy, draft, launch, notes or time, never the name of a site or an app such as linkedin, notion, figma or google>"]}]}
Rules: at most 7 threads. One thread per piece of work, not per small step. A thread is a piece of work the person picked up and will finish in a day or two: name each one after what is being made, fixed or decided ("Landing page bold cut", "Search Ads keywords", "Licence pricing"), never a field or category alone (marketing, research, admin, planning, project, work, stuff, ideas, misc, design, development) and never a product with a field ("Tolm app marketing"). A broad statement ("I work on Tolm marketing") becomes the concrete pieces of work it mentions. If the person names only a field and nothing concrete, propose fewer threads, only concrete ones you can take from their words, and never ask a question. Keep the person's own names. Skip anything that is already a thread: )";

WorkThread thread(const QString& id, const QString& title, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = title;
    t.status = status;
    return t;
}

QStringList titles(const QList<DescribeView::Proposal>& proposals)
{
    QStringList out;
    for (const auto& p : proposals)
        out.append(p.title);
    return out;
}

QString answerWith(const QStringList& names)
{
    QStringList items;
    for (const QString& n : names)
        items.append(QStringLiteral(R"({"title": "%1", "words": ["a"]})").arg(n));
    return QStringLiteral(R"({"threads": [%1]})").arg(items.join(QStringLiteral(", ")));
}

} // namespace

TEST(DescribePrompt, IsTheFixedTextWithTheOpenThreads)
{
    const QString fixed = QString::fromUtf8(kPromptText);
    EXPECT_EQ(DescribeView::describePrompt({}), fixed + QStringLiteral("none."));
    EXPECT_EQ(DescribeView::describePrompt({QStringLiteral("Landing page"), QStringLiteral("Tax return")}),
              fixed + QStringLiteral("Landing page, Tax return."));

    // The three fixed pieces keep their lengths: up to "Rules: at most 7 threads. ", up to
    // "never ask a question.", then the last sentence with its spaces.
    const QString p = DescribeView::describePrompt({});
    const qsizetype rules = p.indexOf(QStringLiteral("One thread per piece"));
    const qsizetype keep = p.indexOf(QStringLiteral(" Keep the person's"));
    EXPECT_EQ(rules, 589);
    EXPECT_EQ(keep - rules, 691);
    EXPECT_EQ(p.size() - keep - qsizetype(strlen("none.")), 70);
    EXPECT_EQ(p.count(QLatin1Char('\n')), 2);
}

TEST(DescribePrompt, UsesOnlyOpenThreadsInStoredOrder)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    store.setThreads({thread(QStringLiteral("b"), QStringLiteral("Tax return")),
                      thread(QStringLiteral("c"), QStringLiteral("Old deck"), QStringLiteral("closed")),
                      thread(QStringLiteral("d"), QStringLiteral("Gone"), QStringLiteral("dismissed")),
                      thread(QStringLiteral("a"), QStringLiteral("Landing page"))});
    QStringList open;
    for (const auto& th : store.openThreads())
        open.append(th.title);
    EXPECT_EQ(open, (QStringList{QStringLiteral("Tax return"), QStringLiteral("Landing page")}));
    const OrderedJson body = DescribeView::describeBody(QStringLiteral("  Pricing\n"), open);
    EXPECT_EQ(body, (OrderedJson{{"text", "  Pricing\n"}, {"existing", {"Tax return", "Landing page"}}}));
    EXPECT_EQ(DescribeView::describeBody(QStringLiteral("x"), {})["existing"], OrderedJson::array());
}

TEST(DescribeSlug, TitlesBecomeIds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Landing page: bold cut!", "landing-page-bold-cut"},
        {"  Q3 Pricing -- EU  ", "q3-pricing-eu"},
        {"Caf\u00e9 menu", "caf-menu"},
        {"\u6599\u91d1\u30da\u30fc\u30b8", ""},
        {"Tax-return", "tax-return"},
        {"---", ""},
        {"ABC 123", "abc-123"},
    };
    for (const auto& [title, slug] : cases)
        EXPECT_EQ(DescribeView::slug(QString::fromUtf8(title)), QString::fromUtf8(slug)) << title;
}

TEST(DescribeAnswer, ReadingTable)
{
    struct Case {
        const char* name;
        QString answer;
        Kind kind;
        QStringList kept;
    };
    const QStringList nine = {QStringLiteral("Marketing"), QStringLiteral("One pager"), QStringLiteral("Two deck"),
                              QStringLiteral("Three memo"), QStringLiteral("Four brief"), QStringLiteral("Five sketch"),
                              QStringLiteral("Six invoice"), QStringLiteral("Seven contract"),
                              QStringLiteral("Eight offer")};
    const Case cases[] = {
        {"a brace in the prose after", QStringLiteral("Sure! Here you go:\n") + answerWith({QStringLiteral("Landing page bold cut")})
                                        + QStringLiteral("\nHope this helps {smile}"),
         Kind::failed, {}},
        {"prose before and after", QStringLiteral("Here:\n") + answerWith({QStringLiteral("Landing page bold cut")})
                                       + QStringLiteral("\nDone."),
         Kind::kept, {QStringLiteral("Landing page bold cut")}},
        {"no braces", QStringLiteral("I could not find anything."), Kind::failed, {}},
        {"close before open", QStringLiteral(R"(} "threads": [] {)"), Kind::failed, {}},
        {"empty list", QStringLiteral(R"({"threads": []})"), Kind::failed, {}},
        {"no threads key", QStringLiteral(R"({"items": []})"), Kind::failed, {}},
        {"proposal without words", QStringLiteral(R"({"threads": [{"title": "Landing page bold cut"}]})"), Kind::failed, {}},
        {"proposal without title", QStringLiteral(R"({"threads": [{"words": ["a"]}]})"), Kind::failed, {}},
        {"title of the wrong type", QStringLiteral(R"({"threads": [{"title": 3, "words": []}]})"), Kind::failed, {}},
        {"words of the wrong type", QStringLiteral(R"({"threads": [{"title": "Landing page bold cut", "words": "a"}]})"),
         Kind::failed, {}},
        {"threads not a list", QStringLiteral(R"({"threads": {"title": "x", "words": []}})"), Kind::failed, {}},
        {"all vague", answerWith({QStringLiteral("Marketing"), QStringLiteral("Tolm app marketing"), QStringLiteral("Research")}),
         Kind::onlyFields, {}},
        {"cap after the vague filter", answerWith(nine), Kind::kept, nine.mid(1, 7)},
        {"extra keys and untrimmed titles",
         QStringLiteral(R"({"threads": [{"title": " Search Ads keywords ", "words": [], "why": 1}], "note": "x"})"),
         Kind::kept, {QStringLiteral(" Search Ads keywords ")}},
    };
    for (const Case& c : cases) {
        const auto r = DescribeView::read(c.answer);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(titles(r.proposals), c.kept) << c.name;
    }
}

TEST(DescribeLength, CountsGraphemesWithoutOuterWhiteSpace)
{
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("  Pricing pa \n"), 10},
        {QStringLiteral("Pricing pag"), 11},
        {QStringLiteral("Pricing page"), 12},
        // Ten letters and a family emoji made of five code points (eight UTF-16 units).
        {QStringLiteral("Pricing pa\U0001F469\u200D\U0001F469\u200D\U0001F467"), 11},
        {QStringLiteral("Pricing pa\U0001F469\u200D\U0001F469\u200D\U0001F467!"), 12},
        // Letters with combining accents count once each.
        {QStringLiteral("Cafe\u0301 menu\u0301 a"), 11},
        {QStringLiteral("Cafe\u0301 menu\u0301 ab"), 12},
        {QStringLiteral("            "), 0},
        {QString(), 0},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(DescribeView::visibleLength(text), length) << text.toStdString();
}

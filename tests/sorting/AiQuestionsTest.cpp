/*
 * Pins the exact wording and JSON of the questions put to the AI and the strict reading of its
 * answers. The question tests build sort, together and join questions from small inputs, then
 * compare the system text, the user text and the compact body with literals, so a changed space or
 * key order fails. The answer tests take the way back: cutJson isolates the object in a chatty
 * reply, and the decode functions turn it into typed answers or throw DecodeError. The tests share
 * only constant texts and threads, so they can run in any order.
 */
#include "sorting/AiQuestions.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The fixed texts, written out whole so that any change of a single byte shows.
const char* const kExpectedSortSystem = R"TEXT(You sort one open window into one of a person's work threads. Answer with JSON only, nothing else:
{"thread": "<thread id or null>", "confidence": <0 to 1>, "name": "<if null: 2 to 5 words for the piece of work in this window, what is being made, fixed or decided; else empty>"}
Rules, in this order: 1. If the window clearly belongs to one of the threads (by its words or topic), pick that thread, whatever kind of page it is: a shop, a news site or a forum can be research for a thread. A page that fits one thread's topic belongs to it, also when it is a social profile, a video, a forum post or a competitor's site; general and personal are only for pages that fit none of the threads. 2. Otherwise null. 3. 'Just before' lists the windows the person had open in the minutes before, with the thread each went to. People stay in one piece of work across several apps: when this window fits no thread clearly by itself, or could fit more than one, pick the thread of the work just before if this window plausibly serves it. A clear change of topic is a change of thread. A thread is a piece of work the person picked up, something that gets finished in a day or two, so name a new one after what this window is making, fixing or deciding, in 2 to 5 plain words, the way the person would say it ("Landing page bold cut", "Search Ads keywords", "Licence pricing"). Never name it by the kind of page ("research", "notes", "file preview") or by a field or category alone (marketing, research, admin, planning, project, work, stuff, ideas, misc, design, development), and never a product with a field ("Tolm app marketing"). A chat or document whose title says little ("Discuss idea", "New chat", "Untitled") is still work: name it from the windows just before when they share a topic, else from its own title. General pages (an inbox, a home screen, settings, a search engine) get an empty name. Pages that look personal rather than work (private shopping, entertainment, news, sport, adult content, dating, private banking, booking your own appointments or travel, social feeds) get an empty name too, so they are never suggested as new threads. A business, product or idea in one of those fields (a health service, a travel startup) is work. When you are unsure whether a page is work, give a name and a low confidence. Never invent threads that are not in the list.
Threads:
- t-1: Landing page (words: acme, landing)
- t-9: Tax return (closed))TEXT";

// Differs from the text above in two spots. The third rule about 'Just before' is gone because no
// recent places are sent, and the thread list is replaced by one line that asks for null and a
// name. The rest has to stay identical, so a wording change must be made in both constants.
const char* const kExpectedSortSystemEmpty = R"TEXT(You sort one open window into one of a person's work threads. Answer with JSON only, nothing else:
{"thread": "<thread id or null>", "confidence": <0 to 1>, "name": "<if null: 2 to 5 words for the piece of work in this window, what is being made, fixed or decided; else empty>"}
Rules, in this order: 1. If the window clearly belongs to one of the threads (by its words or topic), pick that thread, whatever kind of page it is: a shop, a news site or a forum can be research for a thread. A page that fits one thread's topic belongs to it, also when it is a social profile, a video, a forum post or a competitor's site; general and personal are only for pages that fit none of the threads. 2. Otherwise null. A thread is a piece of work the person picked up, something that gets finished in a day or two, so name a new one after what this window is making, fixing or deciding, in 2 to 5 plain words, the way the person would say it ("Landing page bold cut", "Search Ads keywords", "Licence pricing"). Never name it by the kind of page ("research", "notes", "file preview") or by a field or category alone (marketing, research, admin, planning, project, work, stuff, ideas, misc, design, development), and never a product with a field ("Tolm app marketing"). A chat or document whose title says little ("Discuss idea", "New chat", "Untitled") is still work: name it from the windows just before when they share a topic, else from its own title. General pages (an inbox, a home screen, settings, a search engine) get an empty name. Pages that look personal rather than work (private shopping, entertainment, news, sport, adult content, dating, private banking, booking your own appointments or travel, social feeds) get an empty name too, so they are never suggested as new threads. A business, product or idea in one of those fields (a health service, a travel startup) is work. When you are unsure whether a page is work, give a name and a low confidence. Never invent threads that are not in the list.
Threads:
(none yet: answer null and name the window if it is work))TEXT";

// Takes no inserted values: the two places and the number of switches travel in the user text, so
// one constant serves every together question here.
const char* const kExpectedTogetherSystem = R"TEXT(Someone worked in two places on their computer on the same day. Decide whether both are part of the same deliverable, one piece of work that gets finished (for example editing a website in a code editor and checking that website in the browser, writing a document while reading the page it is about, or one idea explored in an AI chat, a document and a few web pages). Two different products, ideas or deliverables are not the same, even when they share a name, a company or a topic. Switching alone is not enough: a person often keeps one tool open, such as a chat or an AI coding session, while doing several unrelated things. Window names can be cut short with an ellipsis. Answer with JSON only: {"same": true or false})TEXT";

// Thread lines have the same form as in the sort question, "- id: title (words: ...)", but the
// list follows shorter rules and asks for an id alone, without confidence or name.
const char* const kExpectedJoinSystem = R"TEXT(A person keeps coming back to some windows that are not in one of their work threads yet. Decide whether they continue one of the threads below. Answer with JSON only, nothing else:
{"thread": "<thread id or null>"}
Pick a thread only when these windows clearly continue that piece of work: the same client, product, project or topic. Otherwise null, and a new thread is started for them. Never invent threads that are not in the list.
Threads:
- t-1: Landing page (words: acme, landing)
- t-3: Tax return (closed))TEXT";

// The two threads cover both line forms. The first has words and gets "(words: acme, landing)"
// after its title; the second has none and gets no suffix. Its "(closed)" is simply part of the
// title handed in, not something the text builder adds.
const QList<QuestionThread> kThreads{
    {QStringLiteral("t-1"), QStringLiteral("Landing page"), {QStringLiteral("acme"), QStringLiteral("landing")}},
    {QStringLiteral("t-9"), QStringLiteral("Tax return (closed)"), {}},
};

// Decodes as UTF-8 because the expected texts hold characters outside ASCII, such as the long
// dash, the middle dot and the arrow.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST(SortQuestion, SystemTextWithThreadsAndRecentPlaces)
{
    // The flag says whether recent places go along with the question; true is what brings in the
    // third rule.
    EXPECT_EQ(questions::sortSystemText(kThreads, true), q(kExpectedSortSystem));
}

TEST(SortQuestion, SystemTextWithoutThreadsOrRecentPlaces)
{
    EXPECT_EQ(questions::sortSystemText({}, false), q(kExpectedSortSystemEmpty));
    // The whole question is built as well, with no title, address, threads or recent places. It
    // must arrive at the same system text, which shows that sortQuestion derives the flag from the
    // empty recent list by itself.
    const auto question = questions::sortQuestion(QStringLiteral("Safari"), std::nullopt, std::nullopt, {}, {});
    EXPECT_EQ(question.system, q(kExpectedSortSystemEmpty));
}

TEST(SortQuestion, UserTextAndBody)
{
    // An absent title or address is a nullopt here, which is what the cases below vary; user and
    // body are the two forms of the same input.
    struct Case {
        const char* name;
        std::optional<QString> title;
        std::optional<QString> address;
        QList<QString> recent;
        const char* user;
        const char* body;
    };
    // The two forms treat absence differently. The user text drops the whole line for a missing
    // title, address or recent list, so the app alone gives just "App: Safari". The body keeps
    // every key and writes "" or [] instead, so whoever reads it can count on a fixed shape. The
    // raw strings need the J delimiter because "(closed)" followed by a quote would end a plain
    // raw string early.
    const QList<Case> cases{
        {"everything", QStringLiteral("Pricing – Acme"), QStringLiteral("acme.com/pricing"),
         {QStringLiteral("Code · window \"app.ts\" → Landing page"), QStringLiteral("Mail → Tax return")},
         "App: Safari\nWindow: Pricing – Acme\nAddress: acme.com/pricing\nJust before (oldest first):\n"
         "- Code · window \"app.ts\" → Landing page\n- Mail → Tax return",
         R"J({"app":"Safari","window":"Pricing – Acme","address":"acme.com/pricing","threads":[{"id":"t-1","title":"Landing page","words":["acme","landing"]},{"id":"t-9","title":"Tax return (closed)","words":[]}],"recent":["Code · window \"app.ts\" → Landing page","Mail → Tax return"]})J"},
        {"app alone", std::nullopt, std::nullopt, {}, "App: Safari",
         R"J({"app":"Safari","window":"","address":"","threads":[{"id":"t-1","title":"Landing page","words":["acme","landing"]},{"id":"t-9","title":"Tax return (closed)","words":[]}],"recent":[]})J"},
        {"address only", std::nullopt, QStringLiteral("example.org/a/b"), {}, "App: Safari\nAddress: example.org/a/b",
         R"J({"app":"Safari","window":"","address":"example.org/a/b","threads":[{"id":"t-1","title":"Landing page","words":["acme","landing"]},{"id":"t-9","title":"Tax return (closed)","words":[]}],"recent":[]})J"},
    };
    // The threads are the same in each case, so differences come only from title, address and
    // recent places.
    for (const auto& c : cases) {
        const auto question = questions::sortQuestion(QStringLiteral("Safari"), c.title, c.address, kThreads, c.recent);
        EXPECT_EQ(question.user, q(c.user)) << c.name;
        EXPECT_EQ(json::compact(question.body), QByteArray(c.body)) << c.name;
        // Ties the system text to the recent list: it carries the third rule exactly when there is
        // at least one recent place, so the rule never speaks of a list that was not sent.
        EXPECT_EQ(question.system, questions::sortSystemText(kThreads, !c.recent.isEmpty())) << c.name;
    }
}

TEST(TogetherQuestion, TextsAndBody)
{
    // The first three fields (app, window, address) go into the body, while the fourth is the
    // ready-made line shown to the AI in the user text. Place b leaves window and address as null
    // strings, which come out as "" in the body.
    const QuestionPlace a{QStringLiteral("Code"), QStringLiteral("app.ts"), QString(),
                          QStringLiteral("Code · window \"app.ts\"")};
    const QuestionPlace b{QStringLiteral("Safari"), QString(), QString(), QStringLiteral("Safari")};

    // A count above zero selects the sentence about going back and forth and is written into it as
    // a number.
    const auto four = questions::togetherQuestion(a, b, 4);
    EXPECT_EQ(four.system, q(kExpectedTogetherSystem));
    EXPECT_EQ(four.user, q("Place A: Code · window \"app.ts\"\nPlace B: Safari\n"
                           "They went back and forth 4 times today, each time within ten minutes."));
    EXPECT_EQ(json::compact(four.body),
              QByteArray(R"J({"a":{"app":"Code","window":"app.ts","address":""},"b":{"app":"Safari","window":"","address":""},"switches":4})J"));

    // With zero switches that sentence would make no sense, so the text says instead that both
    // were new work today. The body still carries the 0, so the key is present in both forms.
    const auto fresh = questions::togetherQuestion(a, b, 0);
    EXPECT_EQ(fresh.user, q("Place A: Code · window \"app.ts\"\nPlace B: Safari\nBoth were new work today."));
    EXPECT_EQ(fresh.body["switches"], 0);
}

TEST(JoinQuestion, TextsAndBody)
{
    // A list of its own, because the expected join text names t-3 where the sort texts name t-9.
    const QList<QuestionThread> threads{
        {QStringLiteral("t-1"), QStringLiteral("Landing page"), {QStringLiteral("acme"), QStringLiteral("landing")}},
        {QStringLiteral("t-3"), QStringLiteral("Tax return (closed)"), {}},
    };
    // The arguments are the proposed thread name, the app, the window list and the threads. The
    // windows appear in the order given, one line each; choosing and ordering them is the job of
    // joinWindows, tested below.
    const auto question = questions::joinQuestion(QStringLiteral("Q3 report"), QStringLiteral("Numbers"),
                                                  {QStringLiteral("Q3 report"), QStringLiteral("c")}, threads);
    EXPECT_EQ(question.system, q(kExpectedJoinSystem));
    EXPECT_EQ(question.user, q("Name for the new thread: Q3 report\nApp: Numbers\nWindows:\n- Q3 report\n- c"));
    EXPECT_EQ(json::compact(question.body),
              QByteArray(R"J({"name":"Q3 report","app":"Numbers","windows":["Q3 report","c"],"threads":[{"id":"t-1","title":"Landing page","words":["acme","landing"]},{"id":"t-3","title":"Tax return (closed)","words":[]}]})J"));
}

TEST(JoinQuestion, WindowList)
{
    // Places come in oldest first, while the expected list is newest first, so each case also
    // checks the reversal.
    struct Case {
        const char* name;
        std::optional<QString> title;
        std::optional<QString> address;
        QList<QString> places; // oldest first
        QList<QString> expected;
    };
    // Holds p0 to p9, with p9 the newest, to run past the limit of six.
    QList<QString> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("p%1").arg(i));
    // The list starts with the title, or with the address when there is no title, then walks the
    // places from the newest back and skips what it already holds. For the places a, b, "Q3
    // report", c and the title "Q3 report" that gives the title, c, b, a. The title uses one of
    // the six slots, so of ten places only p9 to p5 fit behind it. The limit applies after repeats
    // are removed: the nine places of the last case still yield all six different names, where
    // cutting first would leave only f, e and d.
    const QList<Case> cases{
        {"title first, places newest first, each once", QStringLiteral("Q3 report"), std::nullopt,
         {"a", "b", "Q3 report", "c"}, {"Q3 report", "c", "b", "a"}},
        {"at most six", std::nullopt, std::nullopt, ten, {"p9", "p8", "p7", "p6", "p5", "p4"}},
        {"six with the title", QStringLiteral("T"), std::nullopt, ten, {"T", "p9", "p8", "p7", "p6", "p5"}},
        {"address without a title", std::nullopt, QStringLiteral("acme.com/q3"), {"x"}, {"acme.com/q3", "x"}},
        {"title wins over the address", QStringLiteral("T"), QStringLiteral("acme.com"), {}, {"T"}},
        {"repeats do not count towards six", std::nullopt, std::nullopt,
         {"a", "b", "c", "d", "e", "e", "e", "f", "f"}, {"f", "e", "d", "c", "b", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(questions::joinWindows(c.title, c.address, c.places), c.expected) << c.name;
}

TEST(AiAnswer, CutsTheJsonObjectOut)
{
    // The cut runs from the first opening brace to the last closing one. That strips a leading
    // sentence or a code fence, but two objects with words between them stay one piece, which is
    // not valid JSON and is left for the decoder to refuse. With no such pair in the right order,
    // as in "} backwards {" or an object never closed, the text comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {R"J(Sure. {"same": true})J", R"J({"same": true})J"},
        {"```json\n{\"thread\": \"t-1\"}\n```", R"J({"thread": "t-1"})J"},
        {R"J({"a":1} and {"b":2})J", R"J({"a":1} and {"b":2})J"},
        {"true", "true"},
        {"} backwards {", "} backwards {"},
        {"{ never closed", "{ never closed"},
        {"", ""},
    };
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(questions::cutJson(q(answer)), q(expected)) << answer;
}

TEST(AiAnswer, SortAnswerDecodesStrictly)
{
    // Keeps two outcomes apart: an answer with empty fields is a readable reply that says nothing,
    // while a nullopt means decode threw.
    struct Case {
        const char* json;
        std::optional<SortAnswer> expected; // nothing: unreadable
    };
    // Null and a missing key both give the empty field, and unknown keys such as "reason" are
    // ignored. A value of the wrong type is refused rather than converted: "0.9" in quotes, 17 as
    // a thread id or true as a confidence each spoil the whole answer. So do a top level that is
    // not an object, an object cut off before its closing brace, and an empty reply.
    const QList<Case> cases{
        {"{}", SortAnswer{}},
        {R"J({"thread":"t-1","confidence":0.9,"reason":"because"})J", SortAnswer{"t-1", 0.9, std::nullopt}},
        {R"J({"thread":null,"confidence":null,"name":null})J", SortAnswer{}},
        {R"J({"thread":null,"confidence":1,"name":"Licence pricing"})J", SortAnswer{std::nullopt, 1.0, "Licence pricing"}},
        {R"J({"confidence":"0.9"})J", std::nullopt},
        {R"J({"thread":17,"confidence":0.9})J", std::nullopt},
        {R"J({"confidence":true})J", std::nullopt},
        {R"J({"name":["a"]})J", std::nullopt},
        {R"J(["t-1"])J", std::nullopt},
        {R"J("t-1")J", std::nullopt},
        {R"J({"thread":"t-1")J", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Declared outside the try so that it stays empty when decode throws; the swallowed
        // DecodeError is then compared as the unreadable case.
        std::optional<SortAnswer> got;
        try {
            got = SortAnswer::decode(q(c.json));
        } catch (const DecodeError&) {
        }
        EXPECT_EQ(got, c.expected) << c.json;
    }
}

TEST(AiAnswer, TogetherAndJoinAnswersDecodeStrictly)
{
    // The two levels of optional mean different things. The outer one is empty when the text could
    // not be read; the inner one is empty when the reply was fine but gave null or left the key
    // out. Hence {"same": null} expects a filled outer optional around an empty inner one, while
    // {"same": 1} expects nothing at all.
    const std::pair<const char*, std::optional<std::optional<bool>>> same[] = {
        {R"J({"same": true})J", std::optional<bool>(true)},
        {R"J({"same": false, "why": 3})J", std::optional<bool>(false)},
        {R"J({"same": null})J", std::optional<bool>()},
        {"{}", std::optional<bool>()},
        {R"J({"same": "true"})J", std::nullopt},
        {R"J({"same": 1})J", std::nullopt},
        {"true", std::nullopt},
    };
    // The assignment fills the outer optional even when the field itself is empty, so only an
    // exception leaves got without a value.
    for (const auto& [text, expected] : same) {
        std::optional<std::optional<bool>> got;
        try {
            got = TogetherAnswer::decode(q(text)).same;
        } catch (const DecodeError&) {
        }
        EXPECT_EQ(got, expected) << text;
    }

    // Same two levels for the join answer: a null thread is a valid reply that picks no thread,
    // whereas a bare null at the top level is not an object and counts as unreadable.
    const std::pair<const char*, std::optional<std::optional<QString>>> join[] = {
        {R"J({"thread": "t-17"})J", std::optional<QString>(QStringLiteral("t-17"))},
        {R"J({"thread": null})J", std::optional<QString>()},
        {R"J({"thread": 17})J", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [text, expected] : join) {
        std::optional<std::optional<QString>> got;
        try {
            got = JoinAnswer::decode(q(text)).thread;
        } catch (const DecodeError&) {
        }
        EXPECT_EQ(got, expected) << text;
    }
}

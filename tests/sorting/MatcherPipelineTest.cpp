/*
 * Runs the matcher against a local test server and checks which step decides where a window
 * belongs: local checks, rules, remembered answers, the model's answer or the hint words of a
 * thread. sort() sends a sighting through match and flushes; the tests then look at the result,
 * the requests the server got, the log and the answers file. The matcher holds plain pointers to
 * the runtime and the answer book, so a test that replaces either must call makeMatcher again. The
 * session token and sign-in flag are read when used, so a test can change them between questions.
 */
#include "backend/AwaitTask.h"
#include "backend/BackendFixture.h"
#include "backend/ClaudeClient.h"
#include "backend/RequestLog.h"
#include "model/AnswerBook.h"
#include "model/Candidate.h"
#include "model/DayBoundary.h"
#include "model/RuleBook.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/Matcher.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using Kind = Match::Kind;
using Label = Match::Label;

namespace {

WorkThread thread(const char* id, const char* title, QList<QString> hints = {})
{
    WorkThread t;
    t.id = QString::fromUtf8(id);
    t.title = QString::fromUtf8(title);
    t.hints = std::move(hints);
    return t;
}

Sighting browser(const char* title, const char* url)
{
    Sighting s;
    s.app = QStringLiteral("Safari");
    s.bundleID = QStringLiteral("com.apple.Safari");
    if (title)
        s.title = QString::fromUtf8(title);
    if (url)
        s.url = QString::fromUtf8(url);
    return s;
}

Sighting app(const char* name, const char* bundle, const char* title)
{
    Sighting s;
    s.app = QString::fromUtf8(name);
    s.bundleID = QString::fromUtf8(bundle);
    if (title)
        s.title = QString::fromUtf8(title);
    return s;
}

// The model's answer text inside a Messages-shaped body.
std::string modelSays(const std::string& text)
{
    // dump() escapes the text, so a JSON answer can sit as a string inside the JSON body. The
    // token counts come back in the log, the 300 as inputTokens.
    return Json{{"content", Json::array({Json{{"type", "text"}, {"text", text}}})},
                {"usage", Json{{"input_tokens", 300}, {"output_tokens", 20}}}}
        .dump();
}

// The matcher is declared after the answer book and the secrets it points to, so it is destroyed
// before them.
struct MatcherTest : ::testing::Test, BackendFixture {
    MemorySecretStore secrets;
    bool signedIn = true;
    std::optional<QString> token;
    std::unique_ptr<AnswerBook> answers;
    std::unique_ptr<RuleBook> rules;
    std::unique_ptr<Matcher> matcher;
    // The cases depend on these words: "acme" points to t-1, "elster" to t-2 and "zephyr" to the
    // closed c-1, and "Tax return" serves as the thread about money.
    QList<WorkThread> open{thread("t-1", "Landing page", {"acme"}), thread("t-2", "Tax return", {"elster"})};
    QList<WorkThread> closed{thread("c-1", "Old launch", {"zephyr"})};

    void SetUp() override
    {
        token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
        answers = std::make_unique<AnswerBook>(t.rt());
        rules = std::make_unique<RuleBook>(t.rt());
        makeMatcher(true);
        // Both are static and outlive a test, so they are reset before and after; otherwise a
        // switch or a failure time would leak into the next one.
        Matcher::sortingAllowed = nullptr;
        ClaudeClient::clearFailure();
    }
    void TearDown() override
    {
        Matcher::sortingAllowed = nullptr;
        ClaudeClient::clearFailure();
    }

    // With a backend the question goes to the hosted sort route; without one it goes directly to
    // the messages address, for which the client needs the user's model key.
    void makeMatcher(bool withBackend)
    {
        ClaudeClient::Links links;
        if (withBackend)
            links.backend = config();
        // Reads token at each call, so resetting or renewing the field takes effect on the next
        // question without a new matcher.
        links.account.validAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> copy = token;
            co_return copy;
        };
        links.account.handleUnauthorized = []() -> QCoro::Task<void> { co_return; };
        links.secrets = &secrets;
        links.messagesAddress = QString::fromStdString(server.baseAddress());
        links.network = network;
        Matcher::Links m;
        m.runtime = &t.rt();
        m.client = std::make_shared<ClaudeClient>(t.rt(), links);
        m.answers = answers.get();
        m.signedIn = [this] { return signedIn; };
        matcher = std::make_unique<Matcher>(m);
    }

    void modelAnswers(const std::string& text) { server.setSortAnswer(200, modelSays(text)); }

    // The flush comes before the return, so callers can read the log and the answers file straight
    // away.
    Match sort(const Sighting& s, QList<QString> recent = {})
    {
        Match m = settle(matcher->match(s, open, *rules, recent, closed));
        t.flush();
        return m;
    }

    size_t questionsAsked() { return server.requests("POST", "/functions/v1/sort").size(); }
    // Looks at the log file for the clock's present time, so moving the clock to another day can
    // change which lines are seen. The empty piece after the last newline gives no line and is
    // skipped.
    QList<ClaudeLogLine> logLines()
    {
        QList<ClaudeLogLine> out;
        for (const auto& l : readFile(RequestLog::fileFor(t.rt(), t.clock.now())).split('\n'))
            if (auto line = ClaudeLogLine::fromLine(l))
                out.append(*line);
        return out;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which the caller
    // must rule out with is_object().
    Json answersFile() { return Json::parse(readFile(t.rt().dataPath("answers.json")).toStdString(), nullptr, false); }
};

// leaned, newName and closedID stay absent, and equality counts absence, so tests that expect one
// of them add it themselves.
Match expect(Kind kind, Label label, double confidence, const char* how, const char* threadID = nullptr)
{
    Match m;
    m.kind = kind;
    m.label = label;
    m.confidence = confidence;
    m.how = QString::fromUtf8(how);
    if (threadID)
        m.threadID = QString::fromUtf8(threadID);
    return m;
}

} // namespace

namespace vesk {
// googletest finds this by the namespace of Match, so it must stand in vesk and not in the unnamed
// namespace above; a failed comparison then prints JSON.
void PrintTo(const Match& m, std::ostream* os) { *os << json::compact(m.toJson()).constData(); }
} // namespace vesk

TEST_F(MatcherTest, LocalStepsDecideInTheirOrder)
{
    // The model gives no thread, only a name, so a case that reaches it comes out as new under
    // that name, even at a confidence as low as 0.2.
    modelAnswers(R"({"thread": null, "confidence": 0.2, "name": "Brand refresh"})");
    const Match asked = [] {
        Match m = expect(Kind::new_, Label::guessed, 0.2, "claude");
        m.newName = QStringLiteral("Brand refresh");
        return m;
    }();
    // A rule that leads to a closed thread does not match it: the result is unknown, and closedID
    // says which thread it would have been.
    const Match closedRule = [] {
        Match m = expect(Kind::unknown, Label::seen, 0, "closed");
        m.closedID = QStringLiteral("c-1");
        return m;
    }();

    struct Case {
        const char* name;
        Sighting sighting;
        std::optional<Rule> rule;
        Match expected;
        bool asks;
    };
    const auto rule = [](const Sighting& s, const char* threadID, bool confirmed) {
        Rule r;
        r.bundleID = s.bundleID;
        r.place = RuleBook::placeKey(s);
        if (threadID)
            r.threadID = QString::fromUtf8(threadID);
        r.confirmed = confirmed;
        r.at = QDateTime::fromSecsSinceEpoch(1772600000, Qt::UTC);
        return r;
    };
    const Sighting video = browser("YouTube", "youtube.com");
    const Sighting invoice = browser("Invoice 1042 – Acme", "billing.example.org/view/1042");
    const Sighting docs = browser("Hero copy", "docs.example.org/d/abc");
    const Sighting both = browser("acme elster notes", "example.org/a");
    const Sighting login = browser("Sign in – Acme", "example.org/login");
    const Sighting mail = app("Mail", "com.apple.mail", "Inbox – 3 messages");
    // The title differs from the app's name only in case, and the folder title below has spaces
    // around it; both are still taken as saying nothing.
    const Sighting editor = app("TextEdit", "com.apple.TextEdit", "textedit");
    const Sighting downloads = app("Finder", "com.apple.finder", "  Downloads ");
    const Sighting newTab = browser("New Tab", "example.org/start");

    // What a rule may do depends on who made it. On the video page a learned rule to t-1 yields to
    // "feed", while a confirmed one gives t-1 at 1.0. On the invoice page a learned rule to t-1 is
    // passed over and the model is asked, but one to t-2, the tax thread, holds at 0.85. The inbox
    // stays personal even against a confirmed rule. A not-work rule counts as confirmed at 1.0
    // though its own flag is false, and a rule to t-404 gives "closed" without a closedID.
    const Case cases[] = {
        {"mail inbox", mail, std::nullopt, expect(Kind::unknown, Label::seen, 0, "personal"), false},
        {"inbox before its rule", mail, rule(mail, "t-1", true), expect(Kind::unknown, Label::seen, 0, "personal"), false},
        {"learned rule on a feed page", video, rule(video, "t-1", false), expect(Kind::unknown, Label::seen, 0, "feed"), false},
        {"confirmed rule on a feed page", video, rule(video, "t-1", true),
         expect(Kind::thread, Label::confirmed, 1.0, "rule", "t-1"), false},
        {"feed without a rule", video, std::nullopt, expect(Kind::unknown, Label::seen, 0, "feed"), false},
        {"rule to a closed thread", docs, rule(docs, "c-1", false), closedRule, false},
        {"rule to a thread that is gone", docs, rule(docs, "t-404", true), expect(Kind::unknown, Label::seen, 0, "closed"), false},
        {"learned rule", docs, rule(docs, "t-1", false), expect(Kind::thread, Label::guessed, 0.85, "rule", "t-1"), false},
        {"not-work rule", docs, rule(docs, nullptr, false), expect(Kind::notWork, Label::confirmed, 1.0, "rule"), false},
        {"invoice leaves a learned rule to a thread not about money", invoice, rule(invoice, "t-1", false), asked, true},
        {"invoice follows a learned rule to a money thread", invoice, rule(invoice, "t-2", false),
         expect(Kind::thread, Label::guessed, 0.85, "rule", "t-2"), false},
        {"invoice follows a confirmed rule", invoice, rule(invoice, "t-1", true),
         expect(Kind::thread, Label::confirmed, 1.0, "rule", "t-1"), false},
        {"login page that names a thread", login, std::nullopt, expect(Kind::unknown, Label::seen, 0, "personal"), false},
        {"news site", browser("Nachrichten", "www.spiegel.de/politik"), std::nullopt,
         expect(Kind::unknown, Label::seen, 0, "personal"), false},
        {"search page", browser("acme – Google Search", "google.com/search?q=acme"), std::nullopt,
         expect(Kind::unknown, Label::seen, 0, "personal"), false},
        {"title is the app's name", editor, std::nullopt, expect(Kind::unknown, Label::seen, 0, "none"), false},
        {"no title and no address", app("Code", "com.microsoft.VSCode", nullptr), std::nullopt,
         expect(Kind::unknown, Label::seen, 0, "none"), false},
        {"generic folder title", downloads, std::nullopt, expect(Kind::unknown, Label::seen, 0, "none"), false},
        {"untitled folder", app("Finder", "com.apple.finder", "untitled folder 2"), std::nullopt,
         expect(Kind::unknown, Label::seen, 0, "none"), false},
        {"a generic title with an address goes on", newTab, std::nullopt, asked, true},
        {"words of two threads: no hint", both, std::nullopt, asked, true},
    };
    // Rules and answers of the case before are cleared, because the same window comes up several
    // times and a kept answer could spare a question the case expects.
    for (const auto& c : cases) {
        rules->rules().clear();
        if (c.rule)
            rules->rules().append(*c.rule);
        answers->answers().clear();
        server.clearRequests();
        EXPECT_EQ(sort(c.sighting), c.expected) << c.name;
        EXPECT_EQ(questionsAsked(), c.asks ? 1u : 0u) << c.name;
    }
}

// The hint from a thread's own words is a fallback: it stands when sorting is off, the user is
// signed out or the request fails, and gives way to an answer from the model or the book.
TEST_F(MatcherTest, HintWaitsForTheSwitchesAndTheAnswers)
{
    // "Acme" is a word of t-1 and of no other thread here, which makes a hint at 0.7.
    const Sighting hinted = browser("Acme pricing ideas", "example.org/p");
    const Match hint = expect(Kind::thread, Label::guessed, 0.7, "hints", "t-1");

    Matcher::sortingAllowed = [] { return false; };
    EXPECT_EQ(sort(hinted), hint);
    EXPECT_EQ(sort(browser("Plain page", "example.org/q")), expect(Kind::unknown, Label::seen, 0, "off"));
    Matcher::sortingAllowed = [] { return true; };

    signedIn = false;
    EXPECT_EQ(sort(hinted), hint);
    EXPECT_EQ(sort(browser("Plain page", "example.org/q")), expect(Kind::unknown, Label::seen, 0, "signedOut"));
    signedIn = true;
    EXPECT_EQ(questionsAsked(), 0u);
    EXPECT_TRUE(logLines().isEmpty());

    // The AI failing: the hint stands; nothing is remembered.
    server.setSortAnswer(503, "busy");
    EXPECT_EQ(sort(hinted), hint);
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_EQ(logLines().last().answer, "error 503");
    EXPECT_TRUE(answers->answers().isEmpty());

    // The AI answering: its answer wins over the hint and is remembered.
    modelAnswers(R"({"thread": "t-2", "confidence": 0.9, "name": ""})");
    EXPECT_EQ(sort(hinted), expect(Kind::thread, Label::guessed, 0.9, "claude", "t-2"));
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_EQ(logLines().last().answer, R"({"thread": "t-2", "confidence": 0.9, "name": ""})");
    EXPECT_EQ(logLines().last().purpose, "match");

    // The remembered answer wins without asking again.
    server.setSortAnswer(500, "");
    EXPECT_EQ(sort(hinted), expect(Kind::thread, Label::guessed, 0.9, "claude", "t-2"));
    EXPECT_EQ(questionsAsked(), 2u);
}

TEST_F(MatcherTest, AnswersAreRememberedInTheAnswersFile)
{
    // The words before the braces are passed over. No thread and no name at a confidence of 0.9
    // are read as "personal", and the result carries confidence 0 instead of the model's figure.
    modelAnswers(R"(Here you go: {"thread": null, "confidence": 0.9, "name": ""})");
    const Sighting s = browser("Weather in Berlin", "weather.example.org/berlin");
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "personal"));

    const Json file = answersFile();
    ASSERT_TRUE(file.is_object());
    const std::string key = "com.apple.Safari|weather.example.org/berlin";
    ASSERT_TRUE(file.contains(key));
    const Json& a = file[key];
    EXPECT_EQ(a["match"]["how"], "personal");
    EXPECT_EQ(a["title"], "Weather in Berlin");
    EXPECT_EQ(a["at"], IsoDate::format(t.clock.now()).toStdString());
    EXPECT_EQ(a["threads"], AnswerBook::threadsSignature(open, closed).toStdString());
    // An answer that did not lean on the places before carries neither an end nor a leaning.
    EXPECT_FALSE(a.contains("until"));
    EXPECT_FALSE(a.contains("leanedTo"));

    // A fresh book reads it back; the answer holds without a question.
    answers = std::make_unique<AnswerBook>(t.rt());
    // The old matcher points to the book just replaced, so it must be made anew before the next
    // sort().
    makeMatcher(true);
    server.clearRequests();
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "personal"));
    EXPECT_EQ(questionsAsked(), 0u);
}

TEST_F(MatcherTest, GarbledAnswerIsNeitherAppliedNorRemembered)
{
    // "Acme" gives a hint to fall back on, so a garbled answer taken at face value would show: the
    // second text names t-1 too, but would come out as "claude" at 0.9.
    const Sighting s = browser("Acme pricing", "example.org/pricing");
    const char* garbled[] = {
        R"({"thread": 17, "confidence": 0.9})",
        R"({"thread": "t-1", "confidence": "0.9"})",
        "I think it is the landing page.",
    };
    int asked = 0;
    for (const char* text : garbled) {
        modelAnswers(text);
        // The hint of the window's own words stands; nothing else is taken from the answer.
        EXPECT_EQ(sort(s), expect(Kind::thread, Label::guessed, 0.7, "hints", "t-1")) << text;
        EXPECT_FALSE(answers->answers().contains(Matcher::answerKey(s))) << text;
        EXPECT_EQ(questionsAsked(), size_t(++asked)) << text;
        EXPECT_EQ(logLines().last().answer, QString::fromUtf8(text)) << text;
    }
    EXPECT_FALSE(QFile::exists(t.rt().dataPath("answers.json")));
    // Reading it succeeded as far as the client goes: the AI is reachable.
    EXPECT_FALSE(ClaudeClient::failingSince());
}

// The failing time marks the beginning of a run of failures: a second failure 60 seconds later
// must not move it, and the first answer that arrives clears it.
TEST_F(MatcherTest, FailuresAreNoneAndKeepTheFirstFailureTime)
{
    const Sighting s = browser("Plain page", "example.org/plain");
    server.setSortAnswer(500, "down");
    const QDateTime first = t.clock.now();
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
    EXPECT_EQ(ClaudeClient::failingSince(), first);
    EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains(" claude failed: badResponse(500)\n"));

    advance(60);
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
    EXPECT_EQ(ClaudeClient::failingSince(), first);
    EXPECT_TRUE(answers->answers().isEmpty());

    token.reset(); // the session was refused: no question goes out
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
    EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains(" claude failed: noKey\n"));
    // Still the two lines of the failed requests: without a token nothing is sent and so nothing
    // is logged.
    EXPECT_EQ(logLines().size(), 2);

    token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
    modelAnswers(R"({"thread": null, "confidence": 0.3, "name": ""})");
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0.3, "claude"));
    EXPECT_FALSE(ClaudeClient::failingSince());
    EXPECT_EQ(logLines().size(), 3);
}

// A question that never left says nothing of whether the AI can be reached: signed
// out (no session token), a run without the user's model key, a test copy without a
// backend. Only a question that went out and failed starts the failing time.
TEST_F(MatcherTest, AQuestionThatNeverWentOutIsNoFailure)
{
    const Sighting s = browser("Plain page", "example.org/plain");
    struct Case {
        const char* name;
        bool backend;
        bool testCopy;
        bool key;
    };
    // In the third case the key is there but the client still refuses: TOLM_DATA_DIR marks a test
    // copy, and a test copy may not go to the model directly.
    const Case cases[] = {
        {"hosted route without a session", true, true, false},
        {"direct route without a model key", false, false, false},
        {"direct route in a test copy", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeClient::clearFailure();
        t.env.vars.remove(QStringLiteral("ANTHROPIC_API_KEY"));
        if (c.key)
            t.env.vars.insert(QStringLiteral("ANTHROPIC_API_KEY"), QString::fromLatin1(standin::BackendStandin::kModelKey));
        if (c.testCopy)
            t.env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), t.path(QStringLiteral("data")));
        else
            t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
        // The runtime takes in the changed environment on restart. Books and matcher were made
        // with the old one, so they are rebuilt after it, the matcher last because it takes the
        // address of the new answer book.
        t.restart();
        answers = std::make_unique<AnswerBook>(t.rt());
        rules = std::make_unique<RuleBook>(t.rt());
        makeMatcher(c.backend);
        token.reset();
        EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
        EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains(" claude failed: noKey\n"));
        EXPECT_FALSE(ClaudeClient::failingSince()) << "nothing was sent";
        t.clock.advance(300);
        EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
        EXPECT_FALSE(ClaudeClient::failingSince());
    }
    EXPECT_EQ(questionsAsked(), 0u);
    EXPECT_TRUE(server.requests("POST", "/v1/messages").empty());

    // A question that went out and failed does start it.
    t.env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), t.path(QStringLiteral("data")));
    t.restart();
    answers = std::make_unique<AnswerBook>(t.rt());
    rules = std::make_unique<RuleBook>(t.rt());
    makeMatcher(true);
    token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
    server.setSortAnswer(503, "busy");
    EXPECT_EQ(sort(s), expect(Kind::unknown, Label::seen, 0, "none"));
    EXPECT_EQ(ClaudeClient::failingSince(), t.clock.now());
}

TEST_F(MatcherTest, LeaningOnThePlacesBefore)
{
    // The place before ends in the title of t-1, while the color page has none of its words, so an
    // answer of t-1 counts as leaning on what came before.
    const QList<QString> recent{QStringLiteral("Code · window \"hero.tsx\" → Landing page")};
    const Sighting s = browser("Color picker", "colors.example.org");
    const QString key = Matcher::answerKey(s);

    modelAnswers(R"({"thread": "t-1", "confidence": 0.85})");
    Match leaned = expect(Kind::thread, Label::guessed, 0.85, "claude", "t-1");
    leaned.leaned = true;
    EXPECT_EQ(sort(s, recent), leaned);
    ASSERT_TRUE(answers->answers().contains(key));
    EXPECT_EQ(answers->answers()[key].leanedTo, QStringLiteral("t-1"));
    // A leaned answer holds only up to the next day boundary, while leanedTo is kept beyond it to
    // compare with the next answer.
    EXPECT_EQ(answers->answers()[key].until, nextDayBoundary(t.clock.now()));

    // The next day the match has run out, the leaning not: leaning the same way again
    // settles the place.
    advance(86400);
    token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
    // The second leaning to t-1 is no longer marked as leaned and has no end, so it stays as an
    // ordinary answer.
    EXPECT_EQ(sort(s, recent), expect(Kind::thread, Label::guessed, 0.85, "claude", "t-1"));
    EXPECT_FALSE(answers->answers()[key].leanedTo);
    EXPECT_FALSE(answers->answers()[key].until);

    // Leaning to another thread than before, while an earlier leaning holds, decides nothing.
    answers->answers()[key].leanedTo = QStringLiteral("t-1");
    answers->answers()[key].until = t.clock.now();
    const QList<QString> taxBefore{QStringLiteral("Numbers · window \"2025\" → Tax return")};
    modelAnswers(R"({"thread": "t-2", "confidence": 0.9})");
    Match undecided = expect(Kind::unknown, Label::seen, 0.9, "claude");
    undecided.leaned = true;
    EXPECT_EQ(sort(s, taxBefore), undecided);
    // The answer of t-2 does not overwrite the older leaning; the end moves on to the next
    // boundary, so the undecided result holds until then.
    EXPECT_EQ(answers->answers()[key].leanedTo, QStringLiteral("t-1"));
    EXPECT_EQ(answers->answers()[key].until, nextDayBoundary(t.clock.now()));
}

TEST_F(MatcherTest, ParsesTheSortAnswer)
{
    QList<WorkThread> threads = open;
    WorkThread unadopted = thread("t-3", "Side idea");
    // A thread the program started and nobody adopted needs more confidence: 0.8 is accepted and
    // 0.79 is not, while t-1 passes at 0.55.
    unadopted.startedByTolm = QDateTime::fromSecsSinceEpoch(1772600000, Qt::UTC);
    threads.append(unadopted);
    const Sighting page = browser("Pricing", "example.org/pricing");
    const Sighting invoice = browser("Invoice 77 – Stripe", "example.org/i/77");

    const auto named = [](double c, const char* name) {
        Match m = expect(Kind::new_, Label::guessed, c, "claude");
        m.newName = QString::fromUtf8(name);
        return m;
    };
    const auto closedTopic = [](double c) {
        Match m = expect(Kind::unknown, Label::guessed, c, "closedTopic");
        m.closedID = QStringLiteral("c-1");
        return m;
    };
    struct Case {
        const char* text;
        Sighting sighting;
        Match expected;
    };
    // Several pairs sit close to a limit. A closed thread counts at 0.55 but not at 0.49, and no
    // thread without a name means personal at 0.6 but not at 0.59. An open thread at 0.4 gives way
    // to the name in the answer. The invoice is kept from t-1 even at 0.9, but not from t-2.
    // Confidence is held between 0 and 1, so 1.7 becomes 1 and -3 becomes 0; a missing one counts
    // as 0. A thread of the wrong type voids the whole answer, its 0.9 included.
    const Case cases[] = {
        {R"({"thread":"t-1","confidence":0.9,"name":""})", page, expect(Kind::thread, Label::guessed, 0.9, "claude", "t-1")},
        {R"({"thread":"t-1","confidence":0.55})", page, expect(Kind::thread, Label::guessed, 0.55, "claude", "t-1")},
        {R"({"thread":"c-1","confidence":0.55})", page, closedTopic(0.55)},
        {R"({"thread":"c-1","confidence":0.49})", page, expect(Kind::unknown, Label::seen, 0.49, "claude")},
        {R"({"thread":"t-1","confidence":0.4,"name":" Hero copy \n"})", page, named(0.4, "Hero copy")},
        {R"({"thread":"t-404","confidence":0.9})", page, expect(Kind::unknown, Label::seen, 0.9, "claude")},
        {R"({"thread":"t-3","confidence":0.8})", page, expect(Kind::thread, Label::guessed, 0.8, "claude", "t-3")},
        {R"({"thread":"t-3","confidence":0.79})", page, expect(Kind::unknown, Label::seen, 0.79, "claude")},
        {R"({"thread":"t-1","confidence":0.9})", invoice, named(0.9, "Invoice 77")},
        {R"({"thread":"t-2","confidence":0.9})", invoice, expect(Kind::thread, Label::guessed, 0.9, "claude", "t-2")},
        {R"({"thread":null,"confidence":0.6,"name":""})", page, expect(Kind::unknown, Label::seen, 0, "personal")},
        {R"({"thread":null,"confidence":0.59,"name":" "})", page, expect(Kind::unknown, Label::seen, 0.59, "claude")},
        {R"({"thread":"t-1","confidence":1.7})", page, expect(Kind::thread, Label::guessed, 1.0, "claude", "t-1")},
        {R"({"thread":null,"confidence":-3,"name":"Landing hero"})", page, named(0, "Landing hero")},
        {R"({"thread":null,"name":"Landing hero"})", page, named(0, "Landing hero")},
        {"```json\n{\"thread\":\"t-1\",\"confidence\":0.9}\n```", page, expect(Kind::thread, Label::guessed, 0.9, "claude", "t-1")},
        {R"({"thread":"t-1"} {"confidence":0.9})", page, expect(Kind::unknown, Label::seen, 0, "claude")},
        {R"({"thread":1,"confidence":0.9})", page, expect(Kind::unknown, Label::seen, 0, "claude")},
        {"no json here", page, expect(Kind::unknown, Label::seen, 0, "claude")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::parseSortAnswer(QString::fromUtf8(c.text), c.sighting, threads, {}, closed), c.expected) << c.text;

    // Leaning: the place just before went to the thread and the window does not name it.
    Match leaned = expect(Kind::thread, Label::guessed, 0.9, "claude", "t-1");
    leaned.leaned = true;
    EXPECT_EQ(Matcher::parseSortAnswer(R"({"thread":"t-1","confidence":0.9})", page, threads,
                                       {QStringLiteral("Figma → Landing page")}, closed),
              leaned);
}

// The bodies are compared as parsed JSON, so the order of members does not matter, but the order
// of the threads does: open ones first, then the closed one, marked in its title.
TEST_F(MatcherTest, SortQuestionAsSent)
{
    modelAnswers(R"({"thread":null,"confidence":0.1,"name":""})");
    const QList<QString> recent{QStringLiteral("Figma → Landing page")};
    sort(browser("Pricing", "example.org/pricing"), recent);
    const auto sent = server.requests("POST", "/functions/v1/sort");
    ASSERT_EQ(sent.size(), 1u);
    const Json body = Json::parse(sent[0].body);
    EXPECT_EQ(body, Json::parse(R"J({"purpose":"match","app":"Safari","window":"Pricing","address":"example.org/pricing",
        "threads":[{"id":"t-1","title":"Landing page","words":["acme"]},{"id":"t-2","title":"Tax return","words":["elster"]},
                   {"id":"c-1","title":"Old launch (closed)","words":["zephyr"]}],
        "recent":["Figma → Landing page"]})J"));
    const auto line = logLines().last();
    // The log holds the window and the places before it, but not the list of threads that was sent
    // along.
    EXPECT_EQ(line.sent, "App: Safari\nWindow: Pricing\nAddress: example.org/pricing\nJust before (oldest first):\n- Figma → Landing page");
    EXPECT_EQ(line.model, "claude-haiku-5-5");
    EXPECT_EQ(line.inputTokens, 300);
}

TEST_F(MatcherTest, WithoutABackendTheSignInStepIsSkipped)
{
    // Without the data folder setting and with a model key the direct route is open. signedIn is
    // turned off below: with a backend that would end in "signedOut", here the question still goes
    // out.
    t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
    t.env.vars.insert(QStringLiteral("ANTHROPIC_API_KEY"), QString::fromLatin1(standin::BackendStandin::kModelKey));
    t.restart();
    answers = std::make_unique<AnswerBook>(t.rt());
    rules = std::make_unique<RuleBook>(t.rt());
    makeMatcher(false);
    signedIn = false;
    server.setMessagesAnswer(200, modelSays(R"({"thread":"t-1","confidence":0.95})"));
    EXPECT_EQ(sort(browser("Pricing", "example.org/pricing")), expect(Kind::thread, Label::guessed, 0.95, "claude", "t-1"));
    const auto sent = server.requests("POST", "/v1/messages");
    ASSERT_EQ(sent.size(), 1u);
    const Json body = Json::parse(sent[0].body);
    EXPECT_EQ(body["max_tokens"], 120);
    EXPECT_EQ(body["messages"][0]["content"], "App: Safari\nWindow: Pricing\nAddress: example.org/pricing");
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(MatcherTest, TogetherQuestion)
{
    const Sighting a = app("Code", "com.microsoft.VSCode", "hero.tsx — site");
    const Sighting b = browser(nullptr, nullptr);
    struct Case {
        int status;
        const char* text;
        bool expected;
    };
    // Only a real JSON true under "same" counts as yes; the string "true", null, a missing member,
    // a bare true and a failed request all mean no.
    const Case cases[] = {
        {200, R"(Sure. {"same": true})", true},
        {200, R"({"same": "true"})", false},
        {200, R"({"same": null})", false},
        {200, "{}", false},
        {200, "true", false},
        {500, "", false},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        server.setSortAnswer(c.status, c.status == 200 ? modelSays(c.text) : "");
        EXPECT_EQ(settle(matcher->askTogether(a, b, 4)), c.expected) << c.text;
        const auto sent = server.requests("POST", "/functions/v1/sort");
        ASSERT_EQ(sent.size(), 1u);
        const Json body = Json::parse(sent[0].body);
        EXPECT_EQ(body["purpose"], "together");
        EXPECT_EQ(body["switches"], 4);
        EXPECT_EQ(body["b"], (Json{{"app", "Safari"}, {"window", ""}, {"address", ""}}));
    }
    t.flush();
    EXPECT_EQ(logLines().size(), 6);
    EXPECT_EQ(logLines().first().purpose, "together");
    EXPECT_TRUE(logLines().first().sent.endsWith("\nPlace B: Safari\nThey went back and forth 4 times today, each time within ten minutes."));
    // The last case failed with a 500, yet the failing time is not started by this kind of
    // question.
    EXPECT_FALSE(ClaudeClient::failingSince());
}

TEST_F(MatcherTest, JoinQuestion)
{
    Candidate cand;
    cand.id = QStringLiteral("com.apple.Numbers|page:q3");
    cand.name = QStringLiteral("Q3 report");
    cand.app = QStringLiteral("Numbers");
    cand.bundleID = QStringLiteral("com.apple.Numbers");
    cand.title = QStringLiteral("Q3 report");
    // The title also stands among the places: it is sent first and not repeated, and the others
    // follow from last to first, which gives Q3 report, c, b, a.
    cand.places = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Q3 report"), QStringLiteral("c")};
    struct Case {
        int status;
        const char* text;
        std::optional<QString> expected;
    };
    // An id counts only if it was among the threads sent: the closed c-1 does, t-17 does not. A
    // 401 is not tried again, as one request per case is expected.
    const Case cases[] = {
        {200, R"({"thread": "t-2"})", QStringLiteral("t-2")},
        {200, R"({"thread": "c-1"})", QStringLiteral("c-1")},
        {200, R"({"thread": "t-17"})", std::nullopt},
        {200, R"({"thread": null})", std::nullopt},
        {200, R"({"thread": 2})", std::nullopt},
        {401, "", std::nullopt},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        server.setSortAnswer(c.status, c.status == 200 ? modelSays(c.text) : "");
        EXPECT_EQ(settle(matcher->askJoin(cand, open, closed)), c.expected) << c.text;
        const auto sent = server.requests("POST", "/functions/v1/sort");
        ASSERT_EQ(sent.size(), 1u);
        const Json body = Json::parse(sent[0].body);
        EXPECT_EQ(body["purpose"], "join");
        EXPECT_EQ(body["windows"], Json::parse(R"(["Q3 report","c","b","a"])"));
        EXPECT_EQ(body["threads"][2]["title"], "Old launch (closed)");
    }
    t.flush();
    EXPECT_EQ(logLines().size(), 6);
    EXPECT_EQ(logLines().first().sent, "Name for the new thread: Q3 report\nApp: Numbers\nWindows:\n- Q3 report\n- c\n- b\n- a");
}

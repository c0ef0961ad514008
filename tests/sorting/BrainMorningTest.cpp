// A morning on the fake platform: the observation loop notes the windows, the Brain
// sorts them through the real pipeline, whose AI questions go to the loopback stand-in
// of the hosted backend, and the files it leaves are compared as parsed JSON.
#include "BrainFixture.h"
#include "MorningFixture.h"

#include "BackendStandin.h"
#include "backend/ClaudeClient.h"
#include "backend/EphemeralNetwork.h"
#include "backend/RequestLog.h"
#include "model/AnswerBook.h"
#include "model/AppState.h"
#include "model/IsoDate.h"
#include "model/Json.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/MatcherSorter.h"

#include <QEventLoop>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }
// Dates in the files are strings, so an expected time has to go through the same formatter before
// it can be compared with parsed JSON.
std::string iso(const QDateTime& d) { return IsoDate::format(d).toStdString(); }

Json fileJson(const QString& path) { return Json::parse(readFile(path).toStdString()); }

QList<Json> lines(const QString& path)
{
    QList<Json> out;
    for (const QByteArray& line : readFile(path).split('\n')) {
        // A file that ends in a newline splits into one more, empty piece, and an empty text is
        // not a JSON value, so it is passed over.
        if (!line.isEmpty())
            out.append(Json::parse(line.toStdString()));
    }
    return out;
}

struct Stay {
    QDateTime start;
    // Stays invalid while the morning runs. It is filled in afterwards, because a stay ends only
    // where the next one begins.
    QDateTime end;
};

// The model's answer text inside a Messages-shaped body.
std::string modelSays(const std::string& answer)
{
    // The answer is itself JSON but travels as a string, so dump() escapes its quotes. The client
    // has to parse twice: the body first, then the text inside it.
    return Json{{"content", Json::array({Json{{"type", "text"}, {"text", answer}}})},
                {"usage", Json{{"input_tokens", 300}, {"output_tokens", 20}}}}
        .dump();
}

// Passes every call on and counts the ones still waiting for their answer.
class CountingSorter final : public Sorter {
public:
    explicit CountingSorter(Sorter& inner)
        : m_inner(inner)
    {
    }
    // Raised before the inner call and lowered once its answer is back. Zero therefore means that
    // no question asked through this object is still open.
    int inFlight = 0;

    QCoro::Task<Match> match(Sighting s, QList<WorkThread> open, const RuleBook& rules, QList<QString> recent,
                             QList<WorkThread> closed) override
    {
        ++inFlight;
        // The arguments are moved on, so they must not be used after this line. The result is kept
        // in a local so that the count is already lowered when the caller gets the match.
        Match m = co_await m_inner.match(std::move(s), std::move(open), rules, std::move(recent), std::move(closed));
        --inFlight;
        co_return m;
    }
    QCoro::Task<bool> askTogether(Sighting a, Sighting b, int switches) override
    {
        ++inFlight;
        const bool same = co_await m_inner.askTogether(std::move(a), std::move(b), switches);
        --inFlight;
        co_return same;
    }
    QCoro::Task<std::optional<QString>> askJoin(Candidate c, QList<WorkThread> open, QList<WorkThread> closed) override
    {
        ++inFlight;
        auto answer = co_await m_inner.askJoin(std::move(c), std::move(open), std::move(closed));
        --inFlight;
        co_return answer;
    }
    // Not counted, since it returns at once and leaves nothing to wait for.
    bool mayAsk() const override { return m_inner.mayAsk(); }

private:
    // Not owned. In RealMorning the pipeline is declared before this wrapper and so is destroyed
    // after it.
    Sorter& m_inner;
};

// The morning's world: the stand-in serves the hosted backend's sort function; the user
// is signed in; the sorting switch answers the preferences, as the shell installs it.
struct RealMorning : MorningFixture {
    // Members are destroyed in reverse order: the wrapper goes first, then the pipeline, the
    // answers and the state it points to, and the server last. Keep the order when adding members.
    standin::BackendStandin server;
    std::shared_ptr<QNetworkAccessManager> network = makeEphemeralNetwork();
    MemorySecretStore secrets;
    // Read anew at each call through the account link below, so a changed value would take effect
    // with the next question.
    std::optional<QString> token;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AnswerBook> answers;
    std::unique_ptr<MatcherSorter> pipeline;
    std::unique_ptr<CountingSorter> counting;

    RealMorning()
        : MorningFixture(local(2026, 3, 5, 9, 0))
    {
        server.start();
        // The server gets the fake clock's time, in whole seconds, before the sign-in, so that
        // both sides begin the morning at 9:00 on March 5, 2026.
        server.setNow(t.clock.now().toSecsSinceEpoch());
        token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
        state = std::make_unique<AppState>(t.rt());
        AppState* prefs = state.get();
        // This hook is static and captures a bare pointer to the state, so it is valid only while
        // this fixture lives. The destructor clears it.
        Matcher::sortingAllowed = [prefs] { return prefs->prefs().sortWithClaude; };
        answers = std::make_unique<AnswerBook>(t.rt());

        ClaudeClient::Links links;
        links.backend = {QString::fromStdString(server.baseAddress()),
                         QString::fromLatin1(standin::BackendStandin::kPublishableKey)};
        links.account.validAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> copy = token;
            co_return copy;
        };
        // Does nothing, so a refused token would not be renewed in this test.
        links.account.handleUnauthorized = []() -> QCoro::Task<void> { co_return; };
        links.secrets = &secrets;
        // The direct address leads to the loopback server too, so a question sent that way would
        // also stay on this machine. The request count at the end of the test shows that the
        // backend route was the one taken.
        links.messagesAddress = QString::fromStdString(server.baseAddress());
        links.network = network;
        Matcher::Links m;
        m.runtime = &t.rt();
        m.client = std::make_shared<ClaudeClient>(t.rt(), links);
        m.answers = answers.get();
        m.signedIn = [] { return true; };
        pipeline = std::make_unique<MatcherSorter>(m);
        counting = std::make_unique<CountingSorter>(*pipeline);
        // The clock is fake but the loopback replies take real time, so waiting goes by the number
        // of open questions and not by seconds. WaitForMoreEvents sleeps until an event arrives
        // instead of spinning.
        waitForAnswers = [this] {
            while (counting->inFlight > 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
    }

    ~RealMorning()
    {
        // The brain was started with the counting sorter and must go before it. Settling next lets
        // work already under way finish while the members it uses still exist.
        brain.reset();
        settle();
        // The static hook and the recorded failure outlive this object. Left in place, the hook
        // would point to a destroyed state, and the failed question of this morning would carry
        // over into the next test.
        Matcher::sortingAllowed = nullptr;
        ClaudeClient::clearFailure();
    }

    // Call it before the place is shown, because the question goes out while the run goes on.
    void modelAnswers(const std::string& answer) { server.setSortAnswer(200, modelSays(answer)); }
};

} // namespace

TEST(BrainMorning, AMorningLeavesTheFilesItShould)
{
    RealMorning m;
    WorkThread budget = makeThreadRecord(text("budget"), text("Budget 2027"));
    WorkThread acme = makeThreadRecord(text("acme-site"), text("Acme website"));
    // The only thread with a hint. When the AI fails on "Acme pricing draft", this word alone has
    // to lead to the thread.
    acme.hints = {text("acme")};
    WorkThread launch = makeThreadRecord(text("launch"), text("Product launch"));
    m.store->setThreads({budget, acme, launch});
    m.store->save();

    m.start(*m.counting);
    // Set after the start, because the rules belong to the brain. The last argument makes the rule
    // confirmed, which shows later as the label "confirmed" with confidence 1.0 and as
    // "confirmed":true in rules.json.
    m.brain->rules().setRule(Sighting{text("Editor"), text("org.example.Editor"), text("Budget.ods — Finance"), std::nullopt,
                                      m.t.clock.now(), std::nullopt, false},
                             text("budget"), true);

    QList<Stay> stays;
    // Shows a window for the given number of seconds, the first two included, and notes when it
    // came to the front. The end is left open.
    const auto place = [&](const RunningApp& app, const char* title, std::optional<QString> address, int seconds) {
        m.show(app, text(title), address);
        m.run(2); // the browser's tab answer takes a tick
        // Read after the two ticks and not right after show(), so that the sighting with its
        // address is the one in front.
        const QDateTime start = m.frontStart();
        m.run(seconds - 2);
        stays.append({start, QDateTime()});
    };
    // A standing rule: no question.
    place(MorningFixture::editorApp(), "Budget.ods — Finance", std::nullopt, 120);
    // The AI fails, so the thread's word decides.
    m.server.setSortAnswer(500, "{\"error\":\"overloaded\"}");
    place(MorningFixture::chromeApp(), "Acme pricing draft", text("https://acme.example.com/pricing"), 60);
    // At 0.9 the answer does more than sort the window: it also teaches a rule and moves the
    // thread's last place, as the expected files below show.
    m.modelAnswers(R"({"thread": "launch", "confidence": 0.9, "name": ""})");
    place(MorningFixture::chromeApp(), "Launch checklist", text("https://notes.example.com/launch-checklist"), 60);
    // At 0.79 the window still goes to the launch, but the entry is marked as leaned, no rule is
    // learned and the last place stays at the checklist.
    m.modelAnswers(R"({"thread": "launch", "confidence": 0.79, "name": ""})");
    // The press kit says nothing of the launch itself: the AI leaned on the place before.
    place(MorningFixture::chromeApp(), "Press kit", text("https://drive.example.com/presskit"), 60);
    // A chat app is talk without a question.
    place(MorningFixture::slackApp(), "general - Team", std::nullopt, 30);
    m.brain->pause(true);
    // These five minutes belong to no place: no entry is expected for them, and nothing may be in
    // front while they pass.
    m.run(300);
    EXPECT_FALSE(m.brain->currentSighting());
    m.brain->unpause();
    m.modelAnswers(R"({"thread": null, "confidence": 0.4, "name": "Roadmap Q3"})");
    // 310 seconds is past the five minutes a work-like place needs before it is proposed as a
    // thread.
    place(MorningFixture::chromeApp(), "Roadmap Q3", text("https://docs.example.com/d/roadmap/edit"), 310);
    // Leaving it proposes it; the join question finds no thread it continues.
    m.modelAnswers(R"({"thread": null})");
    m.showNothing();
    m.run(1);
    // Taken after the one second in which the loop notices the empty front, so it is the end of
    // the last stay and also the moment the new thread is made.
    const QDateTime leftAt = m.t.clock.now();
    // Each stay ends at the start of the next and the last one at leftAt. For the talk stay this
    // gives an end some 300 seconds late, since the pause lies between, so it is set by hand
    // below.
    for (int i = 0; i < stays.size(); ++i)
        stays[i].end = i + 1 < stays.size() ? stays[i + 1].start : leftAt;
    stays[4].end = stays[4].start.addSecs(30); // the pause ended the talk stay
    // The new thread exists only once the join answer is in, so the open question has to be
    // finished and the writes flushed before any file is read.
    m.settle();
    m.t.flush();

    // --- threads.json
    const Json threads = fileJson(m.store->filePath());
    // The times are missing here because they are known only after the run; they are added below.
    // Addresses are kept without their scheme, and the candidate's id drops the last part of the
    // address: docs.example.com/d/roadmap/edit becomes site:docs.example.com/d/roadmap.
    Json expectedThreads = Json::parse(R"([
      {"adopted":false,"hints":[],"id":"budget","named":false,"needs":[],"notes":[],"relevance":0.5,
       "settled":false,"status":"open","title":"Budget 2027",
       "lastLocation":{"app":"Editor","bundleID":"org.example.Editor","title":"Budget.ods — Finance"}},
      {"adopted":false,"hints":["acme"],"id":"acme-site","named":false,"needs":[],"notes":[],"relevance":0.5,
       "settled":false,"status":"open","title":"Acme website"},
      {"adopted":false,"hints":[],"id":"launch","named":false,"needs":[],"notes":[],"relevance":0.5,
       "settled":false,"status":"open","title":"Product launch",
       "lastLocation":{"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Launch checklist",
                       "url":"notes.example.com/launch-checklist"}},
      {"adopted":false,"fromCandidate":"bundle|site:docs.example.com/d/roadmap","hints":[],"id":"roadmap-q3",
       "named":false,"needs":[],"notes":[],"relevance":0.5,"settled":false,"status":"open","title":"Roadmap Q3",
       "lastLocation":{"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Roadmap Q3",
                       "url":"docs.example.com/d/roadmap/edit"}}
    ])");
    // The rule moved the budget's last place, the 0.9 answer the launch's; words alone and
    // the 0.79 answer moved nothing. The new thread starts at the place it was made from.
    expectedThreads[0]["lastLocation"]["at"] = expectedThreads[0]["lastTouched"] = iso(stays[0].start);
    expectedThreads[2]["lastLocation"]["at"] = expectedThreads[2]["lastTouched"] = iso(stays[2].start);
    expectedThreads[3]["lastLocation"]["at"] = expectedThreads[3]["lastTouched"] = iso(leftAt);
    // Holds the time the program made the thread and not a flag. It equals leftAt because the fake
    // clock stood still during the join question.
    expectedThreads[3]["startedByTolm"] = iso(leftAt);
    EXPECT_EQ(threads["threads"], expectedThreads) << threads.dump(2);

    // --- days/2026-03-05.json
    const Json day = fileJson(m.t.rt().dataPath(QStringLiteral("days/2026-03-05.json")));
    // Six entries for six places. The "how" field tells which step decided: the rule, the hints
    // after the failed question, the AI, or the talk check that asks nothing.
    const Json expectedEntries = Json::parse(R"([
      {"app":"Editor","bundleID":"org.example.Editor","title":"Budget.ods — Finance",
       "match":{"kind":"thread","threadID":"budget","label":"confirmed","confidence":1.0,"how":"rule"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Acme pricing draft","url":"acme.example.com/pricing",
       "match":{"kind":"thread","threadID":"acme-site","label":"guessed","confidence":0.7,"how":"hints"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Launch checklist","url":"notes.example.com/launch-checklist",
       "match":{"kind":"thread","threadID":"launch","label":"guessed","confidence":0.9,"how":"claude"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Press kit","url":"drive.example.com/presskit",
       "match":{"kind":"thread","threadID":"launch","label":"guessed","confidence":0.79,"how":"claude","leaned":true}},
      {"app":"Slack","bundleID":"com.tinyspeck.slackmacgap","title":"general - Team",
       "match":{"kind":"unknown","label":"seen","confidence":0.0,"how":"talk"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Roadmap Q3","url":"docs.example.com/d/roadmap/edit",
       "match":{"kind":"new","label":"guessed","confidence":0.4,"newName":"Roadmap Q3","how":"claude"}}
    ])");
    // An assertion that stops the test, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(day["entries"].size(), expectedEntries.size()) << day.dump(2);
    for (size_t i = 0; i < expectedEntries.size(); ++i) {
        Json expected = expectedEntries[i];
        expected["start"] = iso(stays[int(i)].start);
        expected["end"] = iso(stays[int(i)].end);
        EXPECT_EQ(day["entries"][i], expected) << i;
    }
    // Only the roadmap page is a candidate. The other places went to a thread or were talk, and
    // such places are not collected.
    ASSERT_EQ(day["candidates"].size(), 1u);
    const Json& candidate = day["candidates"][0];
    EXPECT_EQ(candidate["id"], "bundle|site:docs.example.com/d/roadmap");
    EXPECT_EQ(candidate["decision"], "auto");
    EXPECT_EQ(candidate["workLike"], true);
    EXPECT_EQ(candidate["seconds"], 310);
    EXPECT_EQ(candidate["visits"], 1);
    EXPECT_EQ(candidate["places"], Json::array({"docs.example.com/d/roadmap/edit"}));

    // --- seen/2026-03-05.jsonl
    const QList<Json> seen = lines(m.t.rt().dataPath(QStringLiteral("seen/2026-03-05.jsonl")));
    // A visit younger than two minutes when a pause begins is dropped, not logged.
    QList<Stay> logged = stays;
    // Index 4 is the chat stay of 30 seconds. It is missing only from this log; the day file above
    // still has its entry.
    logged.removeAt(4);
    ASSERT_EQ(seen.size(), logged.size());
    for (int i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(seen[i]["start"], iso(logged[i].start)) << i;
        EXPECT_EQ(seen[i]["end"], iso(logged[i].end)) << i;
        EXPECT_EQ(seen[i]["seconds"], logged[i].start.secsTo(logged[i].end)) << i;
    }
    EXPECT_EQ(m.brain->savePoints(), 4);
    EXPECT_EQ(m.brain->pulses(), 3);

    // --- rules.json: the budget rule, the one the 0.9 answer taught, the new thread's
    const Json rules = fileJson(m.t.rt().dataPath(QStringLiteral("rules.json")));
    // Only the three fields that matter here are copied over. The whole file is printed if the
    // comparison fails.
    Json taught = Json::array();
    for (const auto& r : rules)
        taught.push_back(Json{{"place", r["place"]}, {"threadID", r["threadID"]}, {"confirmed", r["confirmed"]}});
    // The order is the order in which the rules came about. A window without an address is known
    // by its title in lower case, a page by its address. The pricing page and the press kit taught
    // nothing.
    EXPECT_EQ(taught, Json::parse(R"([
      {"place":"budget.ods — finance","threadID":"budget","confirmed":true},
      {"place":"notes.example.com/launch-checklist","threadID":"launch","confirmed":false},
      {"place":"docs.example.com/d/roadmap/edit","threadID":"roadmap-q3","confirmed":false}
    ])")) << rules.dump(2);

    // --- api-log/2026-03-05.jsonl: every question sent, in order
    m.t.flush();
    // The log is named after the day, so the clock must still be on the same day as the questions.
    const QList<Json> asked = lines(RequestLog::fileFor(m.t.rt(), m.t.clock.now()));
    Json purposes = Json::array();
    for (const auto& l : asked) {
        purposes.push_back(l["purpose"]);
        EXPECT_EQ(l["model"], "claude-haiku-5-5");
    }
    // Pricing draft, checklist, press kit and roadmap each asked once, then the join question
    // followed. The budget rule and the chat app asked nothing, and the failed question is logged
    // like the others.
    EXPECT_EQ(purposes, Json::parse(R"(["match","match","match","match","join"])"));
    ASSERT_EQ(asked.size(), 5);
    // The log keeps the model's own text, without the body that modelSays() wrapped around it.
    EXPECT_EQ(asked[1]["answer"], R"({"thread": "launch", "confidence": 0.9, "name": ""})");
    EXPECT_EQ(asked[4]["answer"], R"({"thread": null})");
    // As many requests as log lines, so the question that got status 500 was not sent a second
    // time.
    EXPECT_EQ(m.server.requests("POST", "/functions/v1/sort").size(), 5u);
}

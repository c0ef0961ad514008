#include "BackendFixture.h"
#include "backend/ClaudeClient.h"
#include "model/ThreadStore.h"
#include "views/setup/DescribeView.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using Standin = standin::BackendStandin;

namespace {

WorkThread thread(const QString& id, const QString& title, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = title;
    t.status = status;
    return t;
}

QStringList ids(const ThreadStore& store)
{
    QStringList out;
    for (const auto& t : store.threads())
        out.append(t.id);
    return out;
}

// A describe panel over a thread store in a temporary data folder, talking to the
// loopback stand-in of the backend and of the model provider.
struct DescribeFlow : ::testing::Test, BackendFixture {
    ThreadStore store{t.rt()};
    std::optional<QString> token;
    int done = 0;

    void SetUp() override { ClaudeClient::clearFailure(); }

    std::shared_ptr<const ClaudeClient> client(bool withBackend)
    {
        ClaudeClient::Links links;
        if (withBackend)
            links.backend = config();
        links.account.validAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> copy = token;
            co_return copy;
        };
        links.account.handleUnauthorized = []() -> QCoro::Task<void> { co_return; };
        links.messagesAddress = QString::fromStdString(server.baseAddress());
        links.network = network;
        return std::make_shared<const ClaudeClient>(t.rt(), links);
    }

    std::unique_ptr<DescribeView> view(std::shared_ptr<const ClaudeClient> c, bool compact = false)
    {
        return std::make_unique<DescribeView>(
            DescribeView::Links{&store, std::move(c), compact, [this] { ++done; }});
    }

    // Signed in to the hosted backend.
    std::unique_ptr<DescribeView> hosted()
    {
        token = QString::fromStdString(server.signIn("sam@example.com").accessToken);
        return view(client(true));
    }

    // Straight to the model provider with the user's key (outside a test copy).
    std::unique_ptr<DescribeView> direct()
    {
        t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
        t.env.vars.insert(QStringLiteral("ANTHROPIC_API_KEY"), QString::fromLatin1(Standin::kModelKey));
        t.restart();
        return view(client(false));
    }

    void setProposals(DescribeView& v, const QString& answer)
    {
        v.readProposals(answer);
        ASSERT_TRUE(v.choosing());
    }

    QByteArray threadsFile() { return readFile(store.filePath()); }
};

// The model's answer as the stand-in sends it back on either route.
std::string modelAnswer(const std::string& text)
{
    return Json{{"content", {{{"type", "text"}, {"text", text}}}}, {"usage", {{"input_tokens", 9}, {"output_tokens", 2}}}}
        .dump();
}

const char* const kTwo = R"({"threads": [{"title": "Landing page bold cut", "words": ["Acme", "Q3 Deck"]},)"
                         R"( {"title": "Licence pricing", "words": ["tiers"]}]})";

} // namespace

TEST_F(DescribeFlow, HostedRouteSendsTheBodyAndKeepsProposals)
{
    store.setThreads({thread(QStringLiteral("tax"), QStringLiteral("Tax return")),
                      thread(QStringLiteral("old"), QStringLiteral("Old deck"), QStringLiteral("closed"))});
    auto v = hosted();
    server.setSortAnswer(200, modelAnswer(std::string("Here you go:\n") + kTwo));
    v->setText(QStringLiteral("  Landing page for Acme\nand licence pricing "));

    auto task = v->start();
    EXPECT_TRUE(v->working());
    EXPECT_EQ(v->startTitle(), QStringLiteral("Reading\u2026"));
    EXPECT_FALSE(v->canStart());
    run(std::move(task));

    EXPECT_FALSE(v->working());
    EXPECT_FALSE(v->failed());
    ASSERT_EQ(v->proposals().size(), 2);
    EXPECT_EQ(v->pickedList(), (QStringList{QStringLiteral("Landing page bold cut"), QStringLiteral("Licence pricing")}));
    EXPECT_EQ(v->countLine(), QStringLiteral("Vesk found 2. Untick any you do not want."));
    EXPECT_EQ(v->addTitle(), QStringLiteral("Add 2 threads"));

    const auto sent = server.requests("POST", "/functions/v1/sort");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent[0].body),
              (Json{{"text", "  Landing page for Acme\nand licence pricing "},
                    {"existing", {"Tax return"}},
                    {"purpose", "describe"}}));

    // Add: the two threads follow the stored ones in threads.json.
    v->createThreads();
    QStringList onDisk;
    for (const WorkThread& th : ThreadStore::decode(threadsFile()))
        onDisk.append(th.id);
    EXPECT_EQ(onDisk, (QStringList{QStringLiteral("tax"), QStringLiteral("old"), QStringLiteral("landing-page-bold-cut"),
                                   QStringLiteral("licence-pricing")}));
    EXPECT_EQ(done, 1);
}

TEST_F(DescribeFlow, DirectRouteSendsModelTokensThinkingAndTexts)
{
    auto v = direct();
    store.setThreads({thread(QStringLiteral("a"), QStringLiteral("Landing page")),
                      thread(QStringLiteral("b"), QStringLiteral("Tax return"))});
    server.setMessagesAnswer(200, modelAnswer(kTwo));
    v->setText(QStringLiteral("Search ads keywords for Acme\n"));
    run(v->start());
    t.flush();
    EXPECT_EQ(v->proposals().size(), 2);

    const auto sent = server.requests("POST", "/v1/messages");
    ASSERT_EQ(sent.size(), 1u);
    const Json body = Json::parse(sent[0].body);
    EXPECT_EQ(body["model"], "claude-sonnet-5-5");
    EXPECT_EQ(body["max_tokens"], 900);
    EXPECT_EQ(body["thinking"], (Json{{"type", "between_tools"}}));
    EXPECT_EQ(QString::fromStdString(body["system"].get<std::string>()),
              DescribeView::describePrompt({QStringLiteral("Landing page"), QStringLiteral("Tax return")}));
    EXPECT_EQ(body["messages"], (Json::array({{{"role", "user"}, {"content", "Search ads keywords for Acme\n"}}})));
}

TEST_F(DescribeFlow, BadAnswersSetTheirFlagsAndCreateNothing)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool failed;
        bool onlyFields;
    };
    const Case cases[] = {
        {"garbled", 200, modelAnswer("Sorry, I cannot help with that."), true, false},
        {"empty list", 200, modelAnswer(R"({"threads": []})"), true, false},
        {"vague", 200,
         modelAnswer(R"({"threads": [{"title": "Marketing", "words": []}, {"title": "Research", "words": []}]})"),
         false, true},
        {"server error", 500, R"({"error": "boom"})", true, false},
        {"empty answer", 200, modelAnswer(" \n "), true, false},
    };
    auto v = hosted();
    v->setText(QStringLiteral("Pricing page and onboarding"));
    for (const Case& c : cases) {
        server.setSortAnswer(c.status, c.body);
        run(v->start());
        EXPECT_FALSE(v->working()) << c.name;
        EXPECT_EQ(v->failed(), c.failed) << c.name;
        EXPECT_EQ(v->onlyFields(), c.onlyFields) << c.name;
        EXPECT_FALSE(v->choosing()) << c.name;
        EXPECT_EQ(v->status(), c.failed ? QStringLiteral("failed") : QStringLiteral("onlyFields")) << c.name;
        // Typing clears neither line; only the next request does.
        v->setText(v->text() + QLatin1Char(' '));
        EXPECT_EQ(v->failed(), c.failed) << c.name;
    }
    EXPECT_TRUE(store.threads().isEmpty());
    EXPECT_EQ(done, 0);
}

TEST_F(DescribeFlow, WithoutAClientTheRequestFails)
{
    auto v = view(nullptr, true);
    v->setText(QStringLiteral("Pricing page and onboarding"));
    EXPECT_EQ(v->status(), QString()); // no dictation hint: no such key here
    run(v->start());
    EXPECT_TRUE(v->failed());
    EXPECT_EQ(v->statusText(), QStringLiteral("That did not work. Try again in a moment."));
    EXPECT_TRUE(v->canStart());
}

TEST_F(DescribeFlow, AddWritesTheTickedThreads)
{
    auto v = view(nullptr);
    setProposals(*v, QString::fromUtf8(kTwo));
    v->toggle(QStringLiteral("Licence pricing"));
    EXPECT_EQ(v->addTitle(), QStringLiteral("Add 1 thread"));
    v->createThreads();

    EXPECT_EQ(done, 1);
    EXPECT_FALSE(v->choosing());
    EXPECT_TRUE(v->picked().isEmpty());
    EXPECT_TRUE(v->text().isEmpty());
    const QList<WorkThread> onDisk = ThreadStore::decode(threadsFile());
    ASSERT_EQ(onDisk.size(), 1);
    WorkThread expected = thread(QStringLiteral("landing-page-bold-cut"), QStringLiteral("Landing page bold cut"));
    expected.hints = {QStringLiteral("acme"), QStringLiteral("q3 deck")};
    EXPECT_EQ(onDisk[0], expected);
}

TEST_F(DescribeFlow, CreatingSkipsTakenIdsAndRepeatedTitles)
{
    struct Case {
        const char* name;
        QList<WorkThread> before;
        QStringList titles;
        QStringList untick;
        QStringList idsAfter; // "*" stands for a fresh UUID
    };
    const QString japanese = QStringLiteral("\u6599\u91d1\u30da\u30fc\u30b8");
    const Case cases[] = {
        {"slug of a closed thread", {thread(QStringLiteral("tax-return"), QStringLiteral("Tax"), QStringLiteral("closed"))},
         {QStringLiteral("Tax return")}, {}, {}},
        {"two titles, one slug", {}, {QStringLiteral("Tax return"), QStringLiteral("Tax-return")}, {},
         {QStringLiteral("tax-return")}},
        {"same title twice", {}, {QStringLiteral("Tax return"), QStringLiteral("Tax return")}, {},
         {QStringLiteral("tax-return")}},
        {"same title without a slug twice", {}, {japanese, japanese}, {}, {QStringLiteral("*")}},
        {"two titles without a slug", {}, {japanese, japanese + QStringLiteral("2")}, {},
         {QStringLiteral("*"), QStringLiteral("2")}},
        {"unticked are left", {}, {QStringLiteral("Tax return"), QStringLiteral("Offer letter")},
         {QStringLiteral("Tax return")}, {QStringLiteral("offer-letter")}},
        {"nothing ticked", {}, {QStringLiteral("Tax return")}, {QStringLiteral("Tax return")}, {}},
    };
    for (const Case& c : cases) {
        store.setThreads(c.before);
        done = 0;
        QStringList items;
        for (const QString& title : c.titles)
            items.append(QStringLiteral(R"({"title": "%1", "words": []})").arg(title));
        auto v = view(nullptr);
        v->readProposals(QStringLiteral(R"({"threads": [%1]})").arg(items.join(QLatin1Char(','))));
        for (const QString& title : c.untick)
            v->toggle(title);
        v->createThreads();

        QStringList got = ids(store).mid(int(c.before.size()));
        for (QString& id : got)
            if (QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(id).hasMatch())
                id = QStringLiteral("*");
        EXPECT_EQ(got, c.idsAfter) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_FALSE(v->choosing()) << c.name;
    }
}

TEST_F(DescribeFlow, DescribeAgainKeepsTheTextAndTheNextRequestResetsFlags)
{
    auto v = hosted();
    v->setText(QStringLiteral("Landing page for Acme"));
    server.setSortAnswer(200, modelAnswer(R"({"threads": [{"title": "Marketing", "words": []}]})"));
    run(v->start());
    ASSERT_TRUE(v->onlyFields());

    server.setSortAnswer(200, modelAnswer(kTwo));
    auto task = v->start();
    EXPECT_FALSE(v->onlyFields());
    EXPECT_FALSE(v->failed());
    run(std::move(task));
    ASSERT_TRUE(v->choosing());

    v->toggle(QStringLiteral("Landing page bold cut"));
    v->toggle(QStringLiteral("Licence pricing"));
    EXPECT_FALSE(v->canAdd());
    EXPECT_EQ(v->addTitle(), QStringLiteral("Add 0 threads"));
    v->describeAgain();
    EXPECT_FALSE(v->choosing());
    EXPECT_TRUE(v->picked().isEmpty());
    EXPECT_EQ(v->text(), QStringLiteral("Landing page for Acme"));
    EXPECT_EQ(done, 0);
}

TEST_F(DescribeFlow, AnAnswerAfterTheViewWentAwayIsDropped)
{
    auto v = hosted();
    server.setSortAnswer(200, modelAnswer(kTwo));
    v->setText(QStringLiteral("Landing page for Acme"));
    auto task = v->start();
    v.reset();
    run(std::move(task));
    EXPECT_TRUE(store.threads().isEmpty());
}

TEST(DescribeLooks, CompactAndSetupDiffer)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    DescribeView setup({&store, nullptr, false, {}});
    DescribeView home({&store, nullptr, true, {}});
    EXPECT_TRUE(setup.compactOff());
    EXPECT_EQ(setup.boxHeight(), 84);
    EXPECT_EQ(home.boxHeight(), 90);
    EXPECT_EQ(setup.startTitle(), QStringLiteral("Start"));
    EXPECT_EQ(home.startTitle(), QStringLiteral("Create threads"));
    EXPECT_EQ(setup.status(), QString());
    // No hint about a dictation key: F5 dictates nothing on this desktop.
    EXPECT_EQ(home.status(), QString());
    EXPECT_EQ(home.statusText(), QString());

    // Eleven visible characters (inner spaces count) do not start; twelve do.
    home.setText(QStringLiteral("  Pricing pag\n"));
    EXPECT_FALSE(home.canStart());
    home.requestStart();
    EXPECT_FALSE(home.working());
    EXPECT_EQ(home.running(), 0);
    home.setText(QStringLiteral("  Pricing page\n"));
    EXPECT_TRUE(home.canStart());
    // A text of spaces hides the placeholder but does not allow a start.
    home.setText(QStringLiteral("   "));
    EXPECT_FALSE(home.showsPlaceholder());
    EXPECT_FALSE(home.canStart());
}

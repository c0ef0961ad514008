#include "StoreFixture.h"

#include <QSignalSpy>
#include <QUrlQuery>

using namespace vesk;
using namespace vesk::test;
using Kind = AuthError::Kind;
using Stage = AccountStore::Stage;

namespace {
using SignIn = StoreFixture;
}

TEST_F(SignIn, AddressIsCheckedTrimmedAndLowerCased)
{
    for (const char* bad : {"sam@example", "sam.example.com", "   "}) {
        run(store->sendCode(bad));
        EXPECT_EQ(store->problem(), AuthError::server("email")) << bad;
        EXPECT_EQ(store->stage(), Stage::signedOut());
        EXPECT_FALSE(store->busy());
    }
    EXPECT_TRUE(server.requests().empty());

    run(store->sendCode("  Sam@Example.COM \n"));
    EXPECT_EQ(store->stage(), Stage::codeSent("sam@example.com"));
    EXPECT_EQ(store->codeSentAt(), t.clock.now());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(Json::parse(server.requests("POST", "/auth/v1/otp").back().body)["email"], "sam@example.com");
}

TEST_F(SignIn, CodeFailures)
{
    run(store->verifyCode("123456"));
    EXPECT_TRUE(server.requests().empty()) << "no code was sent";

    run(store->sendCode("sam@example.com"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString typed;
        AuthError expected;
    };
    const Case cases[] = {
        {"wrong code", [] {}, QStringLiteral("000000"), AuthError::of(Kind::wrongOrExpiredCode)},
        {"expired code", [&] { server.expireCodes(); }, QString(), AuthError::of(Kind::wrongOrExpiredCode)},
        {"rate limited", [&] { server.addFault({"POST", "/auth/v1/verify", 429, R"({"msg":"slow down"})"}); },
         QString(), AuthError::of(Kind::tooManyTries)},
        {"unreadable answer", [&] { server.addFault({"POST", "/auth/v1/verify", 200, "{}"}); }, QString(),
         AuthError::server("session")},
    };
    for (const auto& c : cases) {
        run(store->sendCode("sam@example.com"));
        c.arrange();
        const QString typed = c.typed.isEmpty() ? QString::fromStdString(*server.lastCode("sam@example.com")) : c.typed;
        run(store->verifyCode(typed));
        EXPECT_EQ(store->problem(), c.expected) << c.name;
        EXPECT_EQ(store->stage(), Stage::codeSent("sam@example.com")) << c.name;
        EXPECT_FALSE(store->busy()) << c.name;
        EXPECT_FALSE(store->session()) << c.name;
    }

    // The code request itself rate-limited: the stage stays.
    store->startOver();
    server.addFault({"POST", "/auth/v1/otp", 429, ""});
    run(store->sendCode("sam@example.com"));
    EXPECT_EQ(problemKind(), Kind::tooManyTries);
    EXPECT_EQ(store->stage(), Stage::signedOut());
    EXPECT_FALSE(store->codeSentAt());
}

TEST_F(SignIn, RightCodeSignsInRegistersAndLoads)
{
    run(store->sendCode("sam@example.com"));
    const std::string code = *server.lastCode("sam@example.com");
    run(store->verifyCode("12345")); // five digits: nothing at all
    EXPECT_EQ(count("POST", "/auth/v1/verify"), 0u);
    run(store->verifyCode(QString::fromStdString(code.substr(0, 3) + " " + code.substr(3))));
    drain();
    EXPECT_EQ(Json::parse(server.requests("POST", "/auth/v1/verify").back().body)["token"], code);
    EXPECT_EQ(store->stage(), Stage::signedIn());
    ASSERT_TRUE(store->session());
    EXPECT_EQ(store->session()->email, QStringLiteral("sam@example.com"));
    EXPECT_EQ(keychain(), store->session());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->codeSentAt());
    EXPECT_FALSE(store->busy());
    EXPECT_TRUE(debugLog().contains(" account: signed in\n"));
    EXPECT_TRUE(onList(store->session()->userID));
    ASSERT_EQ(store->macs().size(), 1);
    EXPECT_EQ(store->macs()[0].macID, store->macID());
    // Registration first, then the profile and the list.
    std::vector<std::string> order;
    for (const auto& r : server.requests())
        if (r.path.rfind("/rest/v1/", 0) == 0)
            order.push_back(r.method + " " + r.path);
    EXPECT_EQ(order, (std::vector<std::string>{"POST /rest/v1/macs", "GET /rest/v1/profiles", "GET /rest/v1/macs"}));
}

TEST_F(SignIn, StartOverAndJustDeleted)
{
    run(store->sendCode("sam@example.com"));
    run(store->sendCode("bad"));
    store->startOver();
    EXPECT_EQ(store->stage(), Stage::signedOut());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->codeSentAt());

    // A sign-in after a deletion clears the deletion notice.
    const AuthSession s = startSignedIn();
    run(store->requestDeleteCode());
    ASSERT_TRUE(run(store->deleteAccount(QString::fromStdString(*server.lastCode("sam@example.com")))));
    EXPECT_TRUE(store->justDeleted());
    run(store->sendCode("new@example.com"));
    run(store->verifyCode(QString::fromStdString(*server.lastCode("new@example.com"))));
    drain();
    EXPECT_FALSE(store->justDeleted());
    EXPECT_EQ(store->stage(), Stage::signedIn());
}

TEST_F(SignIn, GitHub)
{
    // No backend: nothing opens.
    make(BackendConfig{});
    store->signInWithGitHub();
    EXPECT_EQ(problemKind(), Kind::notConfigured);
    EXPECT_TRUE(web.opened.isEmpty());

    make();
    random.fail = true;
    store->signInWithGitHub();
    EXPECT_EQ(store->problem(), AuthError::server("random")) << "no sign-in without a secret verifier";
    EXPECT_TRUE(web.opened.isEmpty());
    random.fail = false;

    // A callback with no attempt pending is ignored.
    EXPECT_FALSE(store->handleAuthCallback(QUrl("tolm://auth?code=stolen")));

    store->signInWithGitHub();
    ASSERT_EQ(web.opened.size(), 1);
    EXPECT_EQ(store->problem(), AuthError::server("random")) << "an earlier problem stays while the browser is open";
    const auto back = server.authorizeRedirect(web.opened[0].toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    ASSERT_TRUE(back);
    EXPECT_FALSE(store->handleAuthCallback(QUrl("tolm://resume?code=x"))) << "not the sign-in address";
    const QUrl callback(QString::fromStdString(*back) + "&code=second");
    EXPECT_TRUE(store->handleAuthCallback(callback));
    EXPECT_TRUE(store->busy());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->handleAuthCallback(callback)) << "a second callback is ignored";
    drain();
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(store->stage(), Stage::signedIn()) << "the first code item was used";
    EXPECT_EQ(store->session()->email, QStringLiteral("octo@example.com"));
    EXPECT_EQ(count("POST", "/auth/v1/token"), 1u);
}

TEST_F(SignIn, GitHubCallbacksWithoutACodeAndCancelling)
{
    for (const char* address : {"tolm://auth", "tolm://auth?code=", "tolm://auth?error=access_denied"}) {
        store->signInWithGitHub();
        EXPECT_TRUE(store->handleAuthCallback(QUrl(address)));
        drain();
        EXPECT_EQ(store->problem(), AuthError::server("github")) << address;
        EXPECT_FALSE(store->busy());
    }
    EXPECT_EQ(count("POST", "/auth/v1/token"), 0u);

    store->signInWithGitHub();
    store->cancelGitHubSignIn();
    EXPECT_EQ(problemKind(), Kind::cancelled);
    EXPECT_FALSE(store->busy());
    EXPECT_FALSE(store->gitHubSignInPending());
    EXPECT_FALSE(store->handleAuthCallback(QUrl("tolm://auth?code=late")));

    // The browser could not be opened.
    web.fail = true;
    store->signInWithGitHub();
    EXPECT_EQ(store->problem(), AuthError::server("browser"));
    EXPECT_FALSE(store->gitHubSignInPending());
}

// Two clicks open two pages in the browser; whichever the user finishes in signs in,
// its code exchanged with its own attempt's verifier, and the waiting ends.
TEST_F(SignIn, TwoGitHubAttemptsEachFinishWithTheirOwnVerifier)
{
    for (const int finished : {0, 1}) {
        SCOPED_TRACE(finished == 0 ? "first page" : "second page");
        make();
        QSignalSpy waiting(store.get(), &AccountStore::gitHubWaitingChanged);
        store->signInWithGitHub();
        store->signInWithGitHub();
        ASSERT_EQ(web.opened.size(), 2);
        EXPECT_NE(web.opened[0], web.opened[1]) << "each page has its own challenge";
        EXPECT_TRUE(store->gitHubSignInPending());
        EXPECT_EQ(store->property("gitHubWaiting"), true);
        const auto back
            = server.authorizeRedirect(web.opened[finished].toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
        ASSERT_TRUE(back);
        const qsizetype before = waiting.size();
        EXPECT_TRUE(store->handleAuthCallback(QUrl(QString::fromStdString(*back))));
        EXPECT_FALSE(store->gitHubSignInPending());
        EXPECT_GT(waiting.size(), before);
        drain();
        EXPECT_EQ(store->stage(), Stage::signedIn());
        EXPECT_FALSE(store->problem());
        EXPECT_FALSE(store->busy());
        // The newest verifier is tried first; a code it does not fit is not used up.
        EXPECT_EQ(count("POST", "/auth/v1/token"), finished == 0 ? 2u : 1u);
        EXPECT_FALSE(store->handleAuthCallback(QUrl("tolm://auth?code=other"))) << "the other page's answer is late";
        web.opened.clear();
        server.clearRequests();
        run(store->signOut(false));
    }

    // Both refused: the newest attempt's refusal is told.
    store->signInWithGitHub();
    store->signInWithGitHub();
    EXPECT_TRUE(store->handleAuthCallback(QUrl("tolm://auth?code=unknown")));
    drain();
    EXPECT_EQ(store->stage(), Stage::signedOut());
    ASSERT_TRUE(store->problem());
    EXPECT_EQ(count("POST", "/auth/v1/token"), 2u);
}

TEST_F(SignIn, GitHubAttemptLapsesAfterTenMinutes)
{
    store->signInWithGitHub();
    ASSERT_EQ(web.opened.size(), 1);
    const auto back = server.authorizeRedirect(web.opened[0].toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    ASSERT_TRUE(back);
    advance(599);
    EXPECT_TRUE(store->gitHubSignInPending()) << "still waiting just before ten minutes";
    advance(1);
    EXPECT_FALSE(store->gitHubSignInPending());
    EXPECT_FALSE(store->handleAuthCallback(QUrl(QString::fromStdString(*back))))
        << "an address that turns up after the attempt lapsed signs nobody in";
    drain();
    EXPECT_EQ(store->stage(), Stage::signedOut());
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(count("POST", "/auth/v1/token"), 0u);

    // A new attempt starts its own ten minutes, and its answer is taken in time.
    store->signInWithGitHub();
    ASSERT_EQ(web.opened.size(), 2);
    const auto again = server.authorizeRedirect(web.opened[1].toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    ASSERT_TRUE(again);
    advance(599);
    EXPECT_TRUE(store->handleAuthCallback(QUrl(QString::fromStdString(*again))));
    drain();
    EXPECT_EQ(store->stage(), Stage::signedIn());
}

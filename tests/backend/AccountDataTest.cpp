#include "StoreFixture.h"
#include "support/PublishedProperty.h"

using namespace vesk;
using namespace vesk::test;
using Kind = AuthError::Kind;
using Stage = AccountStore::Stage;

namespace {

struct AccountData : StoreFixture {
    AuthSession s = startSignedIn();
    std::string uid = s.userID.toStdString();
};

} // namespace

TEST_F(AccountData, LoadingTheAccount)
{
    server.setProfile(uid, {std::nullopt, "Sam", "design"});
    server.putMacRow({uid, "A", "Desk", 1, 1772600000, std::nullopt});
    run(store->loadAccount());
    ASSERT_TRUE(store->profile());
    EXPECT_EQ(*store->profile(), (AccountProfile{std::nullopt, QStringLiteral("Sam"), QStringLiteral("design")}));
    ASSERT_EQ(store->macs().size(), 1);

    // "[]" for the profile keeps it; "[]" for the list empties it.
    server.addFault({"GET", "/rest/v1/profiles", 200, "[]"});
    server.addFault({"GET", "/rest/v1/macs", 200, "[]"});
    run(store->loadAccount());
    EXPECT_TRUE(store->profile());
    EXPECT_TRUE(store->macs().isEmpty());

    // A failed profile request still lets the list load; a bad row keeps the old list.
    server.addFault({"GET", "/rest/v1/profiles", 500, ""});
    run(store->loadAccount());
    EXPECT_EQ(store->macs().size(), 1);
    server.addFault({"GET", "/rest/v1/macs", 200, R"([{"mac_id":"A","name":"n","last_seen":"2026-01-31T09:05:00Z"}])"});
    run(store->loadAccount());
    EXPECT_EQ(store->macs().size(), 1);
    EXPECT_EQ(store->macs()[0].name, QStringLiteral("Desk"));
}

TEST_F(AccountData, ChangingTheAddress)
{
    struct Case {
        const char* typed;
        AuthError expected;
    };
    for (const auto& c : {Case{"nope", AuthError::server("email")}, Case{"  SAM@Example.com ", AuthError::server("sameEmail")}}) {
        run(store->changeEmail(c.typed));
        EXPECT_EQ(store->problem(), c.expected) << c.typed;
    }
    EXPECT_TRUE(server.requests().empty());

    server.signIn("taken@example.com");
    run(store->changeEmail("taken@example.com"));
    EXPECT_EQ(store->problem(), AuthError::server("emailTaken"));
    EXPECT_FALSE(store->newEmail());
    EXPECT_FALSE(store->busy());

    run(store->changeEmail("New@Example.com"));
    EXPECT_EQ(store->newEmail(), QStringLiteral("new@example.com"));
    EXPECT_EQ(store->codeSentAt(), t.clock.now());
    EXPECT_FALSE(store->problem());
    const auto put = server.requests("PUT", "/auth/v1/user").back();
    EXPECT_EQ(put.header("authorization"), "Bearer " + s.accessToken.toStdString());

    EXPECT_FALSE(run(store->confirmEmailChange("000000")));
    EXPECT_EQ(problemKind(), Kind::wrongOrExpiredCode);
    EXPECT_EQ(store->newEmail(), QStringLiteral("new@example.com"));
    EXPECT_FALSE(store->busy());

    store->cancelEmailChange();
    EXPECT_FALSE(store->newEmail());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->codeSentAt());
    EXPECT_FALSE(run(store->confirmEmailChange("123456"))) << "nothing pending";
}

TEST_F(AccountData, ConfirmingTheChangeWithEitherAnswer)
{
    for (const bool withSession : {true, false}) {
        SCOPED_TRACE(withSession ? "token response" : "user only, then a refresh");
        server.setEmailChangeAnswersWithSession(withSession);
        const std::string target = withSession ? "one@example.com" : "two@example.com";
        run(store->changeEmail(QString::fromStdString(target)));
        const size_t refreshes = count("POST", "/auth/v1/token");
        const std::string code = *server.lastCode(target);
        ASSERT_TRUE(run(store->confirmEmailChange(QString::fromStdString(code.substr(0, 2) + "-" + code.substr(2)))));
        const auto verify = Json::parse(server.requests("POST", "/auth/v1/verify").back().body);
        EXPECT_EQ(verify["type"], "email_change");
        EXPECT_EQ(verify["token"], code);
        EXPECT_EQ(store->session()->email, QString::fromStdString(target));
        EXPECT_EQ(keychain(), store->session());
        EXPECT_FALSE(store->newEmail());
        EXPECT_FALSE(store->codeSentAt());
        EXPECT_FALSE(store->busy());
        EXPECT_EQ(count("POST", "/auth/v1/token"), refreshes + (withSession ? 0 : 1));
        EXPECT_EQ(server.requests().back().path, "/rest/v1/macs") << "the account was reloaded before returning";
    }
    EXPECT_EQ(debugLog().count("account: email changed\n"), 2);

    // Neither the answer nor a refresh gives a session: the old one stays.
    server.setEmailChangeAnswersWithSession(false);
    const auto before = store->session();
    run(store->changeEmail("three@example.com"));
    server.addFault({"POST", "/auth/v1/token", 503, ""});
    EXPECT_FALSE(run(store->confirmEmailChange(QString::fromStdString(*server.lastCode("three@example.com")))));
    EXPECT_EQ(store->problem(), AuthError::server("503"));
    EXPECT_EQ(store->session(), before);
    EXPECT_EQ(store->newEmail(), QStringLiteral("three@example.com"));
}

TEST_F(AccountData, ConfirmationThatProvesAnotherAccountIsRefusedAndSaysSo)
{
    // The code check answers with a session, but of somebody else: that session is
    // not taken over, and the panel gets a problem to show instead of silence.
    const Json answer = sessionAnswerOf("other@example.com");
    run(store->changeEmail("new@example.com"));
    ASSERT_EQ(store->newEmail(), QStringLiteral("new@example.com"));
    server.addFault({"POST", "/auth/v1/verify", 200, answer.dump()});
    EXPECT_FALSE(run(store->confirmEmailChange("123456")));
    EXPECT_EQ(store->problem(), AuthError::server("emailWrongAccount")) << "not the deletion's refusal";
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(store->session(), s);
    EXPECT_EQ(keychain(), s);
    EXPECT_EQ(store->newEmail(), QStringLiteral("new@example.com")) << "the change is still pending";
    EXPECT_FALSE(debugLog().contains("account: email changed"));
}

TEST_F(AccountData, SavingTheProfileSendsOnlyWhatIsGiven)
{
    struct Case {
        std::optional<QString> name, callMe, workKind;
        Json body;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Sam"), std::nullopt, Json{{"call_me", "Sam"}}},
        {QString(""), std::nullopt, std::nullopt, Json{{"name", ""}}},
        {std::nullopt, std::nullopt, std::nullopt, Json::object()},
        {QStringLiteral("Sam Lee"), QStringLiteral("Sam"), QStringLiteral("law"),
         Json{{"name", "Sam Lee"}, {"call_me", "Sam"}, {"work_kind", "law"}}},
    };
    for (const auto& c : cases) {
        run(store->saveProfile(c.name, c.callMe, c.workKind));
        const auto patch = server.requests("PATCH", "/rest/v1/profiles").back();
        EXPECT_EQ(Json::parse(patch.body), c.body);
        EXPECT_EQ(patch.params.at("id"), "eq." + uid);
        EXPECT_EQ(server.requests().back().path, "/rest/v1/macs") << "reloaded";
    }
    EXPECT_EQ(store->profile()->workKind, QStringLiteral("law"));
}

TEST_F(AccountData, SigningAnotherMacOut)
{
    server.putMacRow({uid, "OTHER", "Laptop", 1, 2, std::nullopt});
    run(store->loadAccount());
    ASSERT_EQ(store->macs().size(), 1);
    run(store->signOutMac(store->macs()[0]));
    EXPECT_EQ(Json::parse(server.requests("POST", "/rest/v1/rpc/sign_out_mac").back().body), (Json{{"mac", "OTHER"}}));
    EXPECT_TRUE(store->macs().isEmpty());

    // Refused by the server: the list is loaded again all the same.
    server.putMacRow({uid, "OTHER", "Laptop", 1, 2, std::nullopt});
    server.addFault({"POST", "/rest/v1/rpc/sign_out_mac", 500, ""});
    run(store->signOutMac(AccountMac{QStringLiteral("OTHER"), {}, {}, {}}));
    EXPECT_EQ(store->macs().size(), 1);
    EXPECT_FALSE(store->problem());
}

TEST_F(AccountData, DeletingTheAccount)
{
    run(store->requestDeleteCode());
    EXPECT_EQ(store->codeSentAt(), t.clock.now());
    const std::string code = *server.lastCode("sam@example.com");

    EXPECT_FALSE(run(store->deleteAccount("000000")));
    EXPECT_EQ(problemKind(), Kind::wrongOrExpiredCode);
    EXPECT_FALSE(store->busy());

    // The function fails: still signed in with the old session.
    server.addFault({"POST", "/functions/v1/delete-account", 500, ""});
    EXPECT_FALSE(run(store->deleteAccount(QString::fromStdString(code))));
    EXPECT_EQ(store->problem(), AuthError::server("500"));
    EXPECT_EQ(store->session(), s);
    EXPECT_TRUE(server.emailOf(uid));

    // A code that proves another account never deletes anything.
    run(store->requestDeleteCode());
    const auto other = server.signIn("other@example.com");
    const Json foreign = {{"access_token", other.accessToken}, {"refresh_token", other.refreshToken},
                          {"expires_in", 3600}, {"user", {{"id", other.userId}, {"email", "sam@example.com"}}}};
    server.addFault({"POST", "/auth/v1/verify", 200, foreign.dump()});
    EXPECT_FALSE(run(store->deleteAccount(QString::fromStdString(*server.lastCode("sam@example.com")))));
    EXPECT_EQ(count("POST", "/functions/v1/delete-account"), 1u);
    EXPECT_TRUE(server.emailOf(other.userId));
    EXPECT_EQ(store->stage(), Stage::signedIn());

    // The right code, typed with a space and a hyphen.
    const std::string last = *server.lastCode("sam@example.com");
    EXPECT_TRUE(run(store->deleteAccount(QString::fromStdString(last.substr(0, 3) + " -" + last.substr(3)))));
    EXPECT_EQ(Json::parse(server.requests("POST", "/auth/v1/verify").back().body)["token"], last);
    EXPECT_EQ(server.requests("POST", "/functions/v1/delete-account").back().body, "{}");
    EXPECT_FALSE(server.emailOf(uid));
    EXPECT_TRUE(store->justDeleted());
    EXPECT_EQ(store->stage(), Stage::signedOut());
    EXPECT_FALSE(keychain());
    EXPECT_FALSE(store->busy());
    EXPECT_TRUE(debugLog().contains(" account: deleted\n"));

    // Without a session both steps do nothing.
    server.clearRequests();
    run(store->requestDeleteCode());
    EXPECT_FALSE(run(store->deleteAccount("123456")));
    EXPECT_TRUE(server.requests().empty());
}

TEST(AccountInitials, Table)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> email; // none: no session
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Anna Lena Maier"), QStringLiteral("a@x.de"), QStringLiteral("AL")},
        {QStringLiteral("Mary Ann Smith"), QStringLiteral("m@x.de"), QStringLiteral("MA")},
        {QStringLiteral("  jo\t"), QStringLiteral("q@x.de"), QStringLiteral("J")},
        {QStringLiteral("\u00dcnal \u00d6z"), QStringLiteral("q@x.de"), QStringLiteral("\u00dc\u00d6")},
        {QStringLiteral("3D Studio"), QStringLiteral("q@x.de"), QStringLiteral("S")},
        {QStringLiteral("123 456"), QStringLiteral("kim@x.de"), QStringLiteral("K")},
        {std::nullopt, QStringLiteral("x9@example.com"), QStringLiteral("X")},
        {std::nullopt, std::nullopt, QStringLiteral("\u00b7")},
        {QStringLiteral("123"), QStringLiteral("42@1.2"), QStringLiteral("\u00b7")},
        {QStringLiteral("\u3000Zoe\u00a0"), QStringLiteral("q@x.de"), QStringLiteral("Z")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountStore::initialsFor(c.name, c.email.value_or(QString())), c.expected)
            << (c.name ? c.name->toStdString() : "<no name>");
}

TEST_F(AccountData, InitialsFollowTheLoadedProfile)
{
    EXPECT_EQ(store->initials(), QStringLiteral("S")) << "from the address before the profile is loaded";
    server.setProfile(uid, {"Robin Hart", std::nullopt, std::nullopt});
    run(store->loadAccount());
    EXPECT_EQ(store->initials(), QStringLiteral("RH"));
}

TEST_F(AccountData, PublishedFieldsAreReadableAndAnnounceTheirChanges)
{
    // Read while signed in: the session says who and until when, never its tokens.
    PublishedProperty session(*store, "session");
    ASSERT_TRUE(session.published());
    const QVariantMap shown = session.read().toMap();
    EXPECT_EQ(shown.value(QStringLiteral("userID")), s.userID);
    EXPECT_EQ(shown.value(QStringLiteral("email")), QStringLiteral("sam@example.com"));
    EXPECT_FALSE(shown.value(QStringLiteral("expiresAt")).toString().isEmpty());
    for (const QVariant& value : shown) {
        EXPECT_NE(value.toString(), s.accessToken);
        EXPECT_NE(value.toString(), s.refreshToken);
    }

    server.setProfile(uid, {std::nullopt, "Sam", "design"});
    server.putMacRow({uid, "A", "Desk", 1, 1772600000, std::nullopt});
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void(const QVariant&)> expect;
    };
    const Case cases[] = {
        {"profile", [&] { run(store->loadAccount()); },
         [](const QVariant& v) {
             EXPECT_EQ(v.toMap().value(QStringLiteral("callMe")), QStringLiteral("Sam"));
             EXPECT_TRUE(v.toMap().value(QStringLiteral("name")).isNull());
         }},
        {"macs", [&] { run(store->loadAccount()); },
         [](const QVariant& v) {
             ASSERT_EQ(v.toList().size(), 1);
             EXPECT_EQ(v.toList()[0].toMap().value(QStringLiteral("name")), QStringLiteral("Desk"));
             EXPECT_EQ(v.toList()[0].toMap().value(QStringLiteral("macID")), QStringLiteral("A"));
         }},
        {"problem", [&] { run(store->sendCode(QStringLiteral("sam@example"))); },
         [](const QVariant& v) {
             EXPECT_EQ(v.toMap().value(QStringLiteral("kind")), QStringLiteral("server"));
             EXPECT_EQ(v.toMap().value(QStringLiteral("key")), QStringLiteral("email"));
         }},
        {"stage", [&] { run(store->sendCode(QStringLiteral("Kim@Example.com"))); },
         [](const QVariant& v) {
             EXPECT_EQ(v.toMap().value(QStringLiteral("kind")), QStringLiteral("codeSent"));
             EXPECT_EQ(v.toMap().value(QStringLiteral("email")), QStringLiteral("kim@example.com"));
         }},
        {"codeSentAt", [&] { run(store->sendCode(QStringLiteral("kim@example.com"))); },
         [&](const QVariant& v) { EXPECT_EQ(v.toDateTime(), t.clock.now()); }},
        {"session", [&] { store->signOutLocally(); }, [](const QVariant& v) { EXPECT_TRUE(v.isNull()); }},
    };
    for (const auto& c : cases) {
        PublishedProperty property(*store, c.name);
        ASSERT_TRUE(property.published()) << c.name;
        c.change();
        EXPECT_GE(property.notified(), 1) << c.name;
        c.expect(property.read());
    }
    EXPECT_EQ(PublishedProperty(*store, "stage").read().toMap().value(QStringLiteral("kind")), QStringLiteral("signedOut"));
}

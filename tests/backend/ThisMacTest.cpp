#include "StoreFixture.h"

#include <QUuid>

using namespace vesk;
using namespace vesk::test;
using Kind = AuthError::Kind;
using Stage = AccountStore::Stage;

namespace {

using ThisMac = StoreFixture;

const std::string kPatchPath = "/rest/v1/macs";

} // namespace

TEST_F(ThisMac, IdIsMadeOnceUpperCaseAndKeptInTheStandardSettings)
{
    const QString id = store->macID();
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(t.rt().standardDefaults().value("tolm.macID").toString(), id);
    make();
    EXPECT_EQ(store->macID(), id) << "reused by every later run";

    // Something that is not a UUID (it would go into request addresses) is replaced.
    t.rt().standardDefaults().setValue("tolm.macID", "x&user_id=eq.other");
    make();
    const QString fresh = store->macID();
    EXPECT_NE(fresh, id);
    EXPECT_FALSE(QUuid::fromString(fresh).isNull());
    EXPECT_EQ(t.rt().standardDefaults().value("tolm.macID").toString(), fresh);
}

TEST_F(ThisMac, HeartbeatOutcomes)
{
    struct Case {
        const char* name;
        bool rowExists;      // this Mac's row is in the table
        bool flag;           // "on the list" before the heartbeat
        bool accountExists;
        std::optional<std::string> patchAnswer; // scripted PATCH answer instead of the real one
        Stage stageAfter;
        std::optional<Kind> problem;
        bool flagAfter;
        size_t registrations;
        size_t accountChecks;
    };
    const Case cases[] = {
        {"row updated", true, false, true, std::nullopt, Stage::signedIn(), std::nullopt, true, 0, 0},
        {"never joined: registers", false, false, true, std::nullopt, Stage::signedIn(), std::nullopt, true, 1, 0},
        {"removed from elsewhere", false, true, true, std::nullopt, Stage::signedOut(), Kind::signedOut, false, 0, 1},
        {"account gone", false, true, false, std::nullopt, Stage::signedOut(), Kind::accountGone, false, 0, 1},
        {"[] and a line break is a row", false, true, true, "[]\n", Stage::signedIn(), std::nullopt, true, 0, 0},
        {"spaces and tabs around [] are trimmed", false, true, false, " \t[] ", Stage::signedOut(), Kind::accountGone,
         false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const AuthSession s = startSignedIn(std::string("hb") + std::to_string(&c - cases) + "@example.com");
        const std::string uid = s.userID.toStdString();
        server.setProfile(uid, {"Sam", std::nullopt, std::nullopt});
        if (c.rowExists)
            server.putMacRow({uid, store->macID().toStdString(), "Desk", 1, 1, std::nullopt});
        setOnList(s.userID, c.flag);
        if (!c.accountExists)
            server.deleteUser(uid);
        if (c.patchAnswer)
            server.addFault({"PATCH", kPatchPath, 200, *c.patchAnswer});

        run(store->heartbeat());
        drain();
        EXPECT_EQ(store->stage(), c.stageAfter);
        EXPECT_EQ(problemKind(), c.problem);
        EXPECT_EQ(onList(s.userID), c.flagAfter);
        EXPECT_EQ(count("POST", "/rest/v1/macs"), c.registrations);
        const auto patch = server.requests("PATCH", kPatchPath);
        ASSERT_EQ(patch.size(), 1u);
        EXPECT_EQ(patch[0].params.at("user_id"), "eq." + uid);
        EXPECT_EQ(patch[0].params.at("mac_id"), "eq." + store->macID().toStdString());
        EXPECT_EQ(patch[0].header("prefer"), "return=representation");
        const auto body = Json::parse(patch[0].body);
        EXPECT_EQ(body["last_seen"], IsoDate::format(t.clock.now()).toStdString());
        EXPECT_EQ(body["session_id"], s.sessionID()->toStdString());
        size_t checks = 0;
        for (const auto& r : server.requests("GET", "/rest/v1/profiles"))
            checks += r.params.at("select") == "id";
        EXPECT_EQ(checks, c.accountChecks);
        if (c.stageAfter == Stage::signedIn()) {
            ASSERT_TRUE(store->profile()) << "the account was loaded";
            EXPECT_EQ(store->profile()->name, QStringLiteral("Sam"));
        }
    }
}

TEST_F(ThisMac, HeartbeatFailuresLeaveTheSessionAsItWas)
{
    const AuthSession s = startSignedIn();
    setOnList(s.userID, true);
    server.addFault({"PATCH", kPatchPath, 500, ""});
    run(store->heartbeat());
    EXPECT_EQ(store->session(), s);
    EXPECT_FALSE(store->problem());
    EXPECT_EQ(count("POST", "/auth/v1/token"), 0u);

    // A refused token costs a refresh; the user stays signed in when it works.
    server.addFault({"PATCH", kPatchPath, 401, R"({"msg":"JWT expired"})"});
    run(store->heartbeat());
    EXPECT_EQ(count("POST", "/auth/v1/token"), 1u);
    EXPECT_EQ(store->stage(), Stage::signedIn());
    EXPECT_NE(store->session()->accessToken, s.accessToken);

    // The same, with the account check refused and the refresh refused too: signed out.
    server.removeMacRow(s.userID.toStdString(), store->macID().toStdString());
    server.addFault({"GET", "/rest/v1/profiles", 401, ""});
    server.revokeSessions(s.userID.toStdString());
    run(store->heartbeat());
    EXPECT_EQ(store->stage(), Stage::signedOut());
    EXPECT_EQ(problemKind(), Kind::signedOut);

    // Offline: nothing changes.
    const AuthSession again = startSignedIn();
    server.stop();
    run(store->heartbeat());
    EXPECT_EQ(store->session(), again);
    EXPECT_FALSE(store->problem());
}

TEST_F(ThisMac, HeartbeatSendsNothingWhenSignedOutOrWithoutBackend)
{
    run(store->heartbeat());
    AuthClient::saveSession(t.rt(), secrets, sessionFor("x@example.com"));
    server.clearRequests();
    make(BackendConfig{});
    EXPECT_EQ(store->stage(), Stage::signedIn());
    run(store->heartbeat());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ThisMac, HeartbeatsRunAtStartAndOnWake)
{
    startSignedIn();
    store->start();
    drain();
    EXPECT_EQ(count("PATCH", kPatchPath), 1u);
    wake.wake();
    drain();
    EXPECT_EQ(count("PATCH", kPatchPath), 2u);
}

TEST_F(ThisMac, RegistrationSendsTheRowAndLogsFailures)
{
    const AuthSession s = startSignedIn();
    computer.name = QStringLiteral("Sam's Desk");
    run(store->registerThisMac());
    auto rows = server.macRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Sam's Desk");
    EXPECT_EQ(rows[0].sessionId, s.sessionID()->toStdString());
    EXPECT_TRUE(onList(s.userID));
    const auto post = server.requests("POST", "/rest/v1/macs").back();
    EXPECT_EQ(post.target, "/rest/v1/macs?on_conflict=user_id,mac_id");
    EXPECT_EQ(post.header("prefer"), "resolution=merge-duplicates");

    computer.name.clear();
    run(store->registerThisMac());
    rows = server.macRows();
    ASSERT_EQ(rows.size(), 1u) << "the upsert keeps one row";
    EXPECT_EQ(rows[0].name, "This computer");

    setOnList(s.userID, false);
    server.stop();
    run(store->registerThisMac());
    EXPECT_FALSE(onList(s.userID));
    EXPECT_TRUE(debugLog().endsWith(" account: this computer could not join the list yet: offline\n"));
}

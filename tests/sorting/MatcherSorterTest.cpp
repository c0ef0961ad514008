/*
 * Runs one table of cases through MatcherSorter::mayAsk(), with a new client and sorter for each
 * row. The sorting switch is a static hook on Matcher that outlives the sorter, so each row sets
 * or clears it before asking.
 */
#include "backend/ClaudeClient.h"
#include "sorting/MatcherSorter.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

TEST(MatcherSorter, TheAIMayBeAskedWhileSortingIsOnAndTheUserIsSignedInWhereABackendIsUsed)
{
    struct Case {
        const char* name;
        std::optional<bool> sortingSwitch; // none: no hook installed
        bool backend;
        bool signedIn;
        bool mayAsk;
    };
    const Case cases[] = {
        {"no hook, direct route", std::nullopt, false, false, true},
        {"switch on, direct route", true, false, false, true},
        {"switch off", false, false, true, false},
        {"backend, signed in", true, true, true, true},
        {"backend, signed out", true, true, false, false},
        {"backend, switch off", false, true, true, false},
    };
    TestRuntime t;
    for (const Case& c : cases) {
        ClaudeClient::Links client;
        // Without a backend the sign-in state doesn't count: the first row is signed out and may
        // still ask.
        if (c.backend)
            client.backend = {QStringLiteral("http://127.0.0.1:9"), QStringLiteral("publishable")};
        Matcher::Links links;
        links.runtime = &t.rt();
        links.client = std::make_shared<ClaudeClient>(t.rt(), client);
        const bool signedIn = c.signedIn;
        links.signedIn = [signedIn] { return signedIn; };
        MatcherSorter sorter(links);
        if (c.sortingSwitch) {
            const bool on = *c.sortingSwitch;
            Matcher::sortingAllowed = [on] { return on; };
        } else {
            Matcher::sortingAllowed = nullptr;
        }
        EXPECT_EQ(sorter.mayAsk(), c.mayAsk) << c.name;
    }
    // A hook left behind would still answer in tests that run later in the same process.
    Matcher::sortingAllowed = nullptr;
}

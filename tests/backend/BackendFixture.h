#pragma once

#include "BackendStandin.h"
#include "backend/AuthClient.h"
#include "backend/EphemeralNetwork.h"
#include "support/TestRuntime.h"

#include <QCoroTask>

#include <memory>

namespace vesk::test {

// A run with a loopback stand-in of the backend whose clock follows the test's clock.
struct BackendFixture {
    TestRuntime t;
    standin::BackendStandin server;
    std::shared_ptr<QNetworkAccessManager> network = makeEphemeralNetwork();

    BackendFixture()
    {
        server.start();
        syncClock();
    }

    BackendConfig config() const
    {
        return {QString::fromStdString(server.baseAddress()),
                QString::fromLatin1(standin::BackendStandin::kPublishableKey)};
    }
    AuthClient client() const { return AuthClient(config(), network, t.clock); }
    void syncClock() { server.setNow(t.clock.now().toSecsSinceEpoch()); }
    void advance(double seconds)
    {
        t.clock.advance(seconds);
        syncClock();
    }
};

// Runs a coroutine to its end on the test's event loop.
template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace vesk::test

// The stand-in's model-provider route, which the AI client's tests talk to.
#include "BackendFixture.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoroNetworkReply>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using Standin = standin::BackendStandin;

namespace {

struct Reply {
    int status = 0;
    QByteArray body;
};

QCoro::Task<Reply> postMessages(std::shared_ptr<QNetworkAccessManager> network, QUrl url, QByteArray key,
                                QByteArray version)
{
    QNetworkRequest request(url);
    if (!key.isEmpty())
        request.setRawHeader("x-api-key", key);
    if (!version.isEmpty())
        request.setRawHeader("anthropic-version", version);
    request.setRawHeader("content-type", "application/json");
    QNetworkReply* reply = network->post(request, QByteArray(R"({"model":"m"})"));
    co_await reply;
    Reply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    co_return out;
}

} // namespace

TEST(StandinModel, MessagesRouteChecksItsKeyAndVersion)
{
    BackendFixture f;
    const QUrl url(QString::fromStdString(f.server.baseAddress()) + "/v1/messages");
    struct Case {
        QByteArray key, version;
        int status;
    };
    const Case cases[] = {
        {Standin::kModelKey, "2023-06-01", 200},
        {"wrong", "2023-06-01", 401},
        {"", "2023-06-01", 401},
        {Standin::kModelKey, "", 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(postMessages(f.network, url, c.key, c.version)).status, c.status) << c.key.toStdString();

    f.server.setMessagesAnswer(529, R"({"type":"error"})");
    const Reply scripted = run(postMessages(f.network, url, Standin::kModelKey, "2023-06-01"));
    EXPECT_EQ(scripted.status, 529);
    EXPECT_EQ(scripted.body, R"({"type":"error"})");
    EXPECT_EQ(f.server.requests("POST", "/v1/messages").back().body, R"({"model":"m"})");
}

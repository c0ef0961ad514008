#include "backend/Pkce.h"
#include "platform/fake/FakeRandom.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;

TEST(Pkce, KnownVerifierGivesTheKnownChallenge)
{
    // The worked example of the PKCE standard.
    EXPECT_EQ(Pkce::challengeFor(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST(Pkce, PairHasTheRightLengthsAlphabetAndIsFreshEachTime)
{
    FakeRandom random;
    const auto a = Pkce::make(random);
    const auto b = Pkce::make(random);
    ASSERT_TRUE(a && b);
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (const auto& p : {*a, *b}) {
        EXPECT_EQ(p.verifier.size(), 64);
        EXPECT_EQ(p.challenge.size(), 43);
        EXPECT_TRUE(alphabet.match(p.verifier).hasMatch()) << p.verifier.toStdString();
        EXPECT_TRUE(alphabet.match(p.challenge).hasMatch());
        EXPECT_EQ(p.challenge, Pkce::challengeFor(p.verifier));
    }
    EXPECT_NE(a->verifier, b->verifier);
    // Bytes that base64 turns into "+" and "/" come out as "-" and "_".
    EXPECT_EQ(Pkce::fromBytes(QByteArray(48, '\xff')).verifier, QString(64, QLatin1Char('_')));
    EXPECT_EQ(Pkce::fromBytes(QByteArray(48, '\xfb')).verifier.left(4), QStringLiteral("-_v7"));
}

TEST(Pkce, AFailingRandomSourceGivesNoPair)
{
    FakeRandom random;
    random.fail = true;
    EXPECT_FALSE(Pkce::make(random).has_value());
}

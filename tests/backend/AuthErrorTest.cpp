#include "backend/AuthError.h"

#include <gtest/gtest.h>

using namespace vesk;
using Kind = AuthError::Kind;

namespace {

struct Case {
    const char* name;
    int status;
    QByteArray body;
    AuthError expected;
};

} // namespace

TEST(AuthError, ErrorForTakesTheFirstRuleThatHolds)
{
    const Case cases[] = {
        {"429 whatever the body", 429, "email already registered, token expired", AuthError::of(Kind::tooManyTries)},
        {"rate limit words on 400", 400, "Email Rate Limit exceeded", AuthError::of(Kind::tooManyTries)},
        {"already been registered", 422, "A user with this email address has already been registered",
         AuthError::server("emailTaken")},
        {"email_exists code", 422, R"({"error_code":"email_exists"})", AuthError::server("emailTaken")},
        {"already registered", 400, "User already registered", AuthError::server("emailTaken")},
        {"taken beats expired", 400, "already registered, link expired", AuthError::server("emailTaken")},
        {"expired", 403, "Token has expired or is invalid", AuthError::of(Kind::wrongOrExpiredCode)},
        {"invalid", 400, "Invalid Refresh Token", AuthError::of(Kind::wrongOrExpiredCode)},
        {"otp", 400, "OTP mismatch", AuthError::of(Kind::wrongOrExpiredCode)},
        {"401 with expired is a code error", 401, "JWT expired", AuthError::of(Kind::wrongOrExpiredCode)},
        {"401 with empty body", 401, "", AuthError::of(Kind::signedOut)},
        {"500 empty", 500, "", AuthError::server("500")},
        {"not HTTP", 0, "", AuthError::server("0")},
        {"not UTF-8 is read as empty", 401, QByteArray("\xff\xfe invalid", 10), AuthError::of(Kind::signedOut)},
    };
    for (const auto& c : cases) {
        const AuthError got = AuthError::errorFor(c.status, c.body);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << got.description().toStdString();
    }
}

TEST(AuthError, EqualityAndDescription)
{
    EXPECT_EQ(AuthError::server("500"), AuthError::server("500"));
    EXPECT_NE(AuthError::server("500"), AuthError::server("0"));
    EXPECT_NE(AuthError::of(Kind::offline), AuthError::of(Kind::signedOut));
    EXPECT_EQ(AuthError::server("email").description(), QStringLiteral("server(\"email\")"));
    EXPECT_EQ(AuthError::of(Kind::offline).description(), QStringLiteral("offline"));
}

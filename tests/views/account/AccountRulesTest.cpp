// The account views' pure rules: code digits, the resend countdown, the no-email hint,
// the address checks and the plain-text runs of mixed-weight sentences.
#include "texts/Sentences.h"
#include "views/account/AccountTexts.h"
#include "views/account/CodeDigits.h"
#include "views/account/EmailAddress.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// U+1D7D7 MATHEMATICAL BOLD DIGIT NINE: a number outside the basic plane (two UTF-16 units).
const QString kWideNine = QString::fromUcs4(U"\U0001D7D7");

} // namespace

// Characters that are not digits go before the cut to six, so "123 456" is complete and loses
// nothing. The keep mode says which end survives when there are too many: "1234567" becomes 234567
// with last and 123456 with first.
TEST(CodeDigits, KeepsNumbersAndCutsAtSix)
{
    struct Case {
        QString typed;
        CodeKeep keep;
        QString expected;
    };
    const Case cases[] = {
        {"12a3", CodeKeep::last, "123"},
        {"123 456", CodeKeep::last, "123456"},
        {"123-456", CodeKeep::first, "123456"},
        {"1234567", CodeKeep::last, "234567"},
        {"1234567", CodeKeep::first, "123456"},
        {QStringLiteral("\u0661\u0662\u0663"), CodeKeep::first, QStringLiteral("\u0661\u0662\u0663")}, // Arabic-Indic
        {"abc", CodeKeep::first, ""},
        // A digit of two UTF-16 units counts once and is never cut in half.
        {"12345" + kWideNine + "7", CodeKeep::last, "2345" + kWideNine + "7"},
        {"12345" + kWideNine + "7", CodeKeep::first, "12345" + kWideNine},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeDigits(c.typed, c.keep), c.expected) << qPrintable(c.typed);
    }
    // The string holds seven UTF-16 units, five plain digits and one surrogate pair, but six
    // digits. QString::size() would give 7 here, so a test for a full code has to count with
    // codeLength.
    EXPECT_EQ(codeLength("12345" + kWideNine), 6);
}

TEST(ResendCountdown, LabelsAndRemainingSeconds)
{
    const QDateTime sent = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Case {
        double elapsed;
        int remaining;
        const char* label;
    };
    const Case cases[] = {
        {0.5, 60, "Send a new code in 1:00"},
        {1.5, 59, "Send a new code in 0:59"},
        {59.2, 1, "Send a new code in 0:01"},
        {60.0, 0, "Send a new code"},
        {-15.5, 75, "Send a new code in 1:15"}, // the clock was set back
    };
    for (const auto& c : cases) {
        // The offset goes in as milliseconds because addSecs takes whole seconds and would lose
        // the fractions these rows are about.
        const QDateTime now = sent.addMSecs(qint64(c.elapsed * 1000));
        EXPECT_EQ(resendRemaining(sent, now), c.remaining) << c.elapsed;
        EXPECT_EQ(resendLabel(resendRemaining(sent, now)), QString::fromUtf8(c.label)) << c.elapsed;
    }
    // With no send time there is nothing to wait for, so the label is the same as after the full
    // minute.
    EXPECT_EQ(resendLabel(resendRemaining(std::nullopt, sent)), QStringLiteral("Send a new code"));
}

TEST(NoEmailHint, ShowsOnlyAfterThirtySecondsWithAnEmptyField)
{
    const QDateTime sent = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_FALSE(noEmailHintShows(sent, sent.addSecs(30), QString()));
    // The limit is strict: at exactly thirty seconds the hint is still hidden, and one millisecond
    // later it shows.
    EXPECT_TRUE(noEmailHintShows(sent, sent.addMSecs(30'001), QString()));
    // A single typed digit hides the hint, however long ago the code was sent.
    EXPECT_FALSE(noEmailHintShows(sent, sent.addSecs(90), QStringLiteral("1")));
    EXPECT_FALSE(noEmailHintShows(std::nullopt, sent, QString()));
    EXPECT_TRUE(noEmailHintText().startsWith("No email yet? It can take a minute. Look in spam or promotions for a "
                                             "message from "));
    EXPECT_TRUE(noEmailHintText().endsWith(codeSender() + "."));
}

// An empty result means there is nothing to suggest, both for a correct domain and for text that
// is no address yet. A suggestion is the whole address, trimmed and in lower case, so it can
// replace what was typed.
TEST(EmailAddress, SuggestionsFromTheTypoTable)
{
    struct Case {
        const char* typed;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"sam", std::nullopt},
        {"  Sam.Lee@GMIAL.com\t", QStringLiteral("sam.lee@gmail.com")},
        {"a@gmail.co", QStringLiteral("a@gmail.com")},
        {"a@gmail.con", QStringLiteral("a@gmail.com")},
        {"a@hotmial.com", QStringLiteral("a@hotmail.com")},
        {"a@outlok.com", QStringLiteral("a@outlook.com")},
        {"a@icloud.co", QStringLiteral("a@icloud.com")},
        {"a@yaho.com", QStringLiteral("a@yahoo.com")},
        {"a@gmail.com", std::nullopt},
        {"a@b@gmial.com", std::nullopt}, // the domain holds the second at sign
        {"a@mail.gmial.com", std::nullopt}, // whole domains only
        {"a@gmial.com\n", std::nullopt},    // a line break is not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestEmail(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

// This is a test of shape, not of validity: one at sign with text before it, and a dot in the
// domain that is not its last character. That is why "sam@.com" passes. Spaces and tabs around the
// address are ignored.
TEST(EmailAddress, ShapeTest)
{
    struct Case {
        const char* typed;
        bool expected;
    };
    const Case cases[] = {
        {"sam.example.com", false}, {"sam@a@example.com", false}, {"@example.com", false},
        {"sam@example", false},     {"sam@example.", false},      {"sam lee@example.com", false},
        {"  sam@example.com \t", true}, {"SAM@EXAMPLE.COM", true}, {"sam@.com", true},
        {"sam@exa\tmple.com", true}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeEmail(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST(TextRuns, TypedTextStaysLiteralWordByWord)
{
    const QVariantList runs = textRuns({{"We sent a code to ", false}, {"<b>x</b>@example.com", true}, {".", false}});
    QString joined;
    for (const QVariant& r : runs) {
        const QVariantMap m = r.toMap();
        joined += m.value("text").toString();
        // Finding the tag characters in the text value shows that the address was not read as
        // markup; its weight has to come from the bold flag alone.
        if (m.value("text").toString().contains("<b>")) {
            EXPECT_TRUE(m.value("bold").toBool());
        }
    }
    EXPECT_EQ(joined, QStringLiteral("We sent a code to <b>x</b>@example.com."));
    // Five words from the first part, then the address and the full stop, make seven. Each word
    // keeps the space after it, so joining the runs gives the sentence back exactly. ASSERT stops
    // the test here on a wrong count, before the next line indexes the list.
    ASSERT_EQ(runs.size(), 7);
    EXPECT_EQ(runs[0].toMap().value("text"), QStringLiteral("We "));
}

TEST(LastSeen, ActiveNowBelowTenMinutes)
{
    // The date below is expected as "2 Mar", day before month, so the locale is fixed instead of
    // taken from the machine. The default applies to the whole process and stays set after this
    // test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(15, 0));
    EXPECT_EQ(lastSeenText(now.addSecs(-599), now), QStringLiteral("Active now"));
    EXPECT_EQ(lastSeenText(now.addSecs(-600), now), QStringLiteral("Last seen today"));
    // A time in the future, as when two clocks disagree, counts as active now.
    EXPECT_EQ(lastSeenText(now.addSecs(3600), now), QStringLiteral("Active now"));
    EXPECT_EQ(lastSeenText(QDateTime(QDate(2026, 3, 2), QTime(9, 0)), now), QStringLiteral("Last seen 2 Mar"));
}

/*
 * Pins the exact wording of the short English texts built from counts, dates, titles and error
 * kinds. Whole strings are compared, so a changed space, full stop or month form fails a test. The
 * fixture sets a British English default locale around each test, and where a sentence depends on
 * the present moment the test passes its own `now`, which keeps the results off the real clock.
 * Much of the input sits on either side of a limit, or sets an absent value against an empty one,
 * because the wording changes there.
 */
#include "texts/Sentences.h"
#include "texts/EngineSentences.h"
#include "support/TestRuntime.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vesk;
using test::local;

namespace {

// U+2068 and U+2069 are Unicode's first strong isolate and its closing mark. They are invisible
// but count in a comparison, so an expected text with a window title or address in it needs both.
const QChar kOpen(0x2068);
const QChar kClose(0x2069);

// English dates in Berlin time (the test entry fixes the zone).
struct Sentences : ::testing::Test {
    // Filled from the current default before the constructor body replaces it, so the destructor
    // can put it back. The default locale is shared by the whole process, and without this the
    // British one would leak into later tests.
    QLocale before;
    Sentences() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~Sentences() override { QLocale::setDefault(before); }
};

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

TEST_F(Sentences, CountedPhrases)
{
    // The phrase functions take different arguments, so a row holds the finished text. The rows
    // are built inside the test body, when the fixture has already set the locale.
    struct Case {
        QString text;
        const char* expected;
    };
    // Only a count of exactly 1 takes the singular noun: 0 and -1 both read "threads". countPhrase
    // puts its "s" after the suffix, so " y" becomes " ys", and 1200 stays without the group
    // separator a British locale would write as 1,200.
    const Case cases[] = {
        {showAllText(0), "Show all 0 windows"},
        {showAllText(1), "Show all 1 window"},
        {showAllText(3), "Show all 3 windows"},
        {foldedIntoText(1), "folded into 1 thread"},
        {foldedIntoText(2), "folded into 2 threads"},
        {foldedIntoText(-1), "folded into -1 threads"},
        {countPhrase(1200, u("x "), u(" y")), "x 1200 ys"},
        {threadsYouWereInText(0, false), "Today you were in 0 threads."},
        {threadsYouWereInText(1, false), "Today you were in 1 thread."},
        {threadsYouWereInText(2, true), "This week you were in 2 threads."},
        {moreCountText(1, false), "1 more today"},
        {moreCountText(4, true), "4 more this week"},
        {unansweredRequestsText(1, u("09:15")), "1 request got no answer back, last at 09:15. Nothing was sorted from them."},
        {unansweredRequestsText(0, u("09:15")), "0 requests got no answer back, last at 09:15. Nothing was sorted from them."},
        {sentTimesText(2, u("08:01")), "sent 2 times today, first at 08:01"},
        {sentTimesText(1, u("08:01")), "sent 1 times today, first at 08:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, u(c.expected));
}

TEST_F(Sentences, LastSeenAndSignedIn)
{
    const QDateTime now = local(2026, 12, 14, 15, 0);
    // "Active now" covers less than 600 seconds: 599 still counts, while exactly 600 (14:50 here)
    // falls through to the day wording.
    EXPECT_EQ(lastSeenText(now.addSecs(-599), now), u("Active now"));
    EXPECT_EQ(lastSeenText(now.addSecs(-600), now), u("Last seen today"));
    EXPECT_EQ(lastSeenText(now.addSecs(3600 * 30), now), u("Active now")); // the future counts as now
    EXPECT_EQ(lastSeenText(local(2026, 12, 14, 0, 1), now), u("Last seen today"));
    // The calendar date decides, not the hours passed. 23:59 is only 15 hours and 1 minute before
    // now, yet it gets a date, and this sentence has no "yesterday" form.
    EXPECT_EQ(lastSeenText(local(2026, 12, 13, 23, 59), now), u("Last seen 13 Dec"));
    EXPECT_EQ(signedInSinceText(local(2026, 3, 3, 10, 0)), u("Signed in since 3 Mar"));
}

TEST_F(Sentences, RelativeDaysByElapsedTime)
{
    const QDateTime now = local(2026, 12, 14, 15, 0); // a Monday
    struct Case {
        QDateTime date;
        const char* relative;
        const char* since;
        const char* closedIt;
    };
    // Today and yesterday go by the date, and other days get a weekday while less than six days
    // (518400 seconds) have passed. One second decides between "Tuesday" and "8 Dec", though both
    // moments fall on 8 December. sinceText names the weekday even for today, and closedItText
    // writes the month in full. A later date gives a negative elapsed time, which is under the
    // limit too.
    const Case cases[] = {
        {local(2026, 12, 14, 0, 0), "today", "Since Monday", "You closed it today."},
        {local(2026, 12, 13, 23, 59), "yesterday", "Since Sunday", "You closed it yesterday."},
        {now.addSecs(-518399), "Tuesday", "Since Tuesday", "You closed it on Tuesday."},
        {now.addSecs(-518400), "8 Dec", "Since 8 Dec", "You closed it on 8 December."},
        {local(2027, 1, 2, 9, 0), "Saturday", "Since Saturday", "You closed it on Saturday."}, // later dates are near
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeDayText(c.date, now), u(c.relative)) << c.relative;
        EXPECT_EQ(sinceText(c.date, now), u(c.since)) << c.since;
        EXPECT_EQ(closedItText(c.date, now), u(c.closedIt)) << c.closedIt;
    }
    // A thread without a closing time keeps the bare "Closed " with its trailing space; once the
    // time is set, the relative day follows it.
    WorkThread thread;
    EXPECT_EQ(closedWhenText(thread, now), u("Closed "));
    thread.closedAt = local(2026, 12, 13, 9, 0);
    EXPECT_EQ(closedWhenText(thread, now), u("Closed yesterday"));
}

TEST_F(Sentences, LeftItByCalendarDays)
{
    // 23:50 of the previous calendar day, asked at 00:10: yesterday, not the 04:00 day.
    EXPECT_EQ(leftItText(local(2026, 12, 13, 23, 50), local(2026, 12, 14, 0, 10)), u("You left it yesterday at 23:50"));
    // On the same calendar date the day is left out and only the time is given.
    EXPECT_EQ(leftItText(local(2026, 12, 14, 0, 5), local(2026, 12, 14, 0, 10)), u("You left it at 00:05"));
    // Across the change to summer time (29 March): six calendar days before Friday 3 April
    // 12:00 is Saturday 28 March 12:00, which is only 143 hours ago.
    const QDateTime now = local(2026, 4, 3, 12, 0);
    // The limit is now minus six calendar days, 28 March 12:00. 12:30 lies after it and gets the
    // weekday; 12:00 itself is already outside and gets the date.
    EXPECT_EQ(leftItText(local(2026, 3, 28, 12, 30), now), u("You left it on Saturday"));
    EXPECT_EQ(leftItText(local(2026, 3, 28, 12, 0), now), u("You left it on 28 March"));
    EXPECT_EQ(leftItText(local(2026, 3, 28, 11, 30), now), u("You left it on 28 March"));
    // The elapsed-time rule still calls 11:30 that Saturday "within six days" (143.5 hours).
    EXPECT_EQ(closedItText(local(2026, 3, 28, 11, 30), now), u("You closed it on Saturday."));
}

TEST_F(Sentences, DayHeaderUsesTheFourOClockDay)
{
    // At 03:59 on the 15th the header still names Monday the 14th, and one minute later the new
    // day begins. A count of 0 drops the dot and the thread count altogether.
    EXPECT_EQ(dayHeaderText(0, local(2026, 12, 15, 3, 59)), u("Monday 14 December"));
    EXPECT_EQ(dayHeaderText(1, local(2026, 12, 15, 4, 0)), u("Tuesday 15 December \u00B7 1 thread"));
    EXPECT_EQ(dayHeaderText(3, local(2026, 12, 14, 12, 0)), u("Monday 14 December \u00B7 3 threads"));
}

TEST_F(Sentences, ChatOrNoteAndRemembering)
{
    EXPECT_EQ(chatOrNoteWord(u("com.openai.chat")), u("chat"));
    EXPECT_EQ(chatOrNoteWord(u("ai.perplexity.mac")), u("chat"));
    EXPECT_EQ(chatOrNoteWord(u("md.obsidian")), u("note"));
    EXPECT_EQ(chatOrNoteWord(u("com.apple.notes")), u("chat or note")); // exact match only
    // An absent title leaves out the "last:" part, while an empty one keeps it with nothing behind
    // it. The two must stay distinct on the way here.
    EXPECT_EQ(remembersTitleText(u("notion.id"), std::nullopt), u("Remembers the note title you pointed at"));
    EXPECT_EQ(remembersTitleText(u("x"), QString()), u("Remembers the chat or note title you pointed at \u00B7 last: "));
    EXPECT_EQ(remembersTitleText(u("com.openai.codex"), u("Plan")),
              u("Remembers the chat title you pointed at \u00B7 last: Plan"));
    // A title wins over the app. Without one the app's display name is used, unwrapped, and "Code"
    // is shown as "VS Code".
    EXPECT_EQ(rememberingText(u("Code"), u("code"), u("main.cpp")),
              u("Remembering ") + kOpen + u("main.cpp") + kClose);
    EXPECT_EQ(rememberingText(u("Code"), u("code"), std::nullopt), u("Remembering VS Code"));
}

TEST_F(Sentences, DestinationsWithEmptyVersusAbsentTitles)
{
    // The two titles treat empty differently. An empty first title is still used and leaves a bare
    // arrow, whereas an empty second one counts as absent and gives "Not in a thread yet".
    EXPECT_EQ(destinationText(u("Launch"), u("x")), u("\u2192 Launch"));
    EXPECT_EQ(destinationText(QString(), u("x")), u("\u2192 "));
    EXPECT_EQ(destinationText(std::nullopt, u("Pricing")), u("\u2192 New: Pricing"));
    EXPECT_EQ(destinationText(std::nullopt, QString()), u("\u2192 Not in a thread yet"));
    EXPECT_EQ(destinationText(std::nullopt, std::nullopt), u("\u2192 Not in a thread yet"));
}

TEST_F(Sentences, WindowLine)
{
    // QString treats null and empty as equal, so this accepts either form of an empty line.
    EXPECT_EQ(windowLineText(std::nullopt), QString());
    Sighting s;
    s.app = u("Code");
    s.bundleID = u("code");
    EXPECT_EQ(windowLineText(s), u("Window: VS Code"));
    // The address stands in only while there is no title. It stays set for the checks below, which
    // show that a title, even an empty one, takes precedence over it.
    s.url = u("https://example.org/a");
    EXPECT_EQ(windowLineText(s), u("Window: VS Code \u00B7 ") + kOpen + u("https://example.org/a") + kClose);
    s.title = QString(); // an empty title is used, and nothing follows
    EXPECT_EQ(windowLineText(s), u("Window: VS Code"));
    s.title = u("main.cpp");
    EXPECT_EQ(windowLineText(s), u("Window: VS Code \u00B7 ") + kOpen + u("main.cpp") + kClose);
}

TEST_F(Sentences, EveningSentences)
{
    EXPECT_EQ(whereYouPickUpText(std::nullopt), u("Where you pick up"));
    EXPECT_EQ(whereYouPickUpText(u("Monday")), u("Where you pick up on Monday"));
    EXPECT_EQ(youPickUpText(std::nullopt), u("You pick up with "));
    EXPECT_EQ(youPickUpText(u("Monday")), u("You pick up on Monday with "));
    // The note appears only for the exact lower-case word "heavy"; without a day name it says
    // "Tomorrow's".
    EXPECT_EQ(heavyDayMorningNote(u("heavy"), u("Monday")), u("Monday's morning card will show one thread, nothing else."));
    EXPECT_EQ(heavyDayMorningNote(u("heavy"), std::nullopt),
              u("Tomorrow's morning card will show one thread, nothing else."));
    EXPECT_EQ(heavyDayMorningNote(u("Heavy"), u("Monday")), std::nullopt);
    EXPECT_EQ(heavyDayMorningNote(std::nullopt, u("Monday")), std::nullopt);
}

TEST_F(Sentences, VersionAndFeedbackLink)
{
    EXPECT_EQ(versionText(u("1.4.2")), u("Vesk 1.4.2"));
    // Passing nullopt is not the same as passing nothing: nullopt leaves the version blank, while
    // the call without an argument uses appShortVersion().
    EXPECT_EQ(versionText(std::nullopt), u("Vesk "));
    EXPECT_EQ(versionText(), u("Vesk ") + appShortVersion());
    const auto link = feedbackMailURL(u("help@example.org"), u("1.4.2"));
    // Stops the test here if there is no link, since the lines below dereference the optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->scheme(), u("mailto"));
    EXPECT_EQ(link->toString(QUrl::FullyEncoded), u("mailto:help@example.org?subject=Vesk%20beta%20feedback%201.4.2"));
    EXPECT_EQ(feedbackMailURL(QString(), u("1.4.2")), std::nullopt);
    // The default build names no support address.
    if (supportEmail().isEmpty()) {
        // Holds only in a build without a support address, hence the condition around it.
        EXPECT_EQ(feedbackMailURL(), std::nullopt);
    }
}

TEST_F(Sentences, AccountErrors)
{
    using K = AuthError::Kind;
    struct Case {
        AuthError error;
        const char* expected; // nullptr: nothing shown
    };
    // Server codes match exactly, including case: "email" has its own sentence, while "Email" and
    // "503" fall back to the general one about reaching the server. The support address passed in
    // shows up only in the tooManyTries text.
    const Case cases[] = {
        {AuthError::server(u("email")), "Check the email address. It looks incomplete."},
        {AuthError::server(u("emailTaken")),
         "That address already has a Vesk account. Sign in with it there, or use another address."},
        {AuthError::server(u("sameEmail")), "That is already your email."},
        {AuthError::server(u("github")), "GitHub didn't share your account with Vesk. Try again, or use your email."},
        {AuthError::server(u("Email")), "Vesk couldn't reach its server. Try again in a moment."},
        {AuthError::server(u("503")), "Vesk couldn't reach its server. Try again in a moment."},
        {AuthError::server(u("random")), "Vesk couldn't start a safe sign-in on this computer. Try again in a moment."},
        {AuthError::server(u("wrongAccount")),
         "That code belongs to another Vesk account, so nothing was deleted. Send a new code and try again."},
        {AuthError::server(u("emailWrongAccount")),
         "That code belongs to another Vesk account, so your email stays as it was. Send a new code and try again."},
        {AuthError::server(u("browser")), "Vesk couldn't open your browser for GitHub. Try again, or use your email."},
        {AuthError::of(K::notConfigured), "Signing in is not set up in this build of Vesk."},
        {AuthError::of(K::offline), "You're offline. Signing in needs the internet. Vesk keeps working on this computer."},
        {AuthError::of(K::wrongOrExpiredCode), "That code didn't work. Check the latest email, or send a new code."},
        {AuthError::of(K::tooManyTries), "Sign-in is busy, or several codes were asked for. Wait a few minutes, then "
                                         "send a new code. If it still stops you, write to help@example.org."},
        {AuthError::of(K::signedOut), "You were signed out on this computer, from another computer or because the "
                                      "sign-in ran out. Your threads stay here."},
        {AuthError::of(K::accountGone), "Your Vesk account was deleted. Your threads and tabs stay on this computer."},
        {AuthError::of(K::cancelled), nullptr},
    };
    for (const auto& c : cases) {
        const auto text = authErrorMessage(c.error, u("help@example.org"));
        // The null case needs its own branch: u(nullptr) would give an empty string, and an empty
        // string is not equal to nullopt.
        if (c.expected)
            EXPECT_EQ(text, u(c.expected)) << c.expected;
        else
            EXPECT_EQ(text, std::nullopt);
    }
    // Without a support address the rate-limit sentence ends after its advice.
    EXPECT_EQ(authErrorMessage(AuthError::of(K::tooManyTries), QString()),
              u("Sign-in is busy, or several codes were asked for. Wait a few minutes, then send a new code."));
}

TEST_F(Sentences, ReopenToasts)
{
    using K = OpenPlace::Outcome::Kind;
    using O = OpenPlace::Outcome;
    // Outcomes that need no words give nullopt: a window or tab, and an app without a name to look
    // for. With a name, K::app and K::appWithName differ in both the hint and the last flag, so
    // they can't be merged.
    const QString app = u("VS Code");
    EXPECT_EQ(reopenToastText(O{K::window, u("main.cpp")}, app), std::nullopt);
    EXPECT_EQ(reopenToastText(O{K::tab, std::nullopt}, app), std::nullopt);
    EXPECT_EQ(reopenToastText(O{K::app, std::nullopt}, app), std::nullopt);
    EXPECT_EQ(reopenToastText(O{K::file, u("plan.odt")}, app), (ReopenToast{u("Opened plan.odt again"), {}, false}));
    EXPECT_EQ(reopenToastText(O{K::app, u("Review")}, app),
              (ReopenToast{u("Opened VS Code"), u("Look for \u201CReview\u201D there."), true}));
    EXPECT_EQ(reopenToastText(O{K::appWithName, u("Review")}, app),
              (ReopenToast{u("Opened VS Code"), u("Look for Review in it."), false}));
    EXPECT_EQ(reopenToastText(O{K::address, std::nullopt}, app),
              (ReopenToast{u("Opened it again in a new tab."), {}, false}));
    EXPECT_EQ(reopenToastText(O{K::nothing, std::nullopt}, app), (ReopenToast{u("Could not open that tab"), {}, true}));
}

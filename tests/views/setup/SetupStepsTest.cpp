// The setup's pure decisions: the first step, moving between steps, the footer, the
// workday checks and where the program runs from.
#include "views/setup/SetupSteps.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk;
using Page = SetupSteps::Page;
using Stage = SetupSteps::Stage;
using Trailing = SetupSteps::Trailing;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The tests below share this one, so a test that needs other numbers changes a copy.
const SetupSteps::Numbers kShell; // 1, 2, 5, 6 without AI chat apps

// The default numbers with the AI chats step put back: step 5 is then visited and counted.
SetupSteps::Numbers withAIApps()
{
    SetupSteps::Numbers n;
    n.noAIApps = false;
    return n;
}

} // namespace

// The last argument, 4, is the step of this run. It differs from the 0 that a rejected variable
// gives, so the table can tell "read and refused" from "not read at all".
TEST(SetupSteps, InitialStepReadsTheStepVariableStrictlyAndOnlyInATestCopy)
{
    struct Case {
        bool testCopy;
        std::optional<QString> variable;
        qint64 expected;
    };
    // One optional sign and then plain decimal digits is all that is accepted; a space on either
    // side is enough to refuse the text. A number too large for 64 bits counts as unreadable and
    // gives 0, it is not cut to the nearest limit: 9223372036854775807 is kept, one more gives 0.
    const Case cases[] = {
        {true, QStringLiteral("3"), 3},
        {true, QStringLiteral("+3"), 3},
        {true, QStringLiteral("-2"), -2},
        {true, QStringLiteral("007"), 7},
        {true, QStringLiteral("x"), 0},
        {true, QStringLiteral("3 "), 0},
        {true, QStringLiteral(" 3"), 0},
        {true, QStringLiteral(""), 0},
        {true, QStringLiteral("+"), 0},
        {true, QStringLiteral("-"), 0},
        {true, QStringLiteral("+-3"), 0},
        {true, QStringLiteral("3.0"), 0},
        {true, QStringLiteral("\u0663"), 0}, // an Arabic-Indic three is not a decimal digit here
        {true, QStringLiteral("9223372036854775807"), kMax},
        {true, QStringLiteral("9223372036854775808"), 0},
        {true, QStringLiteral("-9223372036854775808"), kMin},
        {true, QStringLiteral("-9223372036854775809"), 0},
        {true, QStringLiteral("99999999999999999999999"), 0},
        {true, std::nullopt, 0},
        // Outside a test copy the variable is not read: the step of this run counts.
        {false, QStringLiteral("3"), 4},
        {false, std::nullopt, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupSteps::initialStep(c.testCopy, c.variable, 4), c.expected)
            << (c.variable ? c.variable->toStdString() : "(missing)") << " test copy " << c.testCopy;
}

TEST(SetupSteps, TheAIChatsStepIsSkippedBothWaysOnlyWithoutApps)
{
    // Without AI chat apps step 5 is jumped over, so 4 goes to 6 and 6 goes back to 4. Both
    // directions have to agree, or Back would land on a page that Continue never showed.
    EXPECT_EQ(SetupSteps::advance(4, kShell), 6);
    EXPECT_EQ(SetupSteps::goBack(6, kShell), 4);
    EXPECT_EQ(SetupSteps::advance(3, kShell), 4);
    EXPECT_EQ(SetupSteps::goBack(2, kShell), 1);
    EXPECT_EQ(SetupSteps::advance(4, withAIApps()), 5);
    EXPECT_EQ(SetupSteps::goBack(6, withAIApps()), 5);

    // The user counts six steps, 0 to 5; the AI chats step is never counted.
    struct Shown {
        qint64 step, shown;
        double fraction;
    };
    // The fraction is the shown step over the last shown step, 5 here: step 3 gives 3/5 = 0.6, and
    // step 6 is shown as 5 and gives 5/5 = 1.0. Step 5 has no row because moving between steps
    // does not stop there.
    const Shown shown[] = {{0, 0, 0.0}, {1, 1, 0.2}, {2, 2, 0.4}, {3, 3, 0.6}, {4, 4, 0.8}, {6, 5, 1.0}};
    for (const auto& s : shown) {
        EXPECT_EQ(SetupSteps::shownStep(s.step, kShell), s.shown) << s.step;
        EXPECT_DOUBLE_EQ(SetupSteps::fraction(s.step, kShell), s.fraction) << s.step;
    }
    // With the apps present nothing is left out, so step 6 keeps its own number and the count ends
    // at 6.
    EXPECT_EQ(SetupSteps::shownLast(kShell), 5);
    EXPECT_EQ(SetupSteps::shownLast(withAIApps()), 6);
    EXPECT_EQ(SetupSteps::shownStep(6, withAIApps()), 6);
}

TEST(SetupSteps, StepArithmeticStopsAtTheEndsOfTheRange)
{
    // Adding one to the largest value would overflow a signed integer, which is undefined in C++,
    // so the step has to stay where it is.
    EXPECT_EQ(SetupSteps::advance(kMax, kShell), kMax);
    EXPECT_EQ(SetupSteps::advance(kMax - 1, kShell), kMax);
    EXPECT_EQ(SetupSteps::goBack(kMin, kShell), kMin);
    EXPECT_EQ(SetupSteps::goBack(kMin + 1, kShell), kMin);
    // The skip is a second addition and needs the same care. From kMax - 1 the first step lands on
    // kMax, which is the chats step here, and there is no number after it to jump to; the result
    // stays kMax. The lower end mirrors this.
    SetupSteps::Numbers nearTop = kShell;
    nearTop.chatsStep = kMax;
    EXPECT_EQ(SetupSteps::advance(kMax - 1, nearTop), kMax);
    SetupSteps::Numbers nearBottom = kShell;
    nearBottom.chatsStep = kMin;
    EXPECT_EQ(SetupSteps::goBack(kMin + 1, nearBottom), kMin);
}

TEST(SetupSteps, PagesFollowTheStepTheStageAndTheSkipQuestion)
{
    struct Case {
        qint64 step;
        Stage stage;
        bool backend;
        bool askingSkip;
        Page expected;
    };
    // Step 2 is the one that depends on the sign-in stage, and without a backend it asks for the
    // name alone. The skip question takes the place of the describe page on step 6. Numbers
    // outside the table, such as 9 and -1, fall to the describe page, so a stray step still has
    // something to show.
    const Case cases[] = {
        {0, Stage::signedOut, true, false, Page::welcome},
        {1, Stage::signedOut, true, false, Page::sees},
        {2, Stage::signedOut, true, false, Page::signIn},
        {2, Stage::codeSent, true, false, Page::signIn},
        {2, Stage::signedIn, true, false, Page::youreIn},
        {2, Stage::signedOut, false, false, Page::nameOnly},
        {3, Stage::signedOut, true, false, Page::workday},
        {4, Stage::signedOut, true, false, Page::apps},
        {5, Stage::signedOut, true, false, Page::chats},
        {6, Stage::signedOut, true, false, Page::describe},
        {6, Stage::signedOut, true, true, Page::skip},
        {9, Stage::signedOut, true, false, Page::describe},
        {-1, Stage::signedOut, true, false, Page::describe},
    };
    for (const auto& c : cases) {
        // Fields that are not set here keep their defaults.
        SetupSteps::Situation s;
        s.step = c.step;
        s.stage = c.stage;
        s.backend = c.backend;
        s.askingSkip = c.askingSkip;
        EXPECT_EQ(SetupSteps::page(s, kShell), c.expected) << c.step << " stage " << int(c.stage);
    }
}

TEST(SetupSteps, FooterMatrix)
{
    struct Case {
        const char* name;
        SetupSteps::Situation s;
        SetupSteps::Footer expected;
    };
    using F = SetupSteps::Footer;
    // Accessibility is granted from the start, so a row about another step is not affected by it;
    // the rows that need it missing clear it themselves.
    auto at = [](qint64 step) {
        SetupSteps::Situation s;
        s.step = step;
        s.accessibility = true;
        return s;
    };
    // Takes the situation by value and returns the edited copy, so each row states just its
    // difference from at().
    auto with = [](SetupSteps::Situation s, auto edit) {
        edit(s);
        return s;
    };
    // The footer most steps share. The values are positional, so moving or inserting a field in
    // Footer changes the meaning of the rows here and in the keyboard test.
    const F cont{true, Trailing::primary, QStringLiteral("Continue"), false, true, true, true};
    // Two pairs are worth reading together. On step 1, missing accessibility shows the waiting
    // footer, but once the request has failed the ordinary Continue returns, so the user is not
    // held there. On step 6, an open thread turns the quiet "Skip for now" into "Done".
    const Case cases[] = {
        {"welcome", at(0), F{false, Trailing::primary, QStringLiteral("Set up Vesk"), false, true, true, true}},
        {"sees, allowed", at(1), cont},
        {"sees, waiting", with(at(1), [](auto& s) { s.accessibility = false; }), F{true, Trailing::waiting, {}, false, false, true, false}},
        {"sees, the switch cannot be turned on", with(at(1), [](auto& s) { s.accessibility = false; s.accessRequestFailed = true; }), cont},
        {"sign-in, signed out", at(2), F{true, Trailing::none, {}, false, false, true, false}},
        {"sign-in, code sent", with(at(2), [](auto& s) { s.stage = Stage::codeSent; }), F{false, Trailing::none, {}, false, false, true, false}},
        {"sign-in, signed in", with(at(2), [](auto& s) { s.stage = Stage::signedIn; }), cont},
        {"name only, no backend", with(at(2), [](auto& s) { s.backend = false; }), cont},
        {"workday", at(3), cont},
        {"workday with a problem", with(at(3), [](auto& s) { s.workdayProblem = true; }),
         F{true, Trailing::primary, QStringLiteral("Continue"), false, true, false, true}},
        {"apps", at(4), cont},
        {"last, no threads", at(6), F{true, Trailing::primary, QStringLiteral("Skip for now"), true, false, true, false}},
        {"last, threads open", with(at(6), [](auto& s) { s.openThreads = true; }),
         F{true, Trailing::primary, QStringLiteral("Done"), false, false, true, false}},
        {"skip page", with(at(6), [](auto& s) { s.askingSkip = true; }), F{false, Trailing::skipButtons, {}, false, false, true, true}},
        {"beyond the table", at(8), F{true, Trailing::primary, QStringLiteral("Continue"), false, false, true, true}},
    };
    // Compared field by field, so a failure names the row and the value that differs. A field
    // added to Footer goes unchecked until it gets a line here.
    for (const auto& c : cases) {
        const F got = SetupSteps::footer(c.s, kShell);
        EXPECT_EQ(got.back, c.expected.back) << c.name;
        EXPECT_EQ(got.trailing, c.expected.trailing) << c.name;
        EXPECT_EQ(got.title, c.expected.title) << c.name;
        EXPECT_EQ(got.quiet, c.expected.quiet) << c.name;
        EXPECT_EQ(got.nextIcon, c.expected.nextIcon) << c.name;
        EXPECT_EQ(got.enabled, c.expected.enabled) << c.name;
        EXPECT_EQ(got.returnKey, c.expected.returnKey) << c.name;
    }
}

// Where the keyboard goes as a page comes: the button that goes on when it shows and
// answers, else the skip question's answer, else the page's first control; Back last,
// since a second Return on it undoes the step just taken.
TEST(SetupSteps, AComingPageTakesTheKeyboardOnTheButtonThatGoesOnElseItsFirstControl)
{
    using F = SetupSteps::Footer;
    // The places are in order of preference. The primary button is listed when it is shown and
    // enabled: the workday problem has one, but disabled, so its list starts at the page. Back is
    // listed only where the footer shows it, which is why the welcome and skip rows end with the
    // page.
    const struct {
        const char* name;
        F footer;
        QStringList places;
    } cases[] = {
        {"welcome", F{false, Trailing::primary, QStringLiteral("Set up Vesk"), false, true, true, true},
         {"primary", "page"}},
        {"waiting for the switch", F{true, Trailing::waiting, {}, false, false, true, false}, {"page", "back"}},
        {"a workday problem", F{true, Trailing::primary, QStringLiteral("Continue"), false, true, false, true},
         {"page", "back"}},
        {"signing in", F{true, Trailing::none, {}, false, false, true, false}, {"page", "back"}},
        {"the skip question", F{false, Trailing::skipButtons, {}, false, false, true, true}, {"describe", "page"}},
        {"continue", F{true, Trailing::primary, QStringLiteral("Continue"), false, true, true, true},
         {"primary", "page", "back"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupSteps::keyboardPlaces(c.footer), c.places) << c.name;
}

TEST(SetupSteps, PrimaryOnTheLastStepAsksOnceBeforeSkipping)
{
    using P = SetupSteps::Primary;
    // The two flags are whether threads are open and whether the skip question is already showing.
    // On step 6 with neither, the first press asks; the question is then showing, so the next
    // press finishes. Open threads finish without a question, and an earlier step simply advances.
    EXPECT_EQ(SetupSteps::primary(4, false, false, kShell), P::advance);
    EXPECT_EQ(SetupSteps::primary(6, true, false, kShell), P::finish);
    EXPECT_EQ(SetupSteps::primary(6, false, false, kShell), P::askSkip);
    EXPECT_EQ(SetupSteps::primary(6, false, true, kShell), P::finish);
}

TEST(SetupSteps, WorkdayToggleAppendsAndTheProblemLineNamesWhatIsWrong)
{
    // Days are numbered from Sunday as 1, so this is Monday to Friday.
    QList<int> days{2, 3, 4, 5, 6};
    // The flag says whether the day is on now, not what it should become: true removes it, false
    // adds it.
    days = SetupSteps::toggleWorkday(days, true, 2);
    EXPECT_EQ(days, (QList<int>{3, 4, 5, 6}));
    days = SetupSteps::toggleWorkday(days, false, 2);
    // A day that returns goes to the end and the list is not sorted, so code that reads it cannot
    // rely on week order.
    EXPECT_EQ(days, (QList<int>{3, 4, 5, 6, 2}));
    // A hand-written duplicate goes with one press.
    EXPECT_EQ(SetupSteps::toggleWorkday({2, 3, 2}, true, 2), (QList<int>{3}));

    struct Case {
        QList<int> days;
        const char* start;
        const char* stop;
        std::optional<QString> problem;
    };
    const QString order = QStringLiteral("Your day has to end after it starts.");
    // Days are checked before times: the row with no days and 09:00 to 09:00 has both problems and
    // gets the message about days. The end must be strictly later on the same day, so equal times
    // fail and 06:00 is not taken as the next morning. Times off the half hour, such as 09:15, are
    // valid.
    const Case cases[] = {
        {{2}, "09:00", "18:00", std::nullopt},
        {{}, "09:00", "18:00", QStringLiteral("Pick at least one workday.")},
        {{}, "09:00", "09:00", QStringLiteral("Pick at least one workday.")},
        {{2}, "09:00", "09:00", order},
        {{2}, "09:00", "06:00", order},
        {{2}, "09:15", "09:30", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupSteps::workdayProblem(c.days, QString::fromLatin1(c.start), QString::fromLatin1(c.stop)), c.problem)
            << c.start << "-" << c.stop;

    // The sentence takes the times as given and does not check them: here the day ends before it
    // starts and the text is still built.
    EXPECT_EQ(SetupSteps::workdaySentence(QStringLiteral("09:15"), QStringLiteral("06:00")),
              QStringLiteral("So Vesk knows when to speak: at 09:15 where to start, at 06:00 a look back at your day. "
                             "Vesk stays on until 4:00, so late work is not lost."));
}

TEST(SetupSteps, TablesOfTimesAndDays)
{
    const QStringList times = SetupSteps::times();
    // Half-hour steps from 06:00 to 22:30 span 16.5 hours, which is 33 gaps and so 34 times.
    ASSERT_EQ(times.size(), 34);
    EXPECT_EQ(times.first(), QStringLiteral("06:00"));
    EXPECT_EQ(times[1], QStringLiteral("06:30"));
    EXPECT_EQ(times.last(), QStringLiteral("22:30"));
    const auto days = SetupSteps::days();
    ASSERT_EQ(days.size(), 7);
    // The list runs Monday to Sunday while the numbers start at Sunday, so a position in the list
    // is not a day number.
    EXPECT_EQ(days.first(), std::make_pair(2, QStringLiteral("Mon")));
    EXPECT_EQ(days.last(), std::make_pair(1, QStringLiteral("Sun")));
}

TEST(SetupSteps, RunsFromDownloadOnlyInsideTheDownloadOrTemporaryFolders)
{
    // One folder is written with a closing slash and one without; both have to work.
    const QStringList folders{QStringLiteral("/home/sam/Downloads"), QStringLiteral("/tmp/")};
    struct Case {
        const char* path;
        bool expected;
    };
    // The match is by whole folder names, and the folder itself does not count as inside. The path
    // is resolved first: /home/sam/Downloads/../bin/vesk is really /home/sam/bin/vesk, which lies
    // outside although its text starts with the folder.
    const Case cases[] = {
        {"/home/sam/Downloads/vesk/bin/vesk", true},
        {"/tmp/.mount_vesk/usr/bin/vesk", true},
        {"/home/sam/Downloads2/vesk", false}, // a sibling folder with a longer name
        {"/home/sam/Downloads", false},
        {"/usr/bin/vesk", false},
        {"/home/sam/.local/bin/vesk", false},
        {"/home/sam/Downloads/../bin/vesk", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupSteps::runsFromDownload(QString::fromLatin1(c.path), folders), c.expected) << c.path;
    // A folder with no name must match nothing. Used as a prefix with a slash after it, it would
    // match any absolute path.
    EXPECT_FALSE(SetupSteps::runsFromDownload(QStringLiteral("/tmp/vesk"), {QString()}));
}

TEST(SetupSteps, PageAreaHeightFollowsTheScreen)
{
    // A height of 700 gives 500, which is 200 less. The same subtraction would turn 450 into 250,
    // but the result is 300, so a low screen still gets a usable page area. With no screen height
    // known the answer is 600.
    EXPECT_EQ(SetupSteps::maxStepHeight(700), 500);
    EXPECT_EQ(SetupSteps::maxStepHeight(450), 300);
    EXPECT_EQ(SetupSteps::maxStepHeight(std::nullopt), 600);
}

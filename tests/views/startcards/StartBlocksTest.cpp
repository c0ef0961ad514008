/*
 * Pins the wording and the list and button choices of the start cards, the question, the reopen
 * notice and the paused line by calling them with fixed input. Times come from local() or from an
 * offset to such a time, so no result depends on the machine's clock. One builder supplies threads
 * with a last place, the other a question about a Notebook window. Table-driven tests put the case
 * name or the input into the failure message, and no test relies on state left by another.
 */
#include "views/cards/QuestionBlock.h"
#include "views/cards/ReopenBlock.h"
#include "views/cards/StartBlocks.h"
#include "views/cards/StillPausedLine.h"

#include "views/cards/QuestionActions.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::local;
namespace SB = StartBlocks;

// The id doubles as the title and the place's time is fixed at 09:00 on 5 March 2026, so tests
// tell threads apart by id alone. Passing {} for bundleID leaves the place with an app name but no
// bundle id.
WorkThread threadWithPlace(const QString& id, const QString& app, std::optional<QString> bundleID)
{
    WorkThread t;
    t.id = id;
    t.title = id;
    WorkThread::Location l;
    l.app = app;
    l.bundleID = std::move(bundleID);
    l.title = QStringLiteral("Plan");
    l.at = local(2026, 3, 5, 9, 0);
    t.lastLocation = l;
    return t;
}

TEST(StartBlocks, TheAwayLine)
{
    // Zero and negative minutes give no line at all, which differs from an empty text. From 60 on
    // the form changes to hours plus a remainder padded to two digits: 65 is one hour with 5 left
    // over, so 1 h 05. The pair 59 and 60 holds the switch between the two forms.
    const QList<std::pair<int, std::optional<QString>>> cases = {
        {0, std::nullopt},
        {-5, std::nullopt},
        {20, QStringLiteral("You were away for 20 min.")},
        {59, QStringLiteral("You were away for 59 min.")},
        {60, QStringLiteral("You were away for 1 h 00.")},
        {65, QStringLiteral("You were away for 1 h 05.")},
        {180, QStringLiteral("You were away for 3 h 00.")},
    };
    for (const auto& [minutes, line] : cases)
        EXPECT_EQ(SB::awayLine(minutes), line) << minutes;
}

TEST(StartBlocks, MorningHeaderAndEmptyState)
{
    EXPECT_EQ(SB::morningTitle(QString()), QStringLiteral("Good morning"));
    EXPECT_EQ(SB::morningTitle(QStringLiteral(" Ana ")), QStringLiteral("Good morning,  Ana "));
    // The first argument wins over the count: with true the text appears even when there are 0
    // threads to offer. With false the count decides, and 0 gives no subtitle.
    EXPECT_EQ(SB::morningSubtitle(true, 0), QStringLiteral("One thing to start with."));
    EXPECT_EQ(SB::morningSubtitle(false, 2), QStringLiteral("Want to pick something up?"));
    EXPECT_EQ(SB::morningSubtitle(false, 0), std::nullopt);

    const QString none = QStringLiteral(
        "No threads yet. Work as usual: Vesk starts one when you keep coming back to something.");
    // One closed thread is enough for the closed text, even beside a dropped one. Dropped,
    // dismissed and default-status threads do not count as closed, so a list made of these reads
    // the same as an empty list.
    WorkThread closed;
    closed.status = QStringLiteral("closed");
    WorkThread dropped;
    dropped.status = QStringLiteral("dropped");
    WorkThread dismissed;
    dismissed.status = QStringLiteral("dismissed");
    EXPECT_EQ(SB::morningEmptyText({}), none);
    EXPECT_EQ(SB::morningEmptyText({dropped, dismissed, WorkThread{}}), none);
    EXPECT_EQ(SB::morningEmptyText({dropped, closed}), QStringLiteral("You closed everything. Start fresh."));
}

TEST(StartBlocks, TheListsOfOtherThreads)
{
    const WorkThread a = threadWithPlace(QStringLiteral("a"), QStringLiteral("Editor"), {});
    const WorkThread b = threadWithPlace(QStringLiteral("b"), QStringLiteral("Editor"), {});
    const WorkThread c = threadWithPlace(QStringLiteral("c"), QStringLiteral("Editor"), {});
    // The morning list leaves out the first thread, which the card offers separately as its
    // pick-up: {a} leaves nothing, {a, b, c} leaves b and c.
    EXPECT_TRUE(SB::listThreads(SB::Card::morning, {a}).isEmpty());
    EXPECT_EQ(SB::listThreads(SB::Card::morning, {a, b, c}).size(), 2);
    EXPECT_EQ(SB::listThreads(SB::Card::morning, {a, b, c}).first().id, QStringLiteral("b"));
    // After a break the first two of the given list, never a third.
    EXPECT_EQ(SB::listThreads(SB::Card::welcome, {a, b, c}).size(), 2);
    // Nothing is skipped at the front here, unlike in the morning. The welcome card receives its
    // pick-up thread by id, apart from this list, so the caller has to leave that thread out.
    EXPECT_EQ(SB::listThreads(SB::Card::welcome, {a, b, c}).first().id, QStringLiteral("a"));
    EXPECT_EQ(SB::listTitle(SB::Card::morning), QStringLiteral("Also open"));
    EXPECT_EQ(SB::listTitle(SB::Card::welcome), QStringLiteral("Also today"));

    WorkThread spaces = a;
    // A note made only of blanks counts as no note, so the row gets no value instead of a blank
    // text.
    spaces.notes = {WorkThread::Note{local(2026, 3, 5, 9, 0), QStringLiteral("   ")}};
    EXPECT_EQ(SB::rowNote(SB::Card::morning, spaces), std::nullopt);
    WorkThread noted = a;
    noted.notes = {WorkThread::Note{local(2026, 3, 5, 9, 0), QStringLiteral("call Ana")}};
    EXPECT_EQ(SB::rowNote(SB::Card::morning, noted), QStringLiteral("call Ana"));
    // The same thread gives no note on the welcome card, so the card kind decides this and not the
    // thread.
    EXPECT_EQ(SB::rowNote(SB::Card::welcome, noted), std::nullopt);
    EXPECT_EQ(SB::rowHelp(SB::Card::welcome, a), std::nullopt);
    // Only the presence of a help text is checked, so its wording can change without touching this
    // test.
    EXPECT_TRUE(SB::rowHelp(SB::Card::morning, a).has_value());
}

TEST(StartBlocks, ThePickUpButton)
{
    // Has no lastLocation, which forces the label and the date below to come from the place before
    // the break or to be missing.
    WorkThread bare;
    bare.id = QStringLiteral("bare");
    DayEntry place;
    place.app = QStringLiteral("Some Tool");
    place.bundleID = QStringLiteral("org.example.tool");
    place.start = local(2026, 3, 5, 10, 15);
    struct Case {
        const char* name;
        WorkThread thread;
        std::optional<DayEntry> place;
        QString label;
    };
    // Each row takes away one source. The thread's own last place wins although the place names
    // Some Tool, then that place's app steps in, and with neither the label drops the "in" part as
    // well as the name.
    const QList<Case> cases = {
        {"the last place's app", threadWithPlace(QStringLiteral("a"), QStringLiteral("Some Editor"), {}), place,
         QStringLiteral("Pick up in Some Editor")},
        {"no last place: the app before the break", bare, place, QStringLiteral("Pick up in Some Tool")},
        {"neither: no name", bare, std::nullopt, QStringLiteral("Pick up")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SB::pickUpLabel(SB::welcomePickUpApp(c.thread, c.place)), c.label) << c.name;

    // The morning card has no place before a break to fall back on, so a thread without a last
    // place gives the same result as no thread.
    EXPECT_EQ(SB::morningPickUpApp(bare), std::nullopt);
    EXPECT_EQ(SB::morningPickUpApp(std::nullopt), std::nullopt);

    // The date of "You left it": the tabs, else the place before the break, else the last place.
    EXPECT_EQ(SB::welcomePickUpDate(bare, {}, place), place.start);
    // The tabs argument is empty in these three calls, so they exercise only the two fallbacks.
    // With neither a place nor a last location there is no date, and the caller must handle the
    // missing value.
    EXPECT_EQ(SB::welcomePickUpDate(bare, {}, std::nullopt), std::nullopt);
    const WorkThread placed = threadWithPlace(QStringLiteral("a"), QStringLiteral("Editor"), {});
    EXPECT_EQ(SB::welcomePickUpDate(placed, {}, std::nullopt), placed.lastLocation->at);
}

// Title and address are optional on their own, so a case can give either, both or neither. The app
// is Notebook each time, which lets a title be compared with the app's name.
Brain::Stuck window(std::optional<QString> title, std::optional<QString> url = std::nullopt)
{
    Sighting s;
    s.app = QStringLiteral("Notebook");
    s.bundleID = QStringLiteral("org.example.notebook");
    s.title = std::move(title);
    s.url = std::move(url);
    // The 41 seconds show that the text cuts to the minute: 09:05:41 must read 09:05, where
    // rounding would give 09:06.
    s.start = local(2026, 3, 5, 9, 5, 41);
    return Brain::Stuck::unplaced(s);
}

TEST(QuestionBlock, TextsThatGoTogether)
{
    const QString noName = QStringLiteral("Notebook shows no window name. You have been in it since 09:05.");
    const QString tonight = QStringLiteral("Vesk keeps your answer until tonight.");
    struct Case {
        const char* name;
        Brain::Stuck stuck;
        bool ownTitle;
        QString place;
        QString detail;
        QString hint;
    };
    // The detail and the hint follow hasOwnTitle, while the place name is chosen separately:
    // "notebook" is not an own title because it matches the app apart from case, yet it is still
    // shown as the place. QString("") is empty but present, so it wins over the address. The last
    // case starts three days before the others and still reads 09:05, since the text carries no
    // day.
    const QList<Case> cases = {
        {"a window with its own title", window(QStringLiteral("Budget 2026")), true, QStringLiteral("Budget 2026"),
         QStringLiteral("You have been here since 09:05."), QStringLiteral("Vesk remembers your answer for this tab.")},
        {"a title that is the app's name in lower case", window(QStringLiteral("notebook")), false,
         QStringLiteral("notebook"), noName, tonight},
        {"no title but an address", window(std::nullopt, QStringLiteral("example.com/a")), false,
         QStringLiteral("example.com/a"), noName, tonight},
        {"an empty title still counts as given", window(QString(""), QStringLiteral("example.com/a")), true,
         QString(""), QStringLiteral("You have been here since 09:05."),
         QStringLiteral("Vesk remembers your answer for this tab.")},
        {"neither: the app", window(std::nullopt), false, QStringLiteral("Notebook"), noName, tonight},
        {"an app without window names, asked about on an earlier day",
         Brain::Stuck::unreadable(QStringLiteral("Notebook"), QStringLiteral("org.example.notebook"),
                                  local(2026, 3, 2, 9, 5)),
         false, QStringLiteral("Notebook"), noName, tonight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestionBlock::hasOwnTitle(c.stuck), c.ownTitle) << c.name;
        EXPECT_EQ(QuestionBlock::placeName(c.stuck), c.place) << c.name;
        EXPECT_EQ(QuestionBlock::detailText(c.stuck), c.detail) << c.name;
        EXPECT_EQ(QuestionBlock::hintText(c.stuck), c.hint) << c.name;
    }
}

TEST(QuestionBlock, EachChoiceReachesItsOwnAnswer)
{
    QuestionActions actions;
    QStringList calls;
    actions.pickAction = [&](const QString& id) { calls.append(QStringLiteral("pick ") + id); };
    actions.newThreadAction = [&] { calls.append(QStringLiteral("new")); };
    actions.notWorkAction = [&] { calls.append(QStringLiteral("not work")); };
    actions.notNowAction = [&] { calls.append(QStringLiteral("not now")); };
    // The store is null because this test only follows the callbacks. The block gets a pointer to
    // actions, so actions is declared first and outlives it.
    QuestionBlock block(window(QStringLiteral("x")), nullptr, &actions, false);
    EXPECT_FALSE(block.offersShowName());
    // One entry point serves every choice and tells them apart by id: this fixed id asks for a new
    // thread, a null id means not work, and "plan" is passed on as a thread id.
    block.pickChoice(QStringLiteral("tolm.new"));
    block.pickChoice(QString());
    block.pickChoice(QStringLiteral("plan"));
    block.notNow();
    EXPECT_EQ(calls, (QStringList{"new", "not work", "pick plan", "not now"}));
    EXPECT_EQ(block.showNameLabel(), QStringLiteral("Point at the chat or note title"));
}

TEST(ReopenBlock, WhenItWasClosed)
{
    const QDateTime now = local(2026, 3, 5, 10, 0); // a Thursday
    const QString back = QStringLiteral("You were back in it for ten minutes.");
    // The wording depends on the distance in days: one day back is "yesterday", three days back
    // names the weekday, and twelve days back gives day and month without a year.
    EXPECT_EQ(ReopenBlock::closedLineText(local(2026, 3, 4, 19, 0), now),
              QStringLiteral("You closed it yesterday. ") + back);
    EXPECT_EQ(ReopenBlock::closedLineText(local(2026, 3, 2, 19, 0), now),
              QStringLiteral("You closed it on Monday. ") + back);
    EXPECT_EQ(ReopenBlock::closedLineText(local(2026, 2, 21, 19, 0), now),
              QStringLiteral("You closed it on 21 February. ") + back);
    // Without a closing time the first sentence is dropped and only the second remains.
    EXPECT_EQ(ReopenBlock::closedLineText(std::nullopt, now), back);
    EXPECT_EQ(ReopenBlock::headlineText(QStringLiteral("Fix the build.")), QStringLiteral("Vesk reopened Fix the build.."));
}

TEST(StillPausedLine, OnlyALongPauseShows)
{
    const QDateTime now = local(2026, 3, 5, 18, 0);
    // The limit is strict: 7200 seconds to the end of the pause is still too short, 7201 is
    // enough.
    EXPECT_FALSE(StillPausedLine::shows(true, now.addSecs(7200), now)) << "exactly two hours";
    EXPECT_TRUE(StillPausedLine::shows(true, now.addSecs(7201), now));
    EXPECT_FALSE(StillPausedLine::shows(true, now.addSecs(90 * 60), now));
    // A distant end does not matter when the first argument says there is no pause, and a pause
    // without an end time shows nothing either.
    EXPECT_FALSE(StillPausedLine::shows(false, now.addSecs(99999), now));
    EXPECT_FALSE(StillPausedLine::shows(true, std::nullopt, now));

    // A start on the same day gives the time alone, an earlier day adds the weekday, and a missing
    // start falls back to now, hence 18:00.
    EXPECT_EQ(StillPausedLine::textFor(local(2026, 3, 5, 17, 40), now),
              QStringLiteral("Vesk is still paused, since 17:40."));
    EXPECT_EQ(StillPausedLine::textFor(local(2026, 3, 3, 17, 40), now),
              QStringLiteral("Vesk is still paused, since Tuesday 17:40."));
    EXPECT_EQ(StillPausedLine::textFor(std::nullopt, now), QStringLiteral("Vesk is still paused, since 18:00."));
}

} // namespace
} // namespace vesk

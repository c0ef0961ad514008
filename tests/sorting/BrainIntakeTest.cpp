/*
 * Checks how Brain takes in a stream of front windows and what it makes of each stay. A see()
 * closes the stay before it, counts its seconds and starts the dwell; a fired dwell asks the
 * scripted sorter, and the answer may touch a thread, write the day log, learn a rule or wait as a
 * pending place until the stay ends. Because so much happens on leaving, many tests finish with a
 * see() of nothing before they look at results. The fake clock moves only when told, which makes
 * limits such as two or ten minutes exact to the second.
 */
#include "BrainFixture.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Gives each test a fresh BrainFixture whose members can be used directly. Tests that need a clean
// Brain for every row of a table make a local fixture in the loop instead.
struct BrainIntake : ::testing::Test, BrainFixture {};

QString text(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST_F(BrainIntake, FirstDeliveryWithNothingInFrontStartsNoTimer)
{
    // Even without a window the start delivers something, namely that nothing is in front; it must
    // leave neither a sighting nor a running dwell.
    start();
    EXPECT_FALSE(brain->currentSighting());
    EXPECT_FALSE(brain->dwelling());
}

TEST_F(BrainIntake, SwitchingEveryFiveSecondsSortsNothingButCountsTheSeconds)
{
    start();
    // Two places alternate for 5 seconds each, B.md on even and A.md on odd turns. Six turns give
    // each place three stays, so 3 x 5 = 15 seconds.
    for (int i = 0; i < 6; ++i) {
        Sighting s = editor(i % 2 ? text("A.md") : text("B.md"));
        brain->see(s);
        t.clock.advance(5);
    }
    // The last stay is counted only when it is closed, so without this A.md would show 10 seconds.
    brain->see(std::nullopt);
    settle();
    EXPECT_TRUE(sorter.matched.isEmpty());
    EXPECT_FALSE(brain->current());
    // Places are keyed by bundle id and title in lower case. The visits stay at 0 because a visit
    // needs a sorted stay, while the seconds count either way.
    EXPECT_EQ(brain->stats().value(text("org.example.Editor|a.md")), (Brain::PlaceStats{0, 15}));
    EXPECT_EQ(brain->stats().value(text("org.example.Editor|b.md")), (Brain::PlaceStats{0, 15}));
    // A stale timer does nothing.
    brain->fireDwell();
    settle();
    EXPECT_TRUE(sorter.matched.isEmpty());
}

TEST_F(BrainIntake, StayEndsEarlierWhenTheUserWasIdleLong)
{
    struct Case {
        double idle;
        qint64 counted;
    };
    // Idle time up to a minute counts as reading and is kept. Above that the stay is taken to have
    // ended when the idle time began: 200 - 61 = 139 and 200 - 150 = 50. With 300 idle seconds the
    // end would lie before the start, so the result stops at 0.
    const Case cases[] = {{0, 200}, {60, 200}, {61, 139}, {150, 50}, {300, 0}};
    start();
    int n = 0;
    for (const Case& c : cases) {
        const Sighting s = editor(QStringLiteral("Stay %1.md").arg(n++));
        brain->see(s);
        t.clock.advance(200);
        // The idle time is set just before the stay is closed, since that is when it is read, and
        // put back so the next stay starts without it.
        idle.idle = c.idle;
        brain->see(std::nullopt);
        idle.idle = 0;
        EXPECT_EQ(brain->stats().value(text("org.example.Editor|") + s.title->toLower()).seconds, c.counted) << c.idle;
    }
}

TEST_F(BrainIntake, IdleTimeIsAskedOnlyWhenItCouldCutTheStayShort)
{
    start();
    int n = 0;
    // Moves the clock, then shows a window with a new title, which closes the stay on the previous
    // one. The numbers in the titles let the test look up single stays afterwards.
    const auto next = [&](double seconds) {
        t.clock.advance(seconds);
        brain->see(editor(QStringLiteral("Switch %1.md").arg(n++)));
    };
    // Shows Switch 0 with no earlier stay to close, so the number of reads taken next is the
    // starting point.
    next(0);
    const int before = idle.reads;
    next(5); // the first stay to close has no earlier answer
    EXPECT_EQ(idle.reads, before + 1);
    // Switching every five seconds: idle time cannot have reached a minute since.
    for (int i = 0; i < 11; ++i)
        next(5);
    EXPECT_EQ(idle.reads, before + 1);
    // A minute after the answer it could have: asked, and the stay cut short.
    idle.idle = 61;
    // Now 60 seconds have passed since the last answer. The 61 idle seconds cover the whole 5
    // seconds of Switch 12, which drops to 0, while Switch 11 was closed earlier and keeps its 5.
    next(5);
    EXPECT_EQ(idle.reads, before + 2);
    EXPECT_EQ(brain->stats().value(text("org.example.Editor|switch 12.md")).seconds, 0);
    EXPECT_EQ(brain->stats().value(text("org.example.Editor|switch 11.md")).seconds, 5);
    // An answer above the minute asks at the next stay; so does a clock set back.
    idle.idle = 0;
    next(5);
    EXPECT_EQ(idle.reads, before + 3);
    // After a step back the time since the last answer is negative and proves nothing, so the idle
    // time is read anew. The switch after it relies on that fresh answer and reads nothing.
    next(-30);
    EXPECT_EQ(idle.reads, before + 4);
    next(5);
    EXPECT_EQ(idle.reads, before + 4);
}

TEST_F(BrainIntake, SortedStayGetsItsEndInTheDayLog)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::guessed, 0.7, text("hints")); };
    start();
    // The start noted here is what the day log must carry, with an end 40 seconds later.
    const Sighting s = editor(text("Plan notes"));
    stay(s, 40);
    // Moving to another window closes the stay; that is the moment its end goes into the entry and
    // the thread becomes the recent one.
    brain->see(editor(text("Other")));
    const DayFile day = dayFile();
    ASSERT_EQ(day.entries.size(), 1);
    EXPECT_EQ(day.entries[0].start, s.start);
    EXPECT_EQ(day.entries[0].end, std::optional<QDateTime>(s.start.addSecs(40)));
    EXPECT_EQ(day.entries[0].match.how, text("hints"));
    ASSERT_TRUE(brain->recent());
    EXPECT_EQ(brain->recent()->threadID, text("plan"));
    EXPECT_EQ(brain->recent()->left, t.clock.now());
}

TEST_F(BrainIntake, PendingPlaceBecomesTheLastPlaceAfterTwoMinutes)
{
    struct Case {
        int seconds;
        bool moved;
    };
    // The limit is inclusive: 119 seconds leave the old place standing, 120 replace it.
    const Case cases[] = {{119, false}, {120, true}};
    for (const Case& c : cases) {
        BrainFixture f;
        WorkThread w = makeThreadRecord(text("plan"), text("Plan"));
        WorkThread::Location old;
        old.app = text("Editor");
        old.title = text("Old place");
        old.at = f.t.clock.now().addDays(-1);
        // A guess may not push aside a place the thread already has, which is why the new page is
        // only pending. Without this old place it would be attached at once.
        w.lastLocation = old;
        f.addThreads({w});
        f.sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::guessed, 0.9, text("claude")); };
        f.start();
        const Sighting s = f.page(text("docs.example.com/plan"), text("Plan page"));
        f.stay(s, c.seconds);
        ASSERT_TRUE(f.brain->pendingPlace()) << c.seconds;
        // While the stay lasts the thread keeps its old place, even when two minutes have already
        // passed; the decision is taken on leaving.
        EXPECT_EQ(f.thread(text("plan"))->lastLocation, std::optional(old));
        f.brain->see(std::nullopt);
        // The pending place is used up in both cases, whether it was moved into the thread or
        // thrown away.
        EXPECT_FALSE(f.brain->pendingPlace());
        const auto after = f.thread(text("plan"));
        if (c.moved) {
            EXPECT_EQ(after->lastLocation->url, s.url);
            // The new location is dated to the start of the stay, not to the moment it was
            // accepted.
            EXPECT_EQ(after->lastLocation->at, s.start);
        } else {
            EXPECT_EQ(after->lastLocation, std::optional(old));
        }
    }
}

TEST_F(BrainIntake, ThreadSettlesAtTenMinutesOverTwoStays)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    // Only the window titled "Plan notes" belongs to the thread, so the stay in between adds
    // nothing to its time.
    sorter.answer = [](const Sighting& s) {
        return s.title == text("Plan notes") ? threadMatch(text("plan"), Match::Label::confirmed, 1.0, text("rule"))
                                             : kindMatch(Match::Kind::unknown, text("none"));
    };
    start();
    int saves = 0;
    QObject::connect(store.get(), &ThreadStore::threadsChanged, [&] { ++saves; });
    visit(editor(text("Plan notes")), 300);
    EXPECT_FALSE(thread(text("plan"))->settled);
    visit(editor(text("Elsewhere")), 30);
    // Taken after the stay elsewhere, so that only changes caused by the second stay on the thread
    // are counted.
    const int before = saves;
    visit(editor(text("Plan notes")), 300);
    EXPECT_TRUE(thread(text("plan"))->settled);
    // The second stay's answer touched the thread once, settling once more.
    EXPECT_EQ(saves - before, 2);
    // Two stays of 300 seconds add up to the 600 at which a thread settles; neither is long enough
    // alone.
    EXPECT_EQ(brain->settleTime().value(text("plan")), 600);
}

TEST_F(BrainIntake, LeavingForNothingNotedSetsOutsideUntilAWindowReturns)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::confirmed, 1.0, text("rule")); };
    start();
    stay(editor(text("Plan notes")), 20);
    brain->see(std::nullopt);
    // Nothing in front means the person is somewhere that is not noted. The Brain remembers which
    // thread was left and when.
    ASSERT_TRUE(brain->outside());
    EXPECT_EQ(brain->outside()->threadID, std::optional<QString>(text("plan")));
    EXPECT_EQ(brain->outside()->left, t.clock.now());
    // A second delivery of nothing must not wipe that memory; only a real window ends it.
    brain->see(std::nullopt);
    EXPECT_TRUE(brain->outside());
    brain->see(editor(text("Other")));
    EXPECT_FALSE(brain->outside());
}

TEST_F(BrainIntake, InstantRuleMatch)
{
    WorkThread money = makeThreadRecord(text("taxes"), text("Taxes and invoices"));
    money.hints = {text("invoice")};
    addThreads({makeThreadRecord(text("design"), text("Design")), money,
                makeThreadRecord(text("old"), text("Old"), text("closed"))});
    // A case without a thread sets a rule that says the window is not work. An empty expected
    // match means that see() alone must not decide, whatever the sorter says after the dwell.
    struct Case {
        const char* name;
        Sighting window;
        std::optional<QString> thread;
        bool confirmed;
        std::optional<Match> expected;
    };
    start();
    // A confirmed rule counts as certain with 1.0, a learned one only as a guess with 0.85.
    const auto ruleMatch = [](const char* id, bool confirmed) {
        return threadMatch(text(id), confirmed ? Match::Label::confirmed : Match::Label::guessed, confirmed ? 1.0 : 0.85,
                           text("rule"));
    };
    const Sighting invoice = page(text("example.com/billing"), text("Invoice 2041"));
    const Sighting feed = page(text("youtube.com"), text("YouTube"));
    Sighting inbox = at(text("Mail"), text("com.apple.mail"), text("Inbox (3)"));
    // Confirmed rules hold at once for an open thread, even on a feed or an invoice. Learned rules
    // are held back where one page says little about the work: on a feed, and on an invoice unless
    // the thread itself is about such things, as "Taxes and invoices" is. An inbox gets no instant
    // match even from a confirmed rule, and neither does a rule that says not work or one that
    // points to a closed thread.
    const Case cases[] = {
        {"confirmed", editor(text("Design notes")), text("design"), true, ruleMatch("design", true)},
        {"learned", editor(text("Design sketch")), text("design"), false, ruleMatch("design", false)},
        {"learned feed", feed, text("design"), false, std::nullopt},
        {"confirmed feed", feed, text("design"), true, ruleMatch("design", true)},
        {"learned invoice, thread without money", invoice, text("design"), false, std::nullopt},
        {"learned invoice, money thread", invoice, text("taxes"), false, ruleMatch("taxes", false)},
        {"confirmed invoice", invoice, text("design"), true, ruleMatch("design", true)},
        {"inbox", inbox, text("design"), true, std::nullopt},
        {"not work", editor(text("Games")), std::nullopt, true, std::nullopt},
        {"closed thread", editor(text("Old notes")), text("old"), true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Leaves exactly one rule in the book for each case, so an earlier one cannot answer for
        // it.
        brain->rules().rules().clear();
        brain->rules().setRule(c.window, c.thread, c.confirmed);
        brain->see(c.window);
        EXPECT_EQ(brain->current(), c.expected) << c.name;
        // The instant match is a first display only; the dwell runs on and the full sorting can
        // still follow.
        EXPECT_TRUE(brain->dwelling()) << c.name;
        brain->see(std::nullopt);
    }
    // The instant match is not written to the day log.
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("days/2026-03-05.json"))));
}

TEST_F(BrainIntake, ClosedThreadReopensWhenTodaysStaysReachTenMinutes)
{
    WorkThread old = makeThreadRecord(text("old"), text("Old"), text("closed"));
    old.closedAt = t.clock.now().addDays(-3);
    addThreads({old});
    // A closed thread is never the match itself. The answer stays unknown and names the thread in
    // closedID, which is what the time is counted under.
    Match closed = kindMatch(Match::Kind::unknown, text("closed"));
    closed.closedID = text("old");
    sorter.answer = [&](const Sighting&) { return closed; };
    start();
    // 590 seconds are ten short of the limit, so the thread stays closed. The next 30 make 620 and
    // open it.
    visit(editor(text("Old notes")), 590);
    EXPECT_TRUE(thread(text("old"))->isClosed());
    EXPECT_FALSE(brain->reopened());
    visit(editor(text("Old notes")), 30);
    EXPECT_TRUE(thread(text("old"))->isOpen());
    ASSERT_TRUE(brain->reopened());
    // The old closing time is kept along with the id, because the thread itself is open from now
    // on.
    EXPECT_EQ(*brain->reopened(), (Brain::Reopened{text("old"), old.closedAt}));
    EXPECT_TRUE(debugText().contains(text("reopened by itself old")));
}

TEST_F(BrainIntake, ClosedStaysBeforeFourDoNotCountOnTheNewDay)
{
    // The day turns at four in the morning. A stay at three still belongs to the day before.
    t.clock.set(local(2026, 3, 6, 3, 0));
    WorkThread old = makeThreadRecord(text("old"), text("Old"), text("closed"));
    old.closedAt = t.clock.now().addDays(-3);
    addThreads({old});
    Match closed = kindMatch(Match::Kind::unknown, text("closed"));
    closed.closedID = text("old");
    sorter.answer = [&](const Sighting&) { return closed; };
    start();
    visit(editor(text("Old notes")), 590);
    // Past four the count starts again, so the thread has 30 seconds and not 590 + 30 = 620, which
    // would have opened it.
    t.clock.set(local(2026, 3, 6, 4, 10));
    visit(editor(text("Old notes")), 30);
    EXPECT_TRUE(thread(text("old"))->isClosed());
    EXPECT_EQ(brain->closedStay().value(text("old")), 30);
}

// ---------------------------------------------------------------- sorting after the dwell

TEST_F(BrainIntake, ChatWindowIsFiledAsTalkWithoutAsking)
{
    start();
    const Sighting slack = at(text("Slack"), text("com.tinyspeck.slackmacgap"), text("general - Team"));
    // Fifteen seconds are past the dwell, so the stay is sorted and logged, but the chat window is
    // filed without a question to the sorter. It counts as a visit and makes no save point, since
    // no thread is touched.
    stay(slack, 15);
    EXPECT_TRUE(sorter.matched.isEmpty());
    ASSERT_TRUE(brain->current());
    EXPECT_EQ(brain->current()->how, text("talk"));
    const DayFile day = dayFile();
    ASSERT_EQ(day.entries.size(), 1);
    EXPECT_EQ(day.entries[0].match.how, text("talk"));
    EXPECT_EQ(brain->savePoints(), 0);
    EXPECT_EQ(brain->stats().value(text("com.tinyspeck.slackmacgap|general - team")).visits, 1);

    // With a rule, and for a mail app, the pipeline is asked.
    addThreads({makeThreadRecord(text("team"), text("Team"))});
    // A rule for the chat window lifts the shortcut, so both stays below reach the sorter. Mail
    // never had the shortcut, so it needs no rule.
    brain->rules().setRule(slack, text("team"), true);
    Sighting again = slack;
    // The clock has moved since the first stay, and the copied sighting would otherwise still
    // carry the old start.
    again.start = t.clock.now();
    stay(again, 11);
    stay(at(text("Mail"), text("com.apple.mail"), text("Re: Offer")), 11);
    EXPECT_EQ(sorter.matched.size(), 2);
}

TEST_F(BrainIntake, RecentLinesDescribeTheLastThreePlaces)
{
    WorkThread mine = makeThreadRecord(text("site"), text("Website"));
    WorkThread auto_ = makeThreadRecord(text("auto"), text("Made by itself"));
    // Marks the thread as started by the program and not yet taken up by the person; recent lines
    // then treat it as no thread.
    auto_.startedByTolm = t.clock.now();
    addThreads({mine, auto_});
    start();
    const QDateTime now = t.clock.now();
    // Builds log entries by hand, counted back from one fixed moment, so that the test does not
    // depend on stays and sorting.
    const auto entry = [&](int secondsAgo, const char* bundle, const char* app, const char* title, Match m) {
        DayEntry e;
        e.start = now.addSecs(-secondsAgo);
        e.app = text(app);
        e.bundleID = text(bundle);
        e.title = text(title);
        e.match = m;
        return e;
    };
    const Match site = threadMatch(text("site"), Match::Label::confirmed, 1, text("rule"));
    // Of the entries, "Now" is the window being asked about and is left out. The next three going
    // back are Auto page, index.html and Pricing; Home page is older than those and finds no room.
    brain->dayLog().day().entries = {
        entry(601, "com.google.Chrome", "Google Chrome", "Too old", site),
        entry(500, "com.google.Chrome", "Google Chrome", "Home page", site),
        entry(400, "com.google.Chrome", "Google Chrome", "Bank", kindMatch(Match::Kind::unknown, text("personal"))),
        entry(300, "com.google.Chrome", "Google Chrome", "Pricing", kindMatch(Match::Kind::new_, text("claude"))),
        entry(250, "com.microsoft.VSCode", "Code", "index.html — site", site),
        entry(200, "com.google.Chrome", "Google Chrome", "Auto page",
              threadMatch(text("auto"), Match::Label::guessed, 0.8, text("auto"))),
        entry(100, "com.google.Chrome", "Google Chrome", "Now", site), // the same place as the window
    };
    Sighting now_ = page(text("example.com/now"), text("Now"));
    // The entries carry no address, so the window drops its own in order to count as the same
    // place as "Now" by its title.
    now_.url.reset();
    const QList<QString> lines = brain->recentLines(now_);
    // Lines run from the oldest to the newest and use the short app name. A page filed as new work
    // and one in the self-started thread both read "no thread".
    EXPECT_EQ(lines, (QList<QString>{text("Chrome · Pricing → no thread"), text("VS Code · index.html — site → Website"),
                                     text("Chrome · Auto page → no thread")}));
    // In an editor, another window of the same editor stays out.
    Sighting code = at(text("Code"), text("com.microsoft.VSCode"), text("style.css — site"));
    const QList<QString> editorLines = brain->recentLines(code);
    for (const auto& l : editorLines)
        EXPECT_FALSE(l.startsWith(text("VS Code"))) << l.toStdString();
    // Still three lines, which shows that the limit is applied after the skipping: the last three
    // entries include the editor one, and cutting first would leave two.
    EXPECT_EQ(editorLines.size(), 3);
}

TEST_F(BrainIntake, RecentlyClosedKeepsFourteenDays)
{
    struct Case {
        const char* id;
        const char* status;
        std::optional<qint64> closedSecondsAgo;
        bool listed;
    };
    // The limit is exclusive: one hour short of 14 days is listed, exactly 14 days is not. Dropped
    // threads count like closed ones. A closed thread without a closing time is left out, and so
    // is an open one, even if it still has a closing time.
    const Case cases[] = {
        {"a", "closed", 14 * 86400 - 3600, true},
        {"b", "dropped", 3600, true},
        {"c", "closed", 14 * 86400, false},
        {"d", "closed", std::nullopt, false},
        {"e", "open", 3600, false},
    };
    QList<WorkThread> threads;
    for (const Case& c : cases) {
        WorkThread w = makeThreadRecord(text(c.id), text(c.id), text(c.status));
        if (c.closedSecondsAgo)
            w.closedAt = t.clock.now().addSecs(-*c.closedSecondsAgo);
        threads.append(w);
    }
    addThreads(threads);
    start();
    QStringList ids;
    for (const auto& w : brain->recentlyClosed())
        ids.append(w.id);
    EXPECT_EQ(ids, (QStringList{text("a"), text("b")}));
}

// ---------------------------------------------------------------- applying a match

TEST_F(BrainIntake, ApplyingThreadAnswers)
{
    // The last three fields are the possible effects: attached makes the window the thread's last
    // place at once, pending holds it until the stay ends, and ruleLearned writes an unconfirmed
    // rule for next time.
    struct Case {
        const char* name;
        Match answer;
        bool threadHasPlace;
        bool unadopted;
        bool attached;
        bool pending;
        bool ruleLearned;
    };
    // Sets leaned apart from the rest, because threadMatch has no parameter for it.
    const auto m = [](Match::Label label, double confidence, const char* how, std::optional<bool> leaned = std::nullopt) {
        Match x = threadMatch(text("plan"), label, confidence, text(how));
        x.leaned = leaned;
        return x;
    };
    // Confirmed and seen answers attach at once, whatever the confidence. A guess needs 0.8: then
    // it fills an empty place directly but only waits when the thread already has one. NaN fails
    // that comparison like a low value. A rule is learned only from an AI guess of at least 0.8
    // for an adopted thread that was not leaned on other windows; a guess that came from a rule
    // teaches nothing new.
    const Case cases[] = {
        {"confirmed rule", m(Match::Label::confirmed, 1, "rule"), true, false, true, false, false},
        {"seen", m(Match::Label::seen, 0, "hints"), true, false, true, false, false},
        {"ai 0.79", m(Match::Label::guessed, 0.79, "claude"), true, false, false, false, false},
        {"ai NaN", m(Match::Label::guessed, std::nan(""), "claude"), false, false, false, false, false},
        {"ai 0.8 with place", m(Match::Label::guessed, 0.8, "claude"), true, false, false, true, true},
        {"ai 0.8 without place", m(Match::Label::guessed, 0.8, "claude"), false, false, true, false, true},
        {"ai 0.9 unadopted", m(Match::Label::guessed, 0.9, "claude"), false, true, true, false, false},
        {"ai 0.9 leaned", m(Match::Label::guessed, 0.9, "claude", true), false, false, true, false, false},
        {"hints 0.7", m(Match::Label::guessed, 0.7, "hints"), false, false, false, false, false},
        {"learned rule 0.85", m(Match::Label::guessed, 0.85, "rule"), true, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own Brain and store, since rules, pulses and save points would
        // otherwise carry over.
        BrainFixture f;
        WorkThread w = makeThreadRecord(text("plan"), text("Plan"));
        std::optional<WorkThread::Location> old;
        if (c.threadHasPlace) {
            old = WorkThread::Location{};
            old->app = text("Editor");
            old->title = text("Before");
            old->at = f.t.clock.now().addDays(-1);
            w.lastLocation = old;
        }
        if (c.unadopted)
            w.startedByTolm = f.t.clock.now();
        f.addThreads({w});
        // Copied so that the script holds a value of its own and not a reference to the loop
        // variable.
        const Match answer = c.answer;
        f.sorter.answer = [answer](const Sighting&) { return answer; };
        f.start();
        const Sighting s = f.page(text("docs.example.com/d/plan"), text("Plan doc"));
        // Eleven seconds pass the dwell but stay far below two minutes, and the stay is left open,
        // so a pending place can still be seen.
        f.stay(s, 11);
        ASSERT_TRUE(f.brain->current()) << c.name;
        EXPECT_EQ(f.brain->current()->how, answer.how) << c.name;
        const auto after = f.thread(text("plan"));
        if (c.attached) {
            ASSERT_TRUE(after->lastLocation) << c.name;
            EXPECT_EQ(after->lastLocation->url, s.url) << c.name;
            EXPECT_EQ(after->lastTouched, std::optional(s.start)) << c.name;
        } else {
            // Compared with the place from before, which is empty in the cases where the thread
            // had none.
            EXPECT_EQ(after->lastLocation, old) << c.name;
        }
        EXPECT_EQ(f.brain->pendingPlace().has_value(), c.pending) << c.name;
        EXPECT_EQ(!f.brain->rules().rules().isEmpty(), c.ruleLearned) << c.name;
        if (c.ruleLearned) {
            EXPECT_FALSE(f.brain->rules().rules()[0].confirmed);
            EXPECT_EQ(f.brain->rules().rules()[0].threadID, std::optional<QString>(text("plan")));
        }
        // The thread's earlier place is remembered for every thread answer, also when the window
        // was neither attached nor pending. A save point, a pulse and a log entry follow in each
        // case as well.
        ASSERT_TRUE(f.brain->displaced()) << c.name;
        EXPECT_EQ(f.brain->displaced()->location, old) << c.name;
        EXPECT_EQ(f.brain->savePoints(), 1) << c.name;
        EXPECT_EQ(f.brain->pulses(), 1) << c.name;
        ASSERT_EQ(f.brain->dayLog().day().entries.size(), 1) << c.name;
        EXPECT_EQ(f.brain->dayLog().day().entries[0].match.how, answer.how) << c.name;
    }
}

TEST_F(BrainIntake, OtherAnswersTouchNoThread)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    // Not work, a new thread and unknown have in common that they name no existing thread.
    const Match answers[] = {kindMatch(Match::Kind::notWork, text("rule")), kindMatch(Match::Kind::new_, text("claude")),
                             kindMatch(Match::Kind::unknown, text("none"))};
    start();
    int n = 0;
    for (const Match& a : answers) {
        sorter.answer = [a](const Sighting&) { return a; };
        stay(editor(QStringLiteral("Window %1").arg(n++)), 11);
        // The answer is still shown as the current match, and each of the three stays gets its
        // entry in the day log. Only the effects on threads are missing.
        EXPECT_EQ(brain->current(), std::optional(a));
    }
    EXPECT_EQ(dayFile().entries.size(), 3);
    EXPECT_FALSE(thread(text("plan"))->lastLocation);
    EXPECT_FALSE(brain->displaced());
    EXPECT_EQ(brain->savePoints(), 0);
    EXPECT_EQ(brain->pulses(), 0);
}

TEST_F(BrainIntake, PulsesOncePerThreadAndDay)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::confirmed, 1, text("rule")); };
    // Chosen shortly before the day turns at four, so that one step of the clock leads into the
    // next day.
    t.clock.set(local(2026, 3, 6, 3, 0));
    start();
    visit(editor(text("Plan A")), 11);
    visit(editor(text("Plan B")), 11);
    // Two different windows of the same thread give one pulse but two save points, since save
    // points are counted for each sorted stay.
    EXPECT_EQ(brain->pulses(), 1);
    EXPECT_EQ(brain->savePoints(), 2);
    t.clock.set(local(2026, 3, 6, 4, 1));
    visit(editor(text("Plan C")), 11);
    // At 4:01 a new day has begun and the same thread may pulse again.
    EXPECT_EQ(brain->pulses(), 2);
    EXPECT_EQ(debugText().count(text("pulse plan")), 2);
}

TEST_F(BrainIntake, AnswerAfterTheUserMovedOnChangesNothing)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::confirmed, 1, text("rule")); };
    // Holds the answer back so that the person can leave between question and answer.
    sorter.hold = true;
    start();
    stay(editor(text("Plan notes")), 12);
    // Proves that the question really went out; without it the checks below would also pass if
    // nothing had been asked.
    ASSERT_EQ(sorter.matched.size(), 1);
    brain->see(editor(text("Elsewhere")));
    emit sorter.gate.opened();
    settle();
    // The late answer belongs to a window no longer in front, so it is dropped whole: no match, no
    // log entry, no save point and no place for the thread.
    EXPECT_FALSE(brain->current());
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("days/2026-03-05.json"))));
    EXPECT_EQ(brain->savePoints(), 0);
    EXPECT_FALSE(thread(text("plan"))->lastLocation);
}

TEST_F(BrainIntake, AnswerForAPlaceLeftAndReturnedToIsFiledUnderTheCurrentStay)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::confirmed, 1, text("rule")); };
    sorter.hold = true;
    start();
    // The two sightings of "Plan notes" are the same place with different starts, which is the
    // point of the test: an answer is matched to the place in front, not to the stay that asked.
    const Sighting first = editor(text("Plan notes"));
    stay(first, 12);
    brain->see(editor(text("Elsewhere")));
    t.clock.advance(3);
    const Sighting back = editor(text("Plan notes"));
    brain->see(back);
    t.clock.advance(4);
    emit sorter.gate.opened(); // the answer for the first stay arrives during the second
    settle();
    ASSERT_EQ(dayFile().entries.size(), 1);
    // Filed under the start of the second stay, because that is the one still running when the
    // answer comes.
    EXPECT_EQ(dayFile().entries[0].start, back.start);
    // The second stay's own answer takes the place of the first; the stay is counted once.
    t.clock.advance(6);
    sorter.hold = false;
    sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::guessed, 0.7, text("hints")); };
    brain->fireDwell();
    settle();
    // Still one entry: the new answer replaces the match of the entry with the same start instead
    // of adding another.
    ASSERT_EQ(dayFile().entries.size(), 1);
    EXPECT_EQ(dayFile().entries[0].match.how, text("hints"));
    t.clock.advance(14);
    brain->see(std::nullopt);
    // The second stay lasted 4 + 6 + 14 = 24 seconds, counted from its own start and not from the
    // first visit.
    EXPECT_EQ(dayFile().entries[0].end, std::optional(back.start.addSecs(24)));
}

TEST_F(BrainIntake, TheDwellTimerRunsTenSecondsFromEachNewPlace)
{
    start();
    // Looks at the real timer behind the dwell. The test only inspects its state and never waits
    // for it, as the other tests fire the dwell by hand.
    const QTimer* timer = brain->dwellTimer();
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());
    // The interval is in milliseconds, and the timer is single shot because a stay is sorted once
    // after its dwell.
    brain->see(editor(text("Plan.md")));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 10'000);
    // A new place starts it again for the new place; nothing noted stops it.
    t.clock.advance(5);
    const Sighting next = editor(text("Next.md"));
    brain->see(next);
    EXPECT_TRUE(timer->isActive());
    // The restart has to change the place as well; otherwise the timer would fire for the window
    // already left.
    EXPECT_EQ(brain->dwelling(), std::optional(next));
    brain->see(std::nullopt);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(BrainIntake, APendingPlaceWhoseThreadWentMeanwhileIsDropped)
{
    struct Case {
        const char* name;
        std::function<void(ThreadStore&)> change;
    };
    // Returns a function that changes the status later, when the loop calls it. Keeping the plain
    // pointer is fine because the statuses are string literals, which live as long as the program.
    const auto setStatus = [](const char* status) {
        return [status](ThreadStore& store) {
            store.editThread(text("plan"), [status](WorkThread& w) { w.status = text(status); });
        };
    };
    // A thread can go in two ways: it is still stored but no longer open, or its id is not found
    // at all. The pending place has to cope with both when the stay ends.
    const Case cases[] = {
        {"closed", setStatus("closed")},
        {"dropped", setStatus("dropped")},
        {"dismissed", setStatus("dismissed")},
        {"gone from the store", [](ThreadStore& store) { store.setThreads({}); }},
    };
    for (const Case& c : cases) {
        BrainFixture f;
        WorkThread w = makeThreadRecord(text("plan"), text("Plan"));
        WorkThread::Location old;
        old.app = text("Editor");
        old.title = text("Old place");
        old.at = f.t.clock.now().addDays(-1);
        w.lastLocation = old;
        f.addThreads({w});
        f.sorter.answer = [](const Sighting&) { return threadMatch(text("plan"), Match::Label::guessed, 0.9, text("claude")); };
        f.start();
        // 130 seconds are over the two minutes, so the page would become the last place if the
        // thread were still open. Only the change below prevents it.
        f.stay(f.page(text("docs.example.com/plan"), text("Plan page")), 130);
        ASSERT_TRUE(f.brain->pendingPlace()) << c.name;
        // The change comes while the place is pending, so the thread has to be looked up again on
        // leaving and not remembered from the time of the answer.
        c.change(*f.store);
        f.store->save();
        f.brain->see(std::nullopt);
        EXPECT_FALSE(f.brain->pendingPlace()) << c.name;
        // In the last case the thread is gone, so there is no old place to compare; it is enough
        // that the pending one was cleared.
        if (const auto after = f.thread(text("plan"))) {
            EXPECT_EQ(after->lastLocation, std::optional(old)) << c.name;
        }
    }
}

TEST_F(BrainIntake, TheMatcherGetsTheOpenThreadsTheRecentlyClosedAndTheRecentLines)
{
    // The five threads cover the sorting into lists: a and e are open, b was closed 2 days ago, c
    // was dropped 20 days ago and is past the 14 days, and d is dismissed and belongs to neither
    // list.
    WorkThread recentlyClosed = makeThreadRecord(text("b"), text("Beta"), text("closed"));
    recentlyClosed.closedAt = t.clock.now().addDays(-2);
    WorkThread longClosed = makeThreadRecord(text("c"), text("Gamma"), text("dropped"));
    longClosed.closedAt = t.clock.now().addDays(-20);
    addThreads({makeThreadRecord(text("a"), text("Alpha")), recentlyClosed, longClosed,
                makeThreadRecord(text("d"), text("Delta"), text("dismissed")), makeThreadRecord(text("e"), text("Epsilon"))});
    sorter.answer = [](const Sighting& s) {
        return s.title == text("Plan notes") ? threadMatch(text("a"), Match::Label::confirmed, 1, text("rule"))
                                             : kindMatch(Match::Kind::unknown, text("none"));
    };
    start();
    // Leaves one sorted stay in the day log, so that the second question has something recent to
    // tell.
    visit(editor(text("Plan notes")), 30);
    stay(page(text("example.com/pricing"), text("Pricing")), 11);
    ASSERT_EQ(sorter.matched.size(), 2);
    const auto ids = [](const QList<WorkThread>& list) {
        QStringList out;
        for (const auto& w : list)
            out.append(w.id);
        return out;
    };
    // Index 1 is the second question. The open threads keep the order in which they were stored.
    EXPECT_EQ(ids(sorter.openSent[1]), (QStringList{text("a"), text("e")}));
    EXPECT_EQ(ids(sorter.closedSent[1]), (QStringList{text("b")}));
    // The line names the thread by its title, not its id, and the pricing page itself is not among
    // the recent places.
    EXPECT_EQ(sorter.recentSent[1], (QList<QString>{text("Editor · Plan notes → Alpha")}));
}

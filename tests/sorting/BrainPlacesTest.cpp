/*
 * Checks how the Brain turns places that come back into candidates and candidates into threads,
 * with a scripted sorter in place of the AI. Sightings are either played through the fixture's
 * clock or handed straight to the Brain's own steps. The results are read from the day log, the
 * thread store, the rules and the debug text. Visits and seconds add up per place or per group of
 * places, a threshold leads to a proposal, and a proposal either joins an existing thread or
 * starts a new one. Questions run as tasks, so a test has to settle before it looks at their
 * outcome.
 */
#include "BrainFixture.h"

#include "model/DayFile.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Tests use the inherited fixture by bare names. Tests that loop over cases build a fixture of
// their own for each case instead, so that counts, rules and threads from one case can't reach the
// next.
struct BrainPlaces : ::testing::Test, BrainFixture {};

QString text(const char* s) { return QString::fromUtf8(s); }

const QString kDoc = QStringLiteral("docs.example.com/d/abc123/edit");
// The place is wider than the page: the last part of the address, "edit", is dropped, so other
// pages under the same document would count for the same candidate.
const QString kDocID = QStringLiteral("bundle|site:docs.example.com/d/abc123");

// Builds a candidate as if the place had been seen once, at the sighting's start. Visits and
// seconds keep their defaults, and it is work-like and undecided, so it can be proposed or asked
// about at once.
Candidate candidateFor(const Sighting& s, const QString& id, const QString& name = {})
{
    Candidate c;
    c.id = id;
    c.name = name;
    c.app = s.app;
    c.bundleID = s.bundleID;
    c.title = s.title;
    c.url = s.url;
    c.firstSeen = s.start;
    c.lastSeen = s.start;
    c.workLike = true;
    return c;
}

} // namespace

// ---------------------------------------------------------------- candidates

TEST_F(BrainPlaces, PlaceBecomesACandidateAtTwoVisitsOrTwoMinutes)
{
    struct Case {
        const char* name;
        QList<int> stays;
        bool candidate;
    };
    // Both sides of the two-minute limit, then two short visits that reach 30 seconds together and
    // pass by their number alone. Nine seconds is too short for the window to be sorted, so it
    // doesn't count at all.
    const Case cases[] = {
        {"once for 119 s", {119}, false},
        {"once for 120 s", {120}, true},
        {"twice", {15, 15}, true},
        {"once, too short to be sorted", {9}, false},
    };
    for (const Case& c : cases) {
        BrainFixture f;
        // This answer neither gives the place to a thread nor calls it work, so only visits and
        // time can make it a candidate.
        f.sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::unknown, text("none")); };
        f.start();
        for (int seconds : c.stays) {
            f.visit(f.page(kDoc, text("Quarterly plan")), seconds);
            // Ends the stay, so the next round counts as a new visit. Five seconds is too short to
            // be sorted, which keeps this window out of the candidates even when it shows up
            // twice.
            f.visit(f.editor(text("Elsewhere")), 5);
        }
        const auto found = f.brain->dayLog().candidate(kDocID);
        EXPECT_EQ(found.has_value(), c.candidate) << c.name;
        if (found) {
            EXPECT_EQ(f.brain->candidates().size(), 1);
            // An "unknown" answer still allows a candidate, but not a work-like one. The name
            // comes from the window title, since the answer brought none.
            EXPECT_EQ(found->workLike, std::optional<bool>(false)) << c.name;
            EXPECT_EQ(found->name, text("Quarterly plan")) << c.name;
            EXPECT_EQ(found->places, (QList<QString>{kDoc})) << c.name;
        }
    }
}

TEST_F(BrainPlaces, SortedAwayPlacesNeverBecomeCandidates)
{
    addThreads({makeThreadRecord(text("plan"), text("Plan"))});
    // Four ways of being sorted away (a thread, not work, a feed, something personal) and last the
    // one answer that leaves the place open for a new thread.
    const Match answers[] = {threadMatch(text("plan"), Match::Label::guessed, 0.7, text("hints")),
                             kindMatch(Match::Kind::notWork, text("rule")),
                             kindMatch(Match::Kind::unknown, text("feed")),
                             kindMatch(Match::Kind::unknown, text("personal")),
                             kindMatch(Match::Kind::new_, text("claude"))};
    start();
    int n = 0;
    for (const Match& a : answers) {
        sorter.answer = [a](const Sighting&) { return a; };
        // Each answer gets an address of its own, so that a candidate or count left by one answer
        // can't decide the next.
        const QString url = QStringLiteral("docs.example.com/d/place%1").arg(n++);
        // 200 seconds is over the two minutes for a candidate and under the five for a proposal,
        // so the outcome depends on the answer alone.
        visit(page(url, text("A page")), 200);
        const bool expected = a.kind == Match::Kind::new_;
        EXPECT_EQ(brain->dayLog().candidate(QStringLiteral("bundle|site:") + url).has_value(), expected) << a.how.toStdString();
    }
    // A reading page and a utility app do not either.
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, text("claude")); };
    visit(at(text("Finder"), text("com.apple.finder"), text("Projects")), 200);
    // The one candidate is the page with the "new" answer from the loop. The file manager adds
    // none, though it gets the same answer for the same time.
    EXPECT_EQ(brain->candidates().size(), 1);
}

TEST_F(BrainPlaces, PlaceThatWasACandidateOnAnEarlierDayIsProposedAtOnce)
{
    DayFile earlier;
    earlier.candidates.append(candidateFor(page(kDoc, text("Plan")), kDocID, text("Plan")));
    // Written before start(), so that the earlier day is already on disk when the Brain looks for
    // the place in past days.
    writeFile(t.rt().dataPath(QStringLiteral("days/2026-03-02.json")), earlier.encode());
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, text("claude"), text("Quarterly Plan: Q3")); };
    start();
    // Eleven seconds is enough to be sorted but far below two minutes, and it is the first visit
    // today. Only the earlier day can make this a proposal.
    stay(page(kDoc, text("Quarterly plan")), 11);
    // No thread existed, so the proposal made one without asking.
    EXPECT_TRUE(sorter.joinCalls.isEmpty());
    // The id is the name in lower case with a single hyphen for each run of other characters:
    // "Quarterly Plan: Q3" gives quarterly-plan-q3.
    const auto made = thread(text("quarterly-plan-q3"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->title, text("Quarterly Plan: Q3"));
    EXPECT_EQ(made->fromCandidate, std::optional(kDocID));
    EXPECT_TRUE(made->startedByTolm);
    EXPECT_TRUE(made->hints.isEmpty()); // a site candidate
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->decision, std::optional<QString>(text("auto")));
    // The window in front shows as belonging to it.
    ASSERT_TRUE(brain->current());
    // The window was sorted as "new" before the thread existed. Making the thread replaces that
    // match, with a fixed confidence of 0.8.
    EXPECT_EQ(brain->current()->how, text("auto"));
    EXPECT_EQ(brain->current()->confidence, 0.8);
    // seconds=0 and visits=1 show that the proposal came during the visit, before its time was
    // added up. before=true is the earlier day, and the empty list means that no other place came
    // along.
    EXPECT_TRUE(debugText().contains(
        text("tolm would start a thread: Quarterly Plan: Q3 from ") + kDocID + text(" seconds=0 visits=1 before=true with []")));
    // Its place now goes to it by a learned rule.
    const auto rule = brain->rules().findRule(page(kDoc, text("Quarterly plan")));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->threadID, std::optional<QString>(text("quarterly-plan-q3")));
    // Unconfirmed, because the program and not the user decided that the place belongs here.
    EXPECT_FALSE(rule->confirmed);
}

TEST_F(BrainPlaces, WorkLikeCandidateIsProposedAtFiveMinutes)
{
    struct Case {
        int seconds;
        bool proposed;
    };
    // 300 seconds is the first value that counts: at 299 the place is a candidate but no thread is
    // made.
    for (const Case c : {Case{299, false}, Case{300, true}}) {
        BrainFixture f;
        f.sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, text("claude"), text("Budget planning")); };
        f.start();
        f.visit(f.page(kDoc, text("Quarterly plan")), c.seconds);
        EXPECT_EQ(f.store->threads().size(), c.proposed ? 1 : 0) << c.seconds;
        if (c.proposed) {
            EXPECT_EQ(f.store->threads()[0].fromCandidate, std::optional(kDocID));
        }
        // The debug text must name the proposal exactly once, so a second proposal for the same
        // place would show here even if it made no further thread.
        EXPECT_EQ(f.debugText().count(text("tolm would start a thread")), c.proposed ? 1 : 0);
        // Away from the place, the new thread does not take over the window in front.
        EXPECT_FALSE(f.brain->current());
    }
}

TEST_F(BrainPlaces, DecidedCandidateKeepsItsCounts)
{
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::unknown, text("none")); };
    start();
    // Makes an undecided candidate with 150 seconds. The answer is "none", so it isn't work-like
    // and isn't proposed.
    visit(page(kDoc, text("Plan")), 150);
    auto c = *brain->dayLog().candidate(kDocID);
    c.decision = text("dismissed");
    // candidate() was copied into c, so the decision takes effect only when the changed copy is
    // put back into the day.
    brain->dayLog().day().candidates = {c};
    brain->dayLog().save();
    visit(page(kDoc, text("Plan")), 150);
    // A second visit of 150 seconds would give 300. The count stays at 150, because a decided
    // candidate is no longer updated.
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->seconds, 150);
}

TEST_F(BrainPlaces, NewAnswersRenameTheCandidate)
{
    int n = 0;
    // The counter makes the first sorting say nothing about work and each later one say "new" with
    // a name, so the two visits show the change.
    sorter.answer = [&n](const Sighting&) {
        return ++n == 1 ? kindMatch(Match::Kind::unknown, text("none"))
                        : kindMatch(Match::Kind::new_, text("claude"), text("Board deck"));
    };
    start();
    visit(editor(text("deck.key — Board")), 130);
    // The title splits at the dash: the part after it, in lower case, is the folder that
    // identifies the place, and the part before it becomes the first name.
    const QString id = text("bundle|folder:org.example.Editor:board");
    EXPECT_EQ(brain->dayLog().candidate(id)->name, text("deck.key"));
    EXPECT_EQ(brain->dayLog().candidate(id)->workLike, std::optional<bool>(false));
    // Together 150 seconds: enough for the second answer to rename the candidate and mark it as
    // work-like, but short of a proposal that would decide it.
    visit(editor(text("deck.key — Board")), 20);
    EXPECT_EQ(brain->dayLog().candidate(id)->name, text("Board deck"));
    EXPECT_EQ(brain->dayLog().candidate(id)->workLike, std::optional<bool>(true));
}

// ---------------------------------------------------------------- making a thread

TEST_F(BrainPlaces, ThreadIDsAreUniqueSlugs)
{
    // Dismissed and closed threads keep their ids. With quarterly-plan-q3 and its -2 taken, the
    // next free one is -3, so an old id can't come to mean a new thread.
    addThreads({makeThreadRecord(text("quarterly-plan-q3"), text("Q"), text("dismissed")),
                makeThreadRecord(text("quarterly-plan-q3-2"), text("Q"), text("closed"))});
    start();
    const Sighting s = editor(text("Notes"));
    Candidate c = candidateFor(s, text("bundle|page:org.example.Editor:notes"), text("Quarterly Plan: Q3"));
    brain->makeThread(c, false, false);
    EXPECT_EQ(store->threads().last().id, text("quarterly-plan-q3-3"));
    // A page candidate passes its name on as a hint, in lower case and with the punctuation that
    // the id drops.
    EXPECT_EQ(store->threads().last().hints, (QList<QString>{text("quarterly plan: q3")}));
    EXPECT_FALSE(store->threads().last().startedByTolm);

    c.id = text("bundle|page:org.example.Editor:kyiv");
    c.name = text("Київ");
    brain->makeThread(c, false, false);
    const QString uuid = store->threads().last().id;
    // The Cyrillic name leaves no characters for a slug, so the id is a UUID instead: 32 hex
    // digits and 4 hyphens, in upper case.
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toUpper());

    c.id = text("bundle|page:org.example.Editor:report.pdf");
    c.name = text("report.pdf");
    brain->makeThread(c, false, false);
    EXPECT_TRUE(store->threads().last().hints.isEmpty()); // a file name
    // Saved at once.
    EXPECT_EQ(ThreadStore::decode(readFile(store->filePath())).size(), 5);
}

TEST_F(BrainPlaces, ThreadMadeByTheUserGetsConfirmedRulesForEveryPlace)
{
    start();
    Sighting s = page(text("example.com/board"), text("Board"));
    Candidate c = candidateFor(s, text("bundle|site:example.com/board"), text("Board"));
    // One place is an address and the other a title. Each must get a rule of its kind, besides the
    // rule for the sighting itself, which makes three.
    c.places = {text("example.com/board/2"), text("Board minutes")};
    brain->makeThread(c, false, false);
    const auto& rules = brain->rules().rules();
    ASSERT_EQ(rules.size(), 3);
    for (const auto& r : rules) {
        EXPECT_TRUE(r.confirmed);
        EXPECT_EQ(r.threadID, std::optional<QString>(text("board")));
    }
    EXPECT_EQ(rules[1].place, text("example.com/board/2"));
    // A title is stored in lower case, like the title places in the other rules.
    EXPECT_EQ(rules[2].place, text("board minutes"));
    // Not in the day log yet: the candidate is added, decided "thread".
    ASSERT_EQ(brain->candidates().size(), 1);
    // "thread" sets the user's own thread apart from "auto", the decision noted when the program
    // starts one.
    EXPECT_EQ(brain->candidates()[0].decision, std::optional<QString>(text("thread")));
    EXPECT_FALSE(brain->current()); // the user's own thread changes nothing in front
}

// ---------------------------------------------------------------- pair questions

TEST_F(BrainPlaces, ThirdSwitchBetweenTwoPlacesAsksOnce)
{
    start();
    const Sighting a = page(text("example.com/site/a"), text("A"));
    const Sighting b = editor(text("index.html — site"));
    const QString ka = text("site:example.com/site");
    const QString kb = text("folder:org.example.Editor:site");
    // The first sighting has nothing before it, so six sightings make five switches. The fourth
    // sighting is the third switch, and the question goes out there.
    const Sighting order[] = {a, b, a, b, a, b};
    for (const auto& s : order) {
        brain->countSwitch(s.bundleID == a.bundleID ? ka : kb, s);
        // One minute between sightings stays within the ten minutes in which a change of window
        // counts as a switch.
        t.clock.advance(60);
    }
    settle();
    ASSERT_EQ(sorter.togetherCalls.size(), 1);
    EXPECT_EQ(sorter.togetherCalls[0].switches, 3);
    // The third switch goes from the page to the editor, so the page is the first of the two
    // places in the question.
    EXPECT_EQ(sorter.togetherCalls[0].a, a);
    // Three switches one way and two the other fall under one key, so direction doesn't matter.
    // Counting goes on after the question, but no second one follows.
    EXPECT_EQ(brain->switches().value(Brain::pairKey(ka, kb)), 5);
    EXPECT_TRUE(debugText().contains(text("together? site:example.com/site + folder:org.example.Editor:site after 3 switches: false")));

    // After 04:00 the count starts again and the pair may be asked once more.
    t.clock.set(local(2026, 3, 6, 4, 1));
    for (const auto& s : order) {
        brain->see(std::nullopt); // the day's first sighting starts the new day
        brain->countSwitch(s.bundleID == a.bundleID ? ka : kb, s);
        t.clock.advance(60);
    }
    settle();
    EXPECT_EQ(sorter.togetherCalls.size(), 2);
}

TEST_F(BrainPlaces, SwitchesAfterTenMinutesOrWithoutTheAIAreNotAsked)
{
    start();
    const Sighting a = editor(text("a — one"));
    const Sighting b = editor(text("b — two"));
    const QString ka = text("folder:org.example.Editor:one");
    const QString kb = text("folder:org.example.Editor:two");
    brain->countSwitch(ka, a);
    // Twelve minutes is past the limit, so the change to the second place is not a switch and no
    // pair is noted.
    t.clock.advance(720);
    brain->countSwitch(kb, b);
    EXPECT_TRUE(brain->switches().isEmpty());

    sorter.allowed = false;
    // The second place is still the last one seen, so the first round already counts: three rounds
    // make three switches, and the question would be due if the sorter allowed it.
    for (int i = 0; i < 3; ++i) {
        t.clock.advance(30);
        brain->countSwitch(i % 2 ? kb : ka, i % 2 ? b : a);
    }
    settle();
    EXPECT_EQ(brain->switches().value(Brain::pairKey(ka, kb)), 3);
    EXPECT_TRUE(sorter.togetherCalls.isEmpty());
    // The pair must not be marked as asked while nothing can be sent, or the question would be
    // lost for the day.
    EXPECT_TRUE(brain->pairAsked().isEmpty());
    sorter.allowed = true;
    t.clock.advance(30);
    // The fourth switch asks at once, so three is a minimum and not the one moment at which a
    // question can go out.
    brain->countSwitch(kb, b);
    settle();
    EXPECT_EQ(sorter.togetherCalls.size(), 1);
}

TEST_F(BrainPlaces, TogetherAnswersJoinGroups)
{
    sorter.together = [](const Sighting&, const Sighting&) { return true; };
    start();
    // The first argument's group takes in the second's. B goes to A, and then C takes B together
    // with everything in its group, so A ends up under C as well.
    brain->joinGroups(text("A"), text("B"));
    brain->joinGroups(text("C"), text("B"));
    EXPECT_EQ(brain->groupOf(text("A")), text("C"));
    EXPECT_EQ(brain->groupOf(text("B")), text("C"));
    EXPECT_EQ(brain->groupOf(text("C")), text("C"));

    // Places in one group are counted but never asked about.
    const Sighting a = editor(text("x — A"));
    const Sighting b = editor(text("y — B"));
    // Four sightings make three switches, which would lead to a question if the places were in
    // different groups.
    for (int i = 0; i < 4; ++i) {
        brain->countSwitch(i % 2 ? text("B") : text("A"), i % 2 ? b : a);
        t.clock.advance(10);
    }
    settle();
    EXPECT_TRUE(sorter.togetherCalls.isEmpty());
}

TEST_F(BrainPlaces, SameDayQuestionTakesTheThreeNewestWorkLikeCandidates)
{
    start();
    QList<Candidate> list;
    for (int i = 0; i < 5; ++i) {
        Sighting s = editor(QStringLiteral("w%1 — p%1").arg(i));
        // A minute apart, so "newest" has one clear answer: candidateFor() takes lastSeen from the
        // start, which makes w4 the newest and w0 the oldest.
        s.start = t.clock.now().addSecs(i * 60);
        list.append(candidateFor(s, QStringLiteral("bundle|folder:org.example.Editor:p%1").arg(i)));
    }
    Candidate decided = list[4];
    decided.id = text("bundle|folder:org.example.Editor:late");
    // An hour ahead makes this the newest candidate of all. It would be asked first if its
    // decision didn't rule it out.
    decided.lastSeen = t.clock.now().addSecs(3600);
    decided.decision = text("joined");
    list.append(decided);
    brain->dayLog().day().candidates = list;
    const Sighting mine = editor(text("me — mine"));
    Candidate self = candidateFor(mine, text("bundle|folder:org.example.Editor:mine"));
    brain->askTogetherToday(self, text("folder:org.example.Editor:mine"), mine);
    settle();
    // Five candidates qualify but only w4, w3 and w2 are asked about, newest first.
    ASSERT_EQ(sorter.togetherCalls.size(), 3);
    EXPECT_EQ(sorter.togetherCalls[0].a.title, std::optional<QString>(text("w4 — p4")));
    EXPECT_EQ(sorter.togetherCalls[2].a.title, std::optional<QString>(text("w2 — p2")));
    // No switches were counted between these places. The question rests on the same day alone.
    EXPECT_EQ(sorter.togetherCalls[0].switches, 0);
    EXPECT_TRUE(debugText().contains(text("together, same day? folder:org.example.Editor:p4 + folder:org.example.Editor:mine: false")));
    // Asked pairs are not asked again.
    brain->askTogetherToday(self, text("folder:org.example.Editor:mine"), mine);
    settle();
    // The pairs already asked keep their places among the three. The second call doesn't move on
    // to w1 and w0, so the day's questions stay limited.
    EXPECT_EQ(sorter.togetherCalls.size(), 3);
}

// ---------------------------------------------------------------- join questions

TEST_F(BrainPlaces, ProposalWithThreadsAsksTheJoinQuestionOnce)
{
    addThreads({makeThreadRecord(text("board"), text("Board deck"))});
    // Holds the join answer back until the gate opens, so the second proposal arrives while the
    // first question is still open.
    sorter.hold = true;
    start();
    const Sighting s = page(kDoc, text("Plan"));
    Candidate c = candidateFor(s, kDocID, text("Plan"));
    brain->dayLog().day().candidates = {c};
    Candidate other = candidateFor(editor(text("notes — plan")), text("bundle|folder:org.example.Editor:plan"));
    other.places = {text("Plan notes")};
    brain->dayLog().day().candidates.append(other);
    brain->proposeThread(c, {other});
    // The candidate's id is already in joining(), so this call must not ask again.
    brain->proposeThread(c, {other});
    settle();
    ASSERT_EQ(sorter.joinCalls.size(), 1);
    // The places of the other candidate go along in the question, its title first and then its
    // listed places.
    EXPECT_EQ(sorter.joinCalls[0].places, (QList<QString>{text("notes — plan"), text("Plan notes")}));
    EXPECT_TRUE(brain->joining().contains(kDocID));
    // Set after the question went out but before the gate opens, and the held call still gives
    // this answer.
    sorter.join = [](const Candidate&) { return std::optional<QString>(text("board")); };
    emit sorter.gate.opened();
    settle();
    EXPECT_FALSE(brain->joining().contains(kDocID));
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->decision, std::optional<QString>(text("joined")));
    // The other candidate of the proposal gets the same decision, so it won't be proposed again by
    // itself.
    EXPECT_EQ(brain->dayLog().candidate(other.id)->decision, std::optional<QString>(text("joined")));
    EXPECT_TRUE(debugText().contains(text("joined ") + kDocID + text(" into board")));
    EXPECT_EQ(brain->rules().findRule(s)->threadID, std::optional<QString>(text("board")));
}

TEST_F(BrainPlaces, JoinAnswers)
{
    struct Case {
        const char* name;
        const char* candidateID;
        std::optional<QString> answer;
        bool joined;   // else a new thread
        bool reopened;
    };
    // "ghost" is an id that no thread has and "gone" belongs to a dismissed thread. Both count as
    // no answer and lead to a new thread, while a closed thread is opened again. For the invoices
    // place an open thread isn't enough: Design has nothing to do with invoices and is refused,
    // while Taxes has "invoice" as a hint and is accepted.
    const Case cases[] = {
        {"no thread", "bundle|site:docs.example.com/d/x", std::nullopt, false, false},
        {"unknown thread", "bundle|site:docs.example.com/d/x", text("ghost"), false, false},
        {"removed thread", "bundle|site:docs.example.com/d/x", text("gone"), false, false},
        {"open thread", "bundle|site:docs.example.com/d/x", text("design"), true, false},
        {"closed thread", "bundle|site:docs.example.com/d/x", text("old"), true, true},
        {"invoices to design", "bundle|billing:invoices", text("design"), false, false},
        {"invoices to taxes", "bundle|billing:invoices", text("taxes"), true, false},
    };
    for (const Case& c : cases) {
        BrainFixture f;
        WorkThread old = makeThreadRecord(text("old"), text("Old"), text("closed"));
        old.closedAt = f.t.clock.now().addDays(-2);
        WorkThread taxes = makeThreadRecord(text("taxes"), text("Taxes"));
        taxes.hints = {text("invoice")};
        f.addThreads({makeThreadRecord(text("design"), text("Design")), old, taxes,
                      makeThreadRecord(text("gone"), text("Gone"), text("dismissed"))});
        f.start();
        Candidate cand = candidateFor(f.page(text("docs.example.com/d/x"), text("X invoice")), text(c.candidateID), text("Xylo"));
        const Sighting side = f.editor(text("notes — side"));
        Candidate other = candidateFor(side, text("bundle|folder:org.example.Editor:side"));
        other.places = {text("docs.example.com/d/side"), text("Side notes")};
        f.brain->dayLog().day().candidates = {cand, other};
        // Called directly with the answer, so no question is asked and the case depends only on
        // the candidate, the threads and the answer.
        f.brain->applyJoinAnswer(cand.id, c.answer, {other});
        const auto after = f.brain->dayLog().candidate(cand.id);
        // "auto" is the decision for a thread started in place of a join, here with the id xylo
        // made from the candidate's name.
        EXPECT_EQ(after->decision, std::optional<QString>(c.joined ? text("joined") : text("auto"))) << c.name;
        EXPECT_EQ(f.thread(text("xylo")).has_value(), !c.joined) << c.name;
        EXPECT_EQ(f.brain->reopened().has_value(), c.reopened) << c.name;
        if (c.reopened) {
            EXPECT_TRUE(f.thread(text("old"))->isOpen());
        }
        // The other place of the proposal goes where the proposal went, and each of its
        // places gets an unconfirmed rule: an address as an address, a title as a title.
        const QString target = c.joined ? *c.answer : text("xylo");
        EXPECT_EQ(f.brain->dayLog().candidate(other.id)->decision, std::optional<QString>(text("joined"))) << c.name;
        // One lookup for each kind of rule: the sighting as it was, an address without a title,
        // and a title without an address.
        const Sighting places[] = {side, f.at(side.app, side.bundleID, std::nullopt, text("docs.example.com/d/side")),
                                   f.at(side.app, side.bundleID, text("Side notes"))};
        for (const Sighting& p : places) {
            const auto rule = f.brain->rules().findRule(p);
            ASSERT_TRUE(rule) << c.name;
            EXPECT_EQ(rule->threadID, std::optional(target)) << c.name;
            EXPECT_FALSE(rule->confirmed) << c.name;
        }
    }
}

TEST_F(BrainPlaces, JoinAnswerForACandidateDecidedMeanwhileChangesNothing)
{
    addThreads({makeThreadRecord(text("design"), text("Design"))});
    start();
    Candidate cand = candidateFor(page(kDoc, text("Plan")), kDocID, text("Plan"));
    // Stands for a decision that the user makes while the question is on its way. The later answer
    // must not overrule it.
    cand.decision = text("dismissed");
    brain->dayLog().day().candidates = {cand};
    brain->applyJoinAnswer(kDocID, text("design"), {});
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->decision, std::optional<QString>(text("dismissed")));
    // Without this check a rule could still send the place to Design although the candidate stays
    // dismissed.
    EXPECT_TRUE(brain->rules().rules().isEmpty());
}

TEST_F(BrainPlaces, InvoicePagesAddUpAsOnePlace)
{
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::unknown, text("none")); };
    start();
    visit(page(text("shop.example.com/orders/1"), text("Invoice 2041")), 70);
    // The first page already counts under the one invoices place, whatever its address.
    const auto counted = brain->groupedStats(brain->stats(), text("billing:invoices"));
    ASSERT_EQ(counted.size(), 1);
    // One visit and 70 seconds: too little for a candidate, but already kept under the shared
    // invoices key.
    EXPECT_EQ(counted.begin().value(), (Brain::PlaceStats{1, 70}));
    // Another site and another address. Only the invoice title ties it to the first page, and
    // together they pass both limits, with two visits and 70 + 60 = 130 seconds.
    visit(page(text("cloud.example.org/billing/77"), text("Invoice 77")), 60);
    const auto invoices = brain->dayLog().candidate(text("bundle|billing:invoices"));
    ASSERT_TRUE(invoices);
    EXPECT_EQ(invoices->seconds, 130);
    EXPECT_EQ(invoices->visits, 2);
    // The candidate came into being on the second visit, so it lists only that page's address,
    // though its counts include the first.
    EXPECT_EQ(invoices->places, (QList<QString>{text("cloud.example.org/billing/77")}));
}

TEST_F(BrainPlaces, NewThreadKeepsThatItsNameIsReadInsideTheWindow)
{
    NameReader reader;
    reader.on = true;
    // Keyed by bundle ID. Only this app has a reader that is switched on, so only its windows can
    // have a name read from inside.
    layer->setReaders({{text("org.example.Chat"), reader}});
    start();
    struct Case {
        const char* bundle;
        std::optional<QString> url;
        std::optional<bool> nameInside;
    };
    // The field is set to true only for a window of that app without an address. In the other two
    // cases it stays unset and is not false.
    const Case cases[] = {
        {"org.example.Chat", std::nullopt, true},
        {"org.example.Chat", text("chat.example.com/room/1"), std::nullopt},
        {"org.example.Other", std::nullopt, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Sighting s = at(text("Chat"), text(c.bundle), QStringLiteral("Room %1").arg(n), c.url);
        // The number keeps ids and names apart, so each round makes a thread of its own and last()
        // is the one just made.
        brain->makeThread(candidateFor(s, QStringLiteral("bundle|page:x:%1").arg(n), QStringLiteral("Room %1").arg(n)), false, false);
        ++n;
        EXPECT_EQ(store->threads().last().lastLocation->nameInside, c.nameInside) << c.bundle;
    }
}

TEST_F(BrainPlaces, PlacesInOneGroupAddUpAndTheOthersFollowTheProposal)
{
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, text("claude")); };
    start();
    const Sighting a = page(kDoc, text("Quarterly plan"));
    const Sighting b = editor(text("plan.md — budget"));
    const QString kb = text("folder:org.example.Editor:budget");
    visit(a, 130); // a work-like candidate, too short to be proposed alone
    ASSERT_TRUE(brain->dayLog().candidate(kDocID));
    // Joined only after the first visit, so time already counted under the page's own key has to
    // be picked up by the group.
    brain->joinGroups(text("site:docs.example.com/d/abc123"), kb);
    // 180 seconds alone is below the five minutes. With the 130 from the page the group reaches
    // 310, and the place now visited is the one proposed.
    visit(b, 180); // 310 seconds in the group
    // The candidate is named after the editor's folder, though the group goes by the page's key,
    // and it carries the visits and seconds of the whole group.
    const auto made = brain->dayLog().candidate(text("bundle|") + kb);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->visits, 2);
    EXPECT_EQ(made->seconds, 310);
    EXPECT_TRUE(debugText().contains(text("seconds=310 visits=2 before=false with [\"") + kDocID + text("\"]")));
    // No thread to join: the proposal became a thread, and the other place of its group went with it.
    ASSERT_EQ(store->threads().size(), 1);
    const QString id = store->threads()[0].id;
    EXPECT_EQ(store->threads()[0].fromCandidate, std::optional(text("bundle|") + kb));
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->decision, std::optional<QString>(text("joined")));
    const auto rule = brain->rules().findRule(a);
    ASSERT_TRUE(rule);
    // The page's own rule leads to the same thread, so going back to it doesn't start another.
    EXPECT_EQ(rule->threadID, std::optional(id));
}

TEST_F(BrainPlaces, AVagueNameIsReplacedOnlyWhenTheProgramStartsTheThread)
{
    DayFile earlier;
    earlier.candidates.append(candidateFor(page(kDoc, text("Plan")), kDocID, text("Plan")));
    // As in the earlier test, a past day makes eleven seconds enough for a proposal.
    writeFile(t.rt().dataPath(QStringLiteral("days/2026-03-02.json")), earlier.encode());
    sorter.answer = [](const Sighting&) { return kindMatch(Match::Kind::new_, text("claude"), text("Marketing")); };
    start();
    stay(page(kDoc, text("Quarterly plan")), 11);
    ASSERT_EQ(store->threads().size(), 1);
    EXPECT_EQ(brain->dayLog().candidate(kDocID)->name, text("Marketing"));
    // Only the thread's title changes, to that of the window. The candidate above keeps the name
    // the AI gave.
    EXPECT_EQ(store->threads()[0].title, text("Quarterly plan"));
    // A name the user gives is the user's, however vague.
    brain->startThread(editor(text("notes — misc")), text("Marketing"));
    EXPECT_EQ(store->threads().last().title, text("Marketing"));
}

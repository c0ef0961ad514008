/*
 * Exercises the rule list of RuleBook: how it is stored, which rule decides a window, and how
 * rules are added, forgotten, detached and removed. The tests fill the list in memory through
 * rules(), call an operation and compare the result; where the operation must save, the file is
 * decoded and compared too. The runtime's clock decides whether a rule has ended and gives a new
 * rule its time.
 */
#include "DayDataSupport.h"
#include "model/RuleBook.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kChrome = QStringLiteral("com.google.Chrome");

// Without a title argument the window has none, which differs from passing an empty QString; the
// tables below use both.
Sighting window(std::optional<QString> url, std::optional<QString> title = std::nullopt,
                const QString& bundleID = kChrome)
{
    Sighting s;
    s.app = QStringLiteral("Browser");
    s.bundleID = bundleID;
    s.url = std::move(url);
    s.title = std::move(title);
    s.start = local(2026, 5, 20, 9, 0);
    return s;
}

// A rule without a thread marks a place to leave alone; one without `until` has no end.
Rule rule(const QString& place, std::optional<QString> thread, bool confirmed, const QDateTime& at,
          std::optional<QDateTime> until = std::nullopt, const QString& bundleID = kChrome)
{
    return Rule{bundleID, place, std::move(thread), confirmed, at, until};
}

} // namespace

TEST(RuleList, WritesSortedKeysAndReadsThemBack)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    RuleBook book(t.rt());
    EXPECT_TRUE(book.rules().isEmpty());
    // The extra 700 ms test the stored time: 09:00:00.700 in Berlin's summer time must become
    // 07:00:00Z, cut down to the second and not rounded up.
    book.rules() = {rule("docs.example.com/d", "plan", true, local(2026, 5, 20, 9, 0, 0).addMSecs(700),
                         local(2026, 5, 21, 4, 0)),
                    rule("news.example", std::nullopt, false, local(2026, 5, 19, 9, 0))};
    book.save();
    const QByteArray bytes = readFile(book.filePath());
    EXPECT_TRUE(bytes.contains("docs.example.com/d"));
    EXPECT_TRUE(bytes.contains('\n'));
    const Json j = Json::parse(bytes.toStdString());
    ASSERT_TRUE(j.is_array());
    std::vector<std::string> keys;
    for (auto it = j[0].begin(); it != j[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"at", "bundleID", "confirmed", "place", "threadID", "until"}));
    EXPECT_EQ(j[0]["at"], "2026-05-20T07:00:00Z");
    // The second rule has neither thread nor end: absent values are left out of the object, not
    // written as null.
    EXPECT_FALSE(j[1].contains("threadID"));
    EXPECT_FALSE(j[1].contains("until"));

    // A new RuleBook on the same runtime starts with the rules from the file, without a separate
    // call to load them.
    RuleBook again(t.rt());
    ASSERT_EQ(again.rules().size(), 2);
    // The fraction of a second was lost in the file, so only the second rule, made on a whole
    // second, is compared as a whole.
    EXPECT_EQ(again.rules()[0].at, local(2026, 5, 20, 9, 0));
    EXPECT_EQ(again.rules()[1], book.rules()[1]);
    // A rule without "confirmed" makes the whole file unreadable.
    EXPECT_THROW(RuleBook::decode(R"([{"at":"2026-05-20T07:00:00Z","bundleID":"b","place":"p"}])"), std::exception);
}

TEST(RuleList, FindRulePrefersConfirmedThenTheLongerPlace)
{
    const QDateTime now = local(2026, 5, 20, 10, 0);
    const QDateTime at = local(2026, 5, 19, 9, 0);
    // A place covers itself and what lies below it: docs.example.com/d covers docs.example.com/d/1
    // but not docs.example.com/data. The place "*" counts only for a window with neither address
    // nor title. On a titled page the title "Invoice" gives a key ending in "· invoice", so the
    // longer rule beats the one for the bare address.
    const struct {
        const char* what;
        QList<Rule> rules;
        Sighting window;
        std::optional<QString> thread; // of the rule found; "-" for none
    } cases[] = {
        {"confirmed short place beats learned long place",
         {rule("docs.example.com/d/1", "learned", false, at), rule("docs.example.com", "confirmed", true, at)},
         window("docs.example.com/d/1"), "confirmed"},
        {"between confirmed rules the more specific wins",
         {rule("docs.example.com", "short", true, at), rule("docs.example.com/d", "long", true, at)},
         window("docs.example.com/d/1"), "long"},
        {"ties keep list order",
         {rule("docs.example.com", "first", true, at), rule("docs.example.com", "second", true, at)},
         window("docs.example.com"), "first"},
        {"a place that only shares the first letters does not decide",
         {rule("docs.example.com/d", "x", true, at)}, window("docs.example.com/data"), "-"},
        {"the key is lower-cased",
         {rule("docs.example.com/d", "x", true, at)}, window("Docs.Example.com/D/2"), "x"},
        {"rules of another app do not decide",
         {rule("docs.example.com", "x", true, at, std::nullopt, "org.mozilla.firefox")},
         window("docs.example.com"), "-"},
        {"a rule whose until is now has expired",
         {rule("docs.example.com", "expired", true, at, now), rule("docs.example.com", "learned", false, at)},
         window("docs.example.com"), "learned"},
        {"a rule valid a second longer holds",
         {rule("docs.example.com", "valid", true, at, now.addSecs(1))}, window("docs.example.com"), "valid"},
        {"a window with a place is not decided by the app-wide rule",
         {rule("*", "app", true, at)}, window("docs.example.com"), "-"},
        {"a window without a place is decided by the app-wide rule",
         {rule("other.example", "other", true, at), rule("*", "app", false, at)}, window(std::nullopt), "app"},
        {"an empty title is no place",
         {rule("*", "app", true, at)}, window(std::nullopt, QString()), "app"},
        {"a titled page keys on address and title",
         {rule("mail.google.com/mail/u/0 · invoice", "mail", true, at), rule("mail.google.com/mail/u/0", "box", true, at)},
         window("mail.google.com/mail/u/0", "Invoice"), "mail"},
        {"a titled page with an empty title keys on its address",
         {rule("mail.google.com/mail/u/0", "box", true, at)}, window("mail.google.com/mail/u/0", QString()), "box"},
    };
    for (const auto& c : cases) {
        TestRuntime t(now);
        RuleBook book(t.rt());
        book.rules() = c.rules;
        const auto found = book.findRule(c.window);
        // Keeps three outcomes apart: no rule gives "-", a rule without a thread gives "(none)",
        // and otherwise the thread itself is compared.
        EXPECT_EQ(found ? found->threadID.value_or("(none)") : QStringLiteral("-"), c.thread.value_or("(none)"))
            << c.what;
    }
}

TEST(RuleList, SetRuleAddsOrReplacesThePlaceRule)
{
    // `now` is also the time that a rule made by setRule must carry; `before` marks the rules that
    // were there already.
    const QDateTime now = local(2026, 5, 20, 10, 0);
    const QDateTime before = local(2026, 5, 19, 9, 0);
    const struct {
        const char* what;
        QList<Rule> rules;
        Sighting window;
        bool confirmed;
        // The order counts: a replaced rule leaves its slot and the new one goes to the end, so
        // the Firefox rule moves up to first place.
        QList<Rule> after;
        bool saved;
    } cases[] = {
        {"a learned rule for a window without a place is not made", {}, window(std::nullopt), false, {}, false},
        {"a confirmed rule for a window without a place covers the app", {}, window(std::nullopt), true,
         {rule("*", "t", true, now)}, true},
        {"a learned rule never replaces a confirmed one", {rule("x.example", "old", true, before)},
         window("x.example"), false, {rule("x.example", "old", true, before)}, false},
        {"a confirmed rule replaces a learned one", {rule("x.example", "old", false, before)}, window("X.example"),
         true, {rule("x.example", "t", true, now)}, true},
        {"a newer confirmed rule replaces an older one", {rule("x.example", "old", true, before)},
         window("x.example"), true, {rule("x.example", "t", true, now)}, true},
        {"a learned rule replaces a learned one and keeps other apps' rules",
         {rule("x.example", "old", false, before), rule("x.example", "ff", false, before, {}, "org.mozilla.firefox")},
         window("x.example"), false,
         {rule("x.example", "ff", false, before, {}, "org.mozilla.firefox"), rule("x.example", "t", false, now)}, true},
        {"expired rules leave when a rule is added",
         {rule("a.example", "gone", true, before, now), rule("b.example", "stays", true, before, now.addSecs(1))},
         window("x.example"), true,
         {rule("b.example", "stays", true, before, now.addSecs(1)), rule("x.example", "t", true, now)}, true},
    };
    for (const auto& c : cases) {
        TestRuntime t(now);
        RuleBook book(t.rt());
        book.rules() = c.rules;
        book.setRule(c.window, QStringLiteral("t"), c.confirmed);
        EXPECT_EQ(book.rules(), c.after) << c.what;
        // The starting rules are set in memory only, so the file exists only if setRule saved it.
        // A refused learned rule must not cause a write.
        EXPECT_EQ(QFileInfo::exists(book.filePath()), c.saved) << c.what;
        if (c.saved) {
            EXPECT_EQ(RuleBook::decode(readFile(book.filePath())), c.after) << c.what;
        }
    }
}

TEST(RuleList, ForgetDetachLeaveAloneAndRemove)
{
    const QDateTime now = local(2026, 5, 20, 10, 0);
    const QDateTime cutoff = local(2026, 5, 20, 9, 45);
    TestRuntime t(now);
    RuleBook book(t.rt());
    // Made exactly at the cut-off, so it is forgotten; the next one, a second older, stays.
    const Rule learnedAfter = rule("a.example", "t1", false, cutoff);
    const Rule learnedBefore = rule("b.example", "t1", false, cutoff.addSecs(-1));
    // Newer than the cut-off but confirmed: forgetting drops learned rules only.
    const Rule confirmedAfter = rule("c.example", "t2", true, cutoff.addSecs(60));
    const Rule temporary = rule("d.example", "t1", true, cutoff.addSecs(-60), local(2026, 5, 21, 4, 0));
    const Rule aloneOld = rule("e.example", std::nullopt, true, local(2026, 5, 1, 9, 0));
    book.rules() = {learnedAfter, learnedBefore, confirmedAfter, temporary, aloneOld};

    book.forgetSince(cutoff);
    EXPECT_EQ(book.rules(), (QList<Rule>{learnedBefore, confirmedAfter, temporary, aloneOld}));
    EXPECT_EQ(RuleBook::decode(readFile(book.filePath())), book.rules());

    // Nothing to forget: nothing written.
    QFile::remove(book.filePath());
    book.forgetSince(cutoff);
    EXPECT_FALSE(QFileInfo::exists(book.filePath()));

    // Detaching keeps the places of t1 but takes their thread away. The rule for t2 must come
    // through unchanged.
    book.detachThread("t1");
    Rule detachedBefore = learnedBefore;
    detachedBefore.threadID.reset();
    // The learned rule becomes confirmed when it loses its thread.
    detachedBefore.confirmed = true;
    // This one was confirmed already and keeps its end at 04:00 on 21 May.
    Rule detachedTemporary = temporary;
    detachedTemporary.threadID.reset();
    EXPECT_EQ(book.rules(), (QList<Rule>{detachedBefore, confirmedAfter, detachedTemporary, aloneOld}));
    EXPECT_EQ(RuleBook::decode(readFile(book.filePath())), book.rules());
    // Newest first; a rule with an end stays out.
    EXPECT_EQ(book.leftAloneRules(), (QList<Rule>{detachedBefore, aloneOld}));

    EXPECT_FALSE(book.coversWholeApp(kChrome));
    // Its end equals the clock, so it is already over, by the same limit as in findRule.
    book.rules().append(rule("*", std::nullopt, true, now, now));
    EXPECT_FALSE(book.coversWholeApp(kChrome));
    // The ended rule is still in the list and must not hide this valid one.
    book.rules().append(rule("*", std::nullopt, true, now));
    EXPECT_TRUE(book.coversWholeApp(kChrome));

    book.removeRule(aloneOld);
    EXPECT_FALSE(book.rules().contains(aloneOld));
    // The two "*" rules were appended in memory only; the save made by removeRule writes them to
    // the file as well.
    EXPECT_EQ(RuleBook::decode(readFile(book.filePath())), book.rules());
}

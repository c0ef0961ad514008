/*
 * Checks how the log keeps one day in memory and in step with its file, on a clock the tests set.
 * A day runs from 04:00 to 04:00 local time, and the log stays on the day it holds until
 * rollIfNeeded() moves it on. Most tests write day files first and create the DayLog afterwards,
 * because it loads the current day when constructed. They then compare three views: log.day() in
 * memory, the file on disk, and History::loadDay(), whose cached days must not outlive a change.
 */
#include "DayDataSupport.h"
#include "model/DayLog.h"
#include "model/History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kChrome = QStringLiteral("com.google.Chrome");

// The start of 11:00 matches no entry in these tests, so address, title and app decide what gets
// relabelled, not the time.
Sighting sighting(std::optional<QString> url, std::optional<QString> title = std::nullopt,
                  const QString& bundleID = kChrome)
{
    Sighting s;
    s.app = QStringLiteral("Browser");
    s.bundleID = bundleID;
    s.url = std::move(url);
    s.title = std::move(title);
    s.start = local(2026, 5, 20, 11, 0);
    s.document = QStringLiteral("/home/u/doc.txt");
    s.nameInside = true;
    return s;
}

// Reduces a day to its thread ids in entry order, so one comparison shows which entries changed,
// stayed or went.
QList<std::optional<QString>> threadsOf(const DayFile& day)
{
    QList<std::optional<QString>> out;
    for (const auto& e : day.entries)
        out.append(e.match.threadID);
    return out;
}

} // namespace

TEST(DayLog, HoldsTheDayUntilItRollsAndSavesUnderItsOwnName)
{
    // At 02:00 on the 21st the day is still the 20th.
    TestRuntime t(local(2026, 5, 21, 2, 0));
    const DayFile yesterday{{entry(local(2026, 5, 20, 9, 0), threadMatch("a"))}, {}};
    writeDay(t, "2026-05-20", yesterday);
    DayLog log(t.rt());
    // Before 04:00 the day is still the previous calendar day.
    EXPECT_EQ(log.dayName(), "2026-05-20");
    EXPECT_EQ(log.todayFile(), yesterday);

    t.clock.set(local(2026, 5, 21, 4, 0));
    // The log still holds the 20th while the clock already says the 21st, so it has no file for
    // today to offer.
    EXPECT_FALSE(log.todayFile());
    // Now a past day, which a reader may hold decoded.
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-20"), yesterday);
    // An entry from 03:59 still belongs to the held day. Saving goes by the name of that day, not
    // by the clock, or the entry would land in the file of the 21st.
    log.day().entries.append(entry(local(2026, 5, 21, 3, 59), threadMatch("b")));
    log.save();
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-20"))).entries.size(), 2);
    // The load before the save may have cached the day with one entry; saving has to replace that
    // copy or readers miss the second.
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-20"), log.day());
    EXPECT_FALSE(QFileInfo::exists(dayPath(t, "2026-05-21")));

    // An existing file of the new day is taken over.
    const DayFile today{{entry(local(2026, 5, 21, 4, 0), threadMatch("c"))}, {}};
    writeDay(t, "2026-05-21", today);
    // Rolling reads the file of the new day if there is one. Starting empty would lose its entries
    // at the next save.
    log.rollIfNeeded();
    EXPECT_EQ(log.dayName(), "2026-05-21");
    EXPECT_EQ(log.todayFile(), today);
}

TEST(DayLog, UnreadableDayIsSetAsideNotLost)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const QString path = dayPath(t, "2026-05-20");
    // An entry without "match" makes the whole file unreadable.
    const QByteArray broken = R"({"entries":[{"start":"2026-05-20T07:00:00Z","app":"A","bundleID":"b"}],"candidates":[]})";
    writeFile(path, broken);
    DayLog log(t.rt());
    EXPECT_TRUE(log.day().entries.isEmpty());
    // The stamp in the name depends on the clock, so the file is found by pattern, and there must
    // be exactly one.
    const auto aside = QDir(t.rt().dataPath("days")).entryList({"2026-05-20.unreadable-*.json"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(t.rt().dataPath("days/" + aside[0])), broken);
    // Log lines are written through a queue, so it has to be drained before reading.
    t.flush();
    EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains("2026-05-20"));

    // With the broken file moved away its name is free again, and saving works as on any other
    // day.
    log.day().entries.append(entry(local(2026, 5, 20, 10, 0), threadMatch("a")));
    log.save();
    EXPECT_EQ(DayFile::decode(readFile(path)).entries.size(), 1);
}

TEST(DayLog, UnreadableDayThatCannotBeMovedIsNeverOverwritten)
{
    // The seconds matter: at 10:00:05 the broken file would be moved to a name ending in -100005,
    // which the older copy below already takes.
    TestRuntime t(local(2026, 5, 20, 10, 0, 5));
    const QString path = dayPath(t, "2026-05-20");
    writeFile(path, "{broken");
    const QString blocker = t.rt().dataPath("days/2026-05-20.unreadable-2026-05-20-100005.json");
    writeFile(blocker, "older copy");
    DayLog log(t.rt());
    log.day().entries.append(entry(local(2026, 5, 20, 10, 0), threadMatch("a")));
    // The move fails because the name is taken, so the save leaves the file alone instead of
    // writing over the one copy of its content.
    log.save();
    EXPECT_EQ(readFile(path), "{broken");
    // One second later the name ends in -100006 and is free. The save tries the move again, then
    // writes the entry that stayed in memory since the failed attempt.
    t.clock.advance(1);
    log.save();
    EXPECT_EQ(readFile(t.rt().dataPath("days/2026-05-20.unreadable-2026-05-20-100006.json")), "{broken");
    EXPECT_EQ(DayFile::decode(readFile(path)).entries.size(), 1);
}

TEST(DayLog, CloseEntryClosesTheNewestEntryWithExactlyThatStart)
{
    const QDateTime s = local(2026, 5, 20, 9, 0);
    // Entries a and b both start at 09:00 and c at 09:05. A start of 09:00 closes b, the later of
    // the two in the list, and an end of 08:59 is raised to 09:00 so that no entry ends before it
    // starts. Starts that match no entry to the millisecond, such as 09:00:00.400, change nothing.
    const struct {
        const char* what;
        QDateTime start;
        QDateTime end;
        QList<std::optional<QDateTime>> ends; // of the three entries afterwards
        bool written;
    } cases[] = {
        {"newest of two equal starts", s, s.addSecs(60), {std::nullopt, s.addSecs(60), std::nullopt}, true},
        {"end before start becomes the start", s, s.addSecs(-60), {std::nullopt, s, std::nullopt}, true},
        {"unknown start", s.addSecs(5), s.addSecs(60), {std::nullopt, std::nullopt, std::nullopt}, false},
        {"start with a fraction of a second", s.addMSecs(400), s.addSecs(60),
         {std::nullopt, std::nullopt, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        TestRuntime t(local(2026, 5, 20, 10, 0));
        writeDay(t, "2026-05-20",
                 DayFile{{entry(s, threadMatch("a")), entry(s, threadMatch("b")), entry(s.addSecs(300), threadMatch("c"))},
                         {}});
        DayLog log(t.rt());
        // The log has the day in memory by now. With the file gone, its presence afterwards shows
        // whether closeEntry() saved.
        QFile::remove(dayPath(t, "2026-05-20"));
        log.closeEntry(c.start, c.end);
        QList<std::optional<QDateTime>> ends;
        for (const auto& e : log.day().entries)
            ends.append(e.end);
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(QFileInfo::exists(dayPath(t, "2026-05-20")), c.written) << c.what;
    }

    // After 04:00 and before the roll nothing is closed.
    TestRuntime t(local(2026, 5, 21, 3, 0));
    DayLog log(t.rt());
    log.day().entries.append(entry(s, threadMatch("a")));
    // The log was opened at 03:00 and holds the 20th. Once the clock passes 04:00 that is a past
    // day, so even an entry with the exact start stays open.
    t.clock.set(local(2026, 5, 21, 4, 1));
    log.closeEntry(s, s.addSecs(60));
    EXPECT_FALSE(log.day().entries[0].end);
}

TEST(DayLog, RecordDecisionRelabelsThePlaceOverTwoWeeksAndUndoes)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    // Starts from an empty cache, so that the day cached below is the one this test wrote.
    History::clearDayCache();
    const Match was = threadMatch("old");
    const Match now = threadMatch("new", Match::Label::confirmed);
    const auto at = [](int day, int minute) { return local(2026, 5, day, 9, minute); };
    // Same address on other sites keys on the address alone, whatever the title.
    writeDay(t, "2026-05-20",
             DayFile{{entry(at(20, 0), was, "docs.example.com/d/1", "Plan (2)"),
                      entry(at(20, 1), was, "docs.example.com/d/1", "Other title"),
                      entry(at(20, 2), was, "docs.example.com/d/1", std::nullopt, "Firefox", "org.mozilla.firefox"),
                      entry(at(20, 3), now, "docs.example.com/d/1"),
                      entry(at(20, 4), was, "docs.example.com/d/2")},
                     {candidateAt("c", at(20, 0), at(20, 1))}});
    writeDay(t, "2026-05-14", DayFile{{entry(at(14, 0), was, "docs.example.com/d/1")}, {}});
    // Fourteen days back is outside the window.
    writeDay(t, "2026-05-06", DayFile{{entry(at(6, 0), was, "docs.example.com/d/1")}, {}});
    // Lies inside the two weeks, so the search meets it; it must be skipped without being moved or
    // rewritten.
    writeFile(dayPath(t, "2026-05-15"), "{broken");
    const QByteArray before06 = readFile(dayPath(t, "2026-05-06"));
    // Warm the cache with the old content.
    ASSERT_TRUE(History::loadDay(t.rt(), "2026-05-14"));

    DayLog log(t.rt());
    const auto record = log.recordDecision(sighting("docs.example.com/d/1", "Plan"), now);

    // The first two change in spite of their different titles. The third keeps its thread because
    // it comes from another browser, the fourth had the new match already, and the fifth has
    // another address.
    EXPECT_EQ(threadsOf(log.day()), (QList<std::optional<QString>>{"new", "new", "old", "new", "old"}));
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-20"))), log.day());
    // This day was cached with the old match, so the new one appears only if the rewrite also
    // refreshed the cache.
    EXPECT_EQ(threadsOf(*History::loadDay(t.rt(), "2026-05-14")), (QList<std::optional<QString>>{"new"}));
    EXPECT_EQ(readFile(dayPath(t, "2026-05-06")), before06);
    EXPECT_EQ(readFile(dayPath(t, "2026-05-15")), "{broken");
    EXPECT_EQ(log.day().candidates.size(), 1);
    // Only changed entries are recorded; the entry that already had the match is not.
    DayLog::UndoRecord expected;
    // The record maps a day name to entry starts, and each start to the match the entry had
    // before. That is all refileEntry() needs to put it back.
    expected["2026-05-20"].insert(at(20, 0), was);
    expected["2026-05-20"].insert(at(20, 1), was);
    expected["2026-05-14"].insert(at(14, 0), was);
    EXPECT_EQ(record, expected);

    // Undoing finds the entries by day and start. The entry at 09:03 keeps "new", since it was not
    // in the record: the decision had not changed it.
    log.refileEntry(record);
    EXPECT_EQ(threadsOf(log.day()), (QList<std::optional<QString>>{"old", "old", "old", "new", "old"}));
    EXPECT_EQ(threadsOf(DayFile::decode(readFile(dayPath(t, "2026-05-20")))), threadsOf(log.day()));
    EXPECT_EQ(threadsOf(*History::loadDay(t.rt(), "2026-05-14")), (QList<std::optional<QString>>{"old"}));
}

// On this mail site one address serves many messages, so the address alone would relabel too much
// and the title counts as well. Cleaning drops a trailing counter and ignores case: "Invoice March
// (3)" and "invoice march" both match "Invoice March", while "Holiday plans" does not.
TEST(DayLog, TitledSitesRelabelOnlyTheSameCleanedTitle)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const Match was = threadMatch("old");
    const auto at = [](int minute) { return local(2026, 5, 20, 9, minute); };
    writeDay(t, "2026-05-20",
             DayFile{{entry(at(0), was, "mail.google.com/mail/u/0", "Invoice March (3)"),
                      entry(at(1), was, "mail.google.com/mail/u/0", "Holiday plans"),
                      entry(at(2), was, "mail.google.com/mail/u/0", "invoice march")},
                     {}});
    DayLog log(t.rt());
    const auto record = log.recordDecision(sighting("mail.google.com/mail/u/0", "Invoice March"), threadMatch("new"));
    EXPECT_EQ(threadsOf(log.day()), (QList<std::optional<QString>>{"new", "old", "new"}));
    EXPECT_EQ(record.value("2026-05-20").size(), 2);
}

TEST(DayLog, DecisionThatChangesNothingWritesNothing)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    History::clearDayCache();
    const auto at = [](int day) { return local(2026, 5, day, 9, 0); };
    writeDay(t, "2026-05-20", DayFile{{entry(at(20), threadMatch("a"), "x.example")}, {}});
    writeDay(t, "2026-05-19", DayFile{{entry(at(19), threadMatch("a"), "x.example")}, {}});
    DayLog log(t.rt());
    // Removed after the log has loaded it, so a needless save would show as a new file.
    QFile::remove(dayPath(t, "2026-05-20"));
    QFile::remove(dayPath(t, "2026-05-19"));
    const auto record = log.recordDecision(sighting("y.example"), threadMatch("b"));
    EXPECT_TRUE(record.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dayPath(t, "2026-05-20")));
    EXPECT_FALSE(QFileInfo::exists(dayPath(t, "2026-05-19")));
}

TEST(DayLog, RefileRewritesEveryNamedDayEvenWithoutAMatch)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    History::clearDayCache();
    const DayFile past{{entry(local(2026, 5, 19, 9, 0), threadMatch("a"))}, {}};
    // A compact file: a rewrite shows as the pretty form.
    writeFile(dayPath(t, "2026-05-19"), QByteArray::fromStdString(past.toJson().dump()));
    DayLog log(t.rt());
    DayLog::UndoRecord record;
    // None of the starts in this record belongs to an entry, so no match changes; what is tested
    // is which files get written.
    record["2026-05-19"].insert(local(2026, 5, 19, 8, 0), threadMatch("z"));
    record["2026-05-20"].insert(local(2026, 5, 20, 8, 0), threadMatch("z"));
    record["2026-05-10"].insert(local(2026, 5, 10, 8, 0), threadMatch("z"));
    log.refileEntry(record);
    // The content is the same but the compact text has become the pretty one, which proves the
    // rewrite.
    EXPECT_EQ(readFile(dayPath(t, "2026-05-19")), past.encode());
    // Today had no file and gets an empty one, because the held day is saved when it is named.
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-20"))), DayFile{});
    // A past day without a file is passed over, not created.
    EXPECT_FALSE(QFileInfo::exists(dayPath(t, "2026-05-10")));
}

TEST(DayLog, ForgetSinceBeforeFourAlsoThinsYesterdaysFile)
{
    TestRuntime t(local(2026, 5, 21, 4, 5));
    const auto ending = [](const QString& id, const QDateTime& start, const QDateTime& end) {
        DayEntry e = entry(start, threadMatch(id));
        e.end = end;
        return e;
    };
    // The clock says 04:05, so the current day is the 21st, but the cutoff of 03:50 falls in the
    // day named the 20th. Thinning just the held day would leave the last minutes before four in
    // place.
    const QDateTime cutoff = local(2026, 5, 21, 3, 50);
    writeDay(t, "2026-05-20",
             DayFile{{ending("kept", local(2026, 5, 21, 3, 0), local(2026, 5, 21, 3, 49)),
                      ending("forgotten", local(2026, 5, 21, 3, 45), local(2026, 5, 21, 3, 59))},
                     {candidateAt("early", local(2026, 5, 21, 3, 0), local(2026, 5, 21, 3, 10)),
                      candidateAt("late", local(2026, 5, 21, 3, 0), local(2026, 5, 21, 3, 55))}});
    writeDay(t, "2026-05-19", DayFile{{ending("older", local(2026, 5, 20, 3, 0), local(2026, 5, 20, 3, 59))}, {}});
    writeFile(dayPath(t, "2026-05-18"), "{broken");
    ASSERT_TRUE(History::loadDay(t.rt(), "2026-05-20")); // cached before the forgetting
    DayLog log(t.rt());
    log.forgetSince(cutoff);
    const DayFile yesterday = DayFile::decode(readFile(dayPath(t, "2026-05-20")));
    // "kept" ended at 03:49, a minute before the cutoff. "forgotten" began before it, at 03:45,
    // but ended at 03:59, and the end decides.
    EXPECT_EQ(threadsOf(yesterday), (QList<std::optional<QString>>{"kept"}));
    ASSERT_EQ(yesterday.candidates.size(), 1);
    EXPECT_EQ(yesterday.candidates[0].id, "early");
    EXPECT_EQ(*History::loadDay(t.rt(), "2026-05-20"), yesterday) << "the readers see the thinned day";
    // This entry ended almost a day before the cutoff, so it has to survive.
    EXPECT_EQ(threadsOf(DayFile::decode(readFile(dayPath(t, "2026-05-19")))), (QList<std::optional<QString>>{"older"}));
    EXPECT_EQ(readFile(dayPath(t, "2026-05-18")), "{broken");
    // Working on yesterday's file does not move the log off its own day.
    EXPECT_EQ(log.dayName(), "2026-05-21");
}

TEST(DayLog, ForgetSinceDropsWhatEndsOrIsSeenAtOrAfterTheCutoff)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const QDateTime cutoff = local(2026, 5, 20, 9, 45);
    // Without an end minute the entry stays open, and its start is then compared with the cutoff.
    const auto entryEnding = [&](const QString& id, int startMinute, std::optional<int> endMinute) {
        DayEntry e = entry(local(2026, 5, 20, 9, startMinute), threadMatch(id));
        if (endMinute)
            e.end = local(2026, 5, 20, 9, *endMinute);
        return e;
    };
    // "closed-before-2" stands after entries that are dropped, so cutting the list at the first of
    // them would lose it. "seen-again" was first seen long before the cutoff but last seen exactly
    // on it, and goes.
    writeDay(t, "2026-05-20",
             DayFile{{entryEnding("closed-before", 0, 30), entryEnding("ends-at-cutoff", 30, 45),
                      entryEnding("ends-after", 40, 50), entryEnding("open-before", 44, std::nullopt),
                      entryEnding("open-at", 45, std::nullopt), entryEnding("closed-before-2", 1, 44)},
                     {candidateAt("early", local(2026, 5, 20, 9, 0), local(2026, 5, 20, 9, 10)),
                      candidateAt("seen-again", local(2026, 5, 20, 9, 0), cutoff),
                      candidateAt("late", local(2026, 5, 20, 9, 50), local(2026, 5, 20, 9, 55))}});
    DayLog log(t.rt());
    log.forgetSince(cutoff);
    // The cutoff itself counts as forgotten: an end at 09:45 is dropped and one at 09:44 kept. The
    // open entries follow the same rule by their start, 09:44 staying and 09:45 going.
    EXPECT_EQ(threadsOf(log.day()), (QList<std::optional<QString>>{"closed-before", "open-before", "closed-before-2"}));
    ASSERT_EQ(log.day().candidates.size(), 1);
    EXPECT_EQ(log.day().candidates[0].id, "early");
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-20"))), log.day());
}

TEST(DayLog, TellsItsObserversAfterEveryChange)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    DayLog log(t.rt());
    int changes = 0;
    // Connected after construction, so loading the first day is not counted.
    QObject::connect(&log, &DayLog::changed, [&] { ++changes; });

    log.rollIfNeeded(); // same day: nothing changed
    EXPECT_EQ(changes, 0);
    log.day().entries.append(entry(local(2026, 5, 20, 9, 0), threadMatch("a")));
    // The edit and the save together give one signal.
    log.save();
    EXPECT_EQ(changes, 1);

    changes = 0;
    DayLog::UndoRecord record;
    record["2026-05-19"].insert(local(2026, 5, 19, 8, 0), threadMatch("z"));
    log.refileEntry(record); // only a past day named: still a change of the log
    // How many signals come is left open here; silence would leave observers showing old matches.
    EXPECT_GE(changes, 1);

    changes = 0;
    log.forgetSince(local(2026, 5, 20, 9, 30));
    EXPECT_GE(changes, 1);

    changes = 0;
    t.clock.set(local(2026, 5, 21, 4, 0));
    log.rollIfNeeded();
    // Moving to another day is one change, even though no file exists for it.
    EXPECT_EQ(changes, 1);
}

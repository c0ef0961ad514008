/*
 * Exercises a store that loads its threads from threads.json when constructed and writes them back
 * on save. Most tests put a file or a list in place, drive one store, then look at the bytes on
 * disk or at a second store opened on the same runtime, so what is compared has really gone
 * through the file. A file the store cannot decode is renamed with a time stamp from the runtime's
 * clock, which is why some tests fix or advance that clock. The WorkThread tests work on a bare
 * value and need neither store nor file.
 */
#include "model/ThreadStore.h"
#include "support/PublishedProperty.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Id and title are the same text, and members not set here keep WorkThread's own defaults, which
// the key list and the note tests build on.
WorkThread thread(const QString& id, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = id;
    t.status = status;
    return t;
}

} // namespace

TEST(ThreadStore, WritesTheFileFormWithSortedKeysAndPlainSlashes)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    WorkThread w = thread(QStringLiteral("plan"));
    w.lastLocation = WorkThread::Location{QStringLiteral("Browser"), QStringLiteral("com.google.Chrome"), {},
                                          QStringLiteral("docs.example.com/d/1"),
                                          QDateTime::fromMSecsSinceEpoch(1772439300750, Qt::UTC), {}, {}};
    store.setThreads({w});
    store.save();
    const Json j = Json::parse(readFile(store.filePath()).toStdString());
    EXPECT_EQ(j["_howto"], ThreadStore::kHowTo);
    const auto& out = j["threads"][0];
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    // The comparison is exact, so an unset optional such as nextStep or lastTouched must have no
    // key at all rather than a null. A new member that is written unconditionally has to be added
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"adopted", "hints", "id", "lastLocation", "named", "needs", "notes",
                                              "relevance", "settled", "status", "title"}));
    // The instant set above is 08:15:00.750 UTC; the file holds whole seconds, so the 750 ms are
    // dropped and not rounded up.
    EXPECT_EQ(out["lastLocation"]["at"], "2026-03-02T08:15:00Z");
    EXPECT_FALSE(out["lastLocation"].contains("nameInside"));
    // Looks at the raw text because a parser turns an escaped slash back into a plain one, so the
    // parsed value could not show the difference.
    EXPECT_TRUE(readFile(store.filePath()).contains("docs.example.com/d/1"));
}

TEST(ThreadStore, DefaultsForMissingMembersAndNulls)
{
    TestRuntime t;
    // Thread a mixes nulls, missing members and an unknown one, and the file has no _howto; none
    // of that makes it unreadable. Thread b carries a status that is neither open nor one of the
    // closed ones used elsewhere in these tests.
    writeFile(t.rt().dataPath("threads.json"),
              R"({"threads":[{"id":"a","title":"A","status":null,"hints":null,"extra":1,
                  "lastLocation":{"app":"X","at":"2026-03-02T08:15:00Z"}},
                 {"id":"b","title":"B","status":"dropped"}]})");
    ThreadStore store(t.rt());
    ASSERT_EQ(store.threads().size(), 2);
    const WorkThread& a = store.threads()[0];
    // A null counts as a missing member, so the default applies instead of a decoding failure.
    EXPECT_EQ(a.status, "open");
    EXPECT_EQ(a.relevance, 0.5);
    EXPECT_TRUE(a.hints.isEmpty() && a.needs.isEmpty() && a.notes.isEmpty());
    EXPECT_FALSE(a.named || a.settled || a.adopted);
    EXPECT_FALSE(a.lastLocation->nameInside.has_value());
    // A status the store does not know counts as closed: of "open" and "dropped", one thread is
    // left open.
    EXPECT_EQ(store.openThreads().size(), 1);
    EXPECT_TRUE(store.threads()[1].isClosed());

    // The second store reads what this save wrote, so defaults filled in at the first load must
    // survive the trip, and the unknown status must come back word for word instead of being
    // normalised.
    store.save();
    ThreadStore again(t.rt());
    EXPECT_EQ(again.threads(), store.threads());
    EXPECT_EQ(again.threads()[1].status, "dropped");
}

TEST(ThreadStore, UnreadableFileIsSetAsideAndWrittenOnlyAtTheNextSave)
{
    // In order: no JSON at all, JSON without a thread list, a thread without its id, a member of
    // the wrong type, and a time with a fraction of a second. One bad thread makes the whole file
    // unreadable; the rest is not loaded without it.
    const char* bad[] = {
        "not json",
        R"({"_howto":"x"})",
        R"({"threads":[{"title":"no id"}]})",
        R"({"threads":[{"id":"a","title":"A","relevance":"high"}]})",
        R"({"threads":[{"id":"a","title":"A","lastTouched":"2026-03-02T08:15:00.5Z"}]})",
    };
    for (const char* content : bad) {
        TestRuntime t;
        const QString path = t.rt().dataPath("threads.json");
        writeFile(path, content);
        ThreadStore store(t.rt());
        EXPECT_TRUE(store.threads().isEmpty()) << content;
        // Loading already moves the file away and leaves nothing in its place, so until a save
        // there is no threads.json.
        EXPECT_FALSE(QFileInfo::exists(path)) << content;
        // The name contains the time of the move, hence the wildcard; exactly one match also shows
        // that the file was not set aside twice.
        const auto aside = QDir(t.rt().dataDirectory()).entryList({"threads.unreadable-*.json"});
        ASSERT_EQ(aside.size(), 1) << content;
        EXPECT_EQ(readFile(t.rt().dataPath(aside[0])), content);
        store.save();
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

TEST(ThreadStore, UnreadableFileThatCannotBeMovedIsNeverOverwritten)
{
    // The clock is fixed to the second because the set-aside name is built from it: 09:15:02 gives
    // the ending 091502, which the blocker below must match.
    TestRuntime t(local(2026, 3, 5, 9, 15, 2));
    const QString path = t.rt().dataPath("threads.json");
    writeFile(path, "{broken");
    // The set-aside name is taken, so the move fails.
    const QString blocker = t.rt().dataPath("threads.unreadable-2026-03-05-091502.json");
    writeFile(blocker, "older copy");
    ThreadStore store(t.rt());
    store.setThreads({thread(QStringLiteral("new"))});
    // With the old file still in place this save must leave the disk alone; the new thread stays
    // in memory.
    store.save();
    EXPECT_EQ(readFile(path), "{broken");
    EXPECT_EQ(readFile(blocker), "older copy");
    // Once the move works, the next save sets it aside and writes.
    t.clock.advance(1);
    // One second later the name ends in 091503 and is free, so the save repeats the move and then
    // writes. The thread was not set again, so a refused save must not lose the list.
    store.save();
    EXPECT_EQ(readFile(t.rt().dataPath("threads.unreadable-2026-03-05-091503.json")), "{broken");
    EXPECT_TRUE(readFile(path).contains("\"new\""));
}

TEST(ThreadStore, NewThreadIDs)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    EXPECT_EQ(store.newThreadID(QStringLiteral("Quarterly Report")), "quarterly-report");
    // A run of other characters becomes one hyphen, as ", " does here, and hyphens at either end
    // are cut off.
    EXPECT_EQ(store.newThreadID(QStringLiteral("--Hello, World!--")), "hello-world");
    // Accented letters are not turned into plain ones: é and the space after it form one run,
    // which gives caf-menu.
    EXPECT_EQ(store.newThreadID(QStringLiteral("Café menu")), "caf-menu");
    // Ids of dismissed and closed threads stay taken, so a new thread cannot be confused with an
    // old one. The plain id and -2 are in use, which makes -3 the first free one.
    store.setThreads({thread(QStringLiteral("quarterly-report"), QStringLiteral("dismissed")),
                      thread(QStringLiteral("quarterly-report-2"), QStringLiteral("closed"))});
    EXPECT_EQ(store.newThreadID(QStringLiteral("Quarterly Report")), "quarterly-report-3");

    // When no ASCII letter or digit is left to build an id from, as with pure punctuation or a
    // Cyrillic title, an upper-case UUID is used.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(store.newThreadID(QStringLiteral("!!! ..."))).hasMatch());
    EXPECT_TRUE(uuid.match(store.newThreadID(QStringLiteral("Отчёт"))).hasMatch());
}

TEST(ThreadStore, ThreadWithIDFindsAnyStatus)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    store.setThreads({thread(QStringLiteral("gone"), QStringLiteral("dismissed"))});
    EXPECT_TRUE(store.threadWithID(QStringLiteral("gone")));
    // Ids are compared with case; an absent id finds nothing.
    EXPECT_FALSE(store.threadWithID(QStringLiteral("Gone")));
    EXPECT_FALSE(store.threadWithID(std::nullopt));
}

TEST(WorkThread, NoteForNextTime)
{
    WorkThread w = thread(QStringLiteral("a"));
    const QDateTime at = local(2026, 3, 5, 9, 0);
    // The last note is blank, and the earlier one does not step in for it.
    w.notes = {{at, QStringLiteral("earlier")}, {at, QStringLiteral("   ")}};
    EXPECT_FALSE(w.noteForNextTime());
    w.nextStep = QStringLiteral(" call Ana ");
    w.nextStepSource = QStringLiteral("wrote");
    EXPECT_EQ(w.noteForNextTime(), "call Ana");
    // The same step counts when its source is "wrote" and is ignored when it is "model", so the
    // source decides, not the text.
    w.nextStepSource = QStringLiteral("model");
    EXPECT_FALSE(w.noteForNextTime());
}

TEST(WorkThread, AddNote)
{
    WorkThread w = thread(QStringLiteral("a"));
    w.notes = {{local(2026, 3, 1, 9, 0), QStringLiteral("old")}};
    w.nextStep = QStringLiteral("x");
    // Blank text means clearing: the note goes although it is from four days before, the next step
    // goes with it, and the thread does not become adopted.
    w.addNote(QStringLiteral("  "), local(2026, 3, 5, 9, 0));
    EXPECT_TRUE(w.notes.isEmpty());
    EXPECT_FALSE(w.nextStep);
    EXPECT_FALSE(w.adopted);

    WorkThread written = thread(QStringLiteral("b"));
    written.nextStep = QStringLiteral("step");
    written.nextStepSource = QStringLiteral("wrote");
    // A null string clears just as blanks do, and the step's source must go together with the
    // step.
    written.addNote(QString(), local(2026, 3, 5, 9, 0));
    EXPECT_TRUE(written.notes.isEmpty());
    EXPECT_FALSE(written.nextStep || written.nextStepSource);

    // Same calendar day replaces; after midnight appends even before 04:00.
    w.addNote(QStringLiteral("first"), local(2026, 3, 5, 23, 30));
    // Replacing takes over the new time as well as the new text, so the note carries 23:45 and not
    // 23:30.
    w.addNote(QStringLiteral("second"), local(2026, 3, 5, 23, 45));
    ASSERT_EQ(w.notes.size(), 1);
    EXPECT_EQ(w.notes[0].text, "second");
    EXPECT_EQ(w.notes[0].at, local(2026, 3, 5, 23, 45));
    w.addNote(QStringLiteral("night"), local(2026, 3, 6, 0, 30));
    EXPECT_EQ(w.notes.size(), 2);
    // Adding real text marks the thread as adopted, unlike the clearing call above.
    EXPECT_TRUE(w.adopted);
}

TEST(ThreadStore, SavingDropsSubSeconds)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    WorkThread w = thread(QStringLiteral("a"));
    w.lastTouched = QDateTime::fromMSecsSinceEpoch(1772439300750, Qt::UTC);
    store.setThreads({w});
    store.save();
    ThreadStore again(t.rt());
    // Comparing with the .750 value would fail here: a time read back can be up to a second
    // earlier than the one that was set.
    EXPECT_EQ(again.threads()[0].lastTouched, QDateTime::fromMSecsSinceEpoch(1772439300000, Qt::UTC));
}

TEST(ThreadStore, PublishedListIsReadableAndAnnouncesItsChanges)
{
    TestRuntime t;
    ThreadStore store(t.rt());
    PublishedProperty threads(store, "threads");
    ASSERT_TRUE(threads.published());
    EXPECT_TRUE(threads.read().toList().isEmpty());
    WorkThread a;
    a.id = QStringLiteral("plan");
    a.title = QStringLiteral("Plan");
    WorkThread b = a;
    b.id = QStringLiteral("budget");
    b.title = QStringLiteral("Budget");
    store.setThreads({a, b});
    // Setting two threads at once is one announcement, not one for each thread.
    EXPECT_EQ(threads.notified(), 1);
    // An edit through the store announces itself, so the count goes from 1 to 2 without another
    // setThreads, and the list read afterwards already shows the new status.
    store.editThread(QStringLiteral("budget"), [](WorkThread& t) { t.status = QStringLiteral("closed"); });
    EXPECT_EQ(threads.notified(), 2);
    const QVariantList list = threads.read().toList();
    ASSERT_EQ(list.size(), 2); // in stored order
    EXPECT_EQ(list[0].toMap().value(QStringLiteral("title")), QStringLiteral("Plan"));
    EXPECT_EQ(list[1].toMap().value(QStringLiteral("id")), QStringLiteral("budget"));
    EXPECT_EQ(list[1].toMap().value(QStringLiteral("status")), QStringLiteral("closed"));
}

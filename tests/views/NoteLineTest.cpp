/*
 * Drives the note line of a thread against a real ThreadStore and checks what it shows, when an
 * edit is saved and what the store holds afterwards. The fixture puts one thread into the store
 * and returns a copy; a NoteLine is built from such a copy, edited with beginEditing and setDraft,
 * ended with commit, cancel or a loss of focus, and the result is read back by id. The clock
 * stands at 15:00 on 5 March 2026, which decides whether a note counts as today's and is replaced,
 * or as an earlier one that stays.
 */
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/threads/NoteLine.h"

#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct NoteFixture : ::testing::Test {
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    // Built from the runtime, so it has to be declared after `rt`: members are constructed in this
    // order.
    ThreadStore threads{rt.rt()};

    // Replaces the whole content of the store, so a second call in one test starts again from a
    // single thread.
    WorkThread thread(QList<WorkThread::Note> notes = {}, std::optional<QString> nextStep = std::nullopt)
    {
        WorkThread t;
        t.id = QStringLiteral("t1");
        t.title = QStringLiteral("Quarterly plan");
        t.notes = std::move(notes);
        if (nextStep) {
            t.nextStep = nextStep;
            t.nextStepSource = QStringLiteral("wrote");
        }
        threads.setThreads({t});
        return t;
    }
    // Needs t1 in the store, as the lookup is dereferenced unchecked; the test that empties the
    // store looks at threads() instead.
    WorkThread stored() { return *threads.threadWithID(QStringLiteral("t1")); }
    // The bytes on disk, to show that a commit has reached the file and not just the list in
    // memory.
    QByteArray file() { return readFile(threads.filePath()); }
};

WorkThread::Note note(const QDateTime& at, const char* text) { return {at, QString::fromUtf8(text)}; }

} // namespace

TEST_F(NoteFixture, PlaceholderAndEditingStartsFromTheNote)
{
    NoteLine empty(thread(), threads, rt.clock, true);
    EXPECT_FALSE(empty.hasNote());
    EXPECT_EQ(empty.text(), QStringLiteral("Add a note for next time"));
    empty.beginEditing();
    EXPECT_TRUE(empty.editing());
    // The placeholder must not become the draft, or a commit without typing would save it as a
    // note.
    EXPECT_EQ(empty.draft(), QString());

    // With no notes the written next step stands in for one, trimmed both in the text shown and in
    // the draft.
    NoteLine written(thread({}, QStringLiteral("  Call Anna  ")), threads, rt.clock, true);
    EXPECT_EQ(written.text(), QStringLiteral("Call Anna"));
    written.beginEditing();
    EXPECT_EQ(written.draft(), QStringLiteral("Call Anna"));
}

TEST_F(NoteFixture, ReturnCommitsOnceEscapeWritesNothing)
{
    const WorkThread t = thread({note(local(2026, 3, 4, 9, 0), "Old")});
    NoteLine line(t, threads, rt.clock, true);
    int saves = 0;
    // Connected after the thread is set up, so that only saves by the line are counted.
    QObject::connect(&threads, &ThreadStore::threadsChanged, [&] { ++saves; });

    line.beginEditing();
    line.setDraft(QStringLiteral("Draft that goes"));
    line.cancel();
    EXPECT_FALSE(line.editing());
    // Compares the whole thread, so a cancel may not touch `adopted` or the next step either.
    EXPECT_EQ(stored(), t);
    EXPECT_EQ(saves, 0);

    line.beginEditing();
    line.setDraft(QStringLiteral("  Send the figures  "));
    line.commit();
    line.commit(); // a second Return after the field closed does nothing
    line.focusChanged(false);
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(stored().notes.size(), 2); // an earlier day's note stays, the new one is added
    EXPECT_EQ(stored().notes.last(), note(rt.clock.now(), "Send the figures"));
    EXPECT_TRUE(stored().adopted);
    EXPECT_TRUE(file().contains("Send the figures"));
    EXPECT_EQ(line.text(), QStringLiteral("Send the figures"));
    // Counts the notes before the last one: two stored notes leave one earlier.
    EXPECT_EQ(line.olderTitle(), QStringLiteral("Earlier notes (1)"));
}

TEST_F(NoteFixture, FocusLossCommitsButNotTheFirstReport)
{
    NoteLine line(thread(), threads, rt.clock, true);
    line.beginEditing();
    line.focusChanged(false); // the value when the field first shows
    EXPECT_TRUE(line.editing());
    // Only a loss that follows a gain of focus commits, hence the true before the next false.
    line.focusChanged(true);
    line.setDraft(QStringLiteral("Check the draft"));
    line.focusChanged(false);
    EXPECT_FALSE(line.editing());
    EXPECT_EQ(stored().noteForNextTime(), QStringLiteral("Check the draft"));
}

TEST_F(NoteFixture, AnUnchangedNoteIsRecordedAgain)
{
    // Clicking in and away without typing writes the note again, as addNote does with
    // any text: today's note gets the time of now, an earlier day's note a new entry, a
    // written next step becomes a real note; nothing typed and no note changes nothing.
    const QDateTime now = local(2026, 3, 5, 15, 0);
    // `notes` and `nextStep` are the thread before the edit, `draft` is what the field holds at
    // the commit, `after` and `adopted` are the wanted result.
    const struct {
        const char* name;
        QList<WorkThread::Note> notes;
        std::optional<QString> nextStep;
        const char* draft;
        QList<WorkThread::Note> after;
        bool adopted;
    } cases[] = {
        {"today's note", {note(local(2026, 3, 5, 9, 0), "Same")}, std::nullopt, "Same", {note(now, "Same")}, true},
        {"an earlier day's note", {note(local(2026, 3, 1, 9, 0), "Same")}, std::nullopt, "  Same\n",
            {note(local(2026, 3, 1, 9, 0), "Same"), note(now, "Same")}, true},
        {"a written next step", {}, QStringLiteral("Call Anna"), "Call Anna", {note(now, "Call Anna")}, true},
        {"no note and nothing typed", {}, std::nullopt, "   ", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkThread t = thread(c.notes, c.nextStep);
        int saves = 0;
        // The store outlives each case but `saves` does not, so the connection is cut before the
        // counter it refers to goes out of scope.
        const auto counting = QObject::connect(&threads, &ThreadStore::threadsChanged, [&] { ++saves; });
        NoteLine line(t, threads, rt.clock, true);
        line.beginEditing();
        line.setDraft(QString::fromUtf8(c.draft));
        line.commit();
        QObject::disconnect(counting);
        EXPECT_FALSE(line.editing());
        // Holds for the last case too: the store signals once although the thread stays as it was.
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(stored().notes, c.after);
        EXPECT_FALSE(stored().nextStep);
        EXPECT_EQ(stored().adopted, c.adopted);
    }
}

TEST_F(NoteFixture, ChangedNotesFollowAddNote)
{
    // Only spaces removes the last note; with a written next step and no notes it
    // clears the step instead. Today's note is replaced.
    {
        // A is from the day before and B from today; the blank draft takes away B alone.
        thread({note(local(2026, 3, 4, 9, 0), "A"), note(local(2026, 3, 5, 9, 0), "B")});
        NoteLine line(stored(), threads, rt.clock, true);
        line.beginEditing();
        line.setDraft(QStringLiteral("   "));
        line.commit();
        EXPECT_EQ(stored().notes, QList<WorkThread::Note>{note(local(2026, 3, 4, 9, 0), "A")});
    }
    {
        thread({}, QStringLiteral("Call Anna"));
        NoteLine line(stored(), threads, rt.clock, true);
        line.beginEditing();
        line.setDraft(QString());
        line.commit();
        EXPECT_FALSE(stored().nextStep);
        EXPECT_TRUE(stored().notes.isEmpty());
    }
    {
        thread({note(local(2026, 3, 5, 9, 0), "Morning")});
        NoteLine line(stored(), threads, rt.clock, true);
        line.beginEditing();
        line.setDraft(QStringLiteral("Afternoon"));
        line.commit();
        EXPECT_EQ(stored().notes, QList<WorkThread::Note>{note(rt.clock.now(), "Afternoon")});
    }
}

TEST_F(NoteFixture, ReadOnlyLinesAndThreadsGoneFromTheStore)
{
    NoteLine readOnly(thread({note(local(2026, 3, 5, 9, 0), "A")}), threads, rt.clock, false);
    readOnly.beginEditing();
    readOnly.setHover(true);
    EXPECT_FALSE(readOnly.editing());
    EXPECT_FALSE(readOnly.hover());

    NoteLine line(thread(), threads, rt.clock, true);
    // The line still has its own copy of the thread. Its commit has to close the field without
    // putting the thread back into the store.
    threads.setThreads({});
    line.beginEditing();
    line.setDraft(QStringLiteral("Nobody reads this"));
    line.commit();
    EXPECT_FALSE(line.editing());
    EXPECT_TRUE(threads.threads().isEmpty());
}

TEST(NoteLineOlder, NewestFirstWithoutEmptyTexts)
{
    const auto at = [](int day) { return local(2026, 3, day, 9, 0); };
    const struct {
        const char* name;
        QList<WorkThread::Note> notes;
        QStringList older;
    } cases[] = {
        {"A B C", {note(at(1), "A"), note(at(2), "B"), note(at(3), "C")}, {QStringLiteral("B"), QStringLiteral("A")}},
        {"only the last", {note(at(1), "A")}, {}},
        {"none", {}, {}},
        {"empty texts left out, spaces kept", {note(at(1), ""), note(at(2), " "), note(at(3), "C")},
            {QStringLiteral(" ")}},
        {"all empty before the last", {note(at(1), ""), note(at(2), ""), note(at(3), "C")}, {}},
    };
    for (const auto& c : cases) {
        WorkThread t;
        t.notes = c.notes;
        QStringList got;
        // The last note is the current one and is skipped; the rest come in reverse. Only a text
        // of length zero is dropped, so "", " ", "C" gives " ".
        for (const auto& n : NoteLine::olderNotes(t))
            got.append(n.text);
        EXPECT_EQ(got, c.older) << c.name;
    }
}

// rules.json and answers.json that cannot be decoded are moved aside before anything
// replaces them; a file that cannot be moved is never overwritten.
#include "DayDataSupport.h"
#include "model/AnswerBook.h"
#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/FileHelpers.h"
#include "model/RuleBook.h"
#include "model/ThreadStore.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

// One row for each kind of file: its name under the data directory, a wildcard for its set-aside
// copies, and the code that uses it. Keeping the types behind a callback lets the tests run the
// same checks on all rows.
struct Store {
    const char* file;
    const char* asidePattern;
    // Opens the store, checks that it started empty, changes it and saves.
    std::function<bool(Runtime&)> openAndWrite;
};

const Store kStores[] = {
    {"rules.json", "rules.unreadable-*.json",
     [](Runtime& rt) {
         RuleBook book(rt);
         // Emptiness has to be noted before the change below, since afterwards the book holds a
         // rule whatever was loaded.
         const bool empty = book.rules().isEmpty();
         Sighting s;
         s.app = "Browser";
         s.bundleID = "com.google.Chrome";
         s.url = "x.example";
         // There is no separate save: setting the rule is itself what writes rules.json, and so
         // what would overwrite a damaged file.
         book.setRule(s, QStringLiteral("t"), true);
         return empty;
     }},
    {"answers.json", "answers.unreadable-*.json",
     [](Runtime& rt) {
         AnswerBook book(rt);
         const bool empty = book.answers().isEmpty();
         AnswerBook::Answer a;
         a.match = threadMatch("t");
         a.at = rt.now();
         a.threads = "v2||closed:";
         // Storing an answer writes the file at once, as setting a rule does.
         book.store("k", a);
         return empty;
     }},
};

} // namespace

TEST(UnreadableStores, AreSetAsideLoggedAndStartEmpty)
{
    // Both stores get all three contents: JSON that breaks off, and an array and an object whose
    // times carry fractions of a second. The last two parse as JSON and fail only when they are
    // decoded.
    const char* bad[] = {"{broken", "[{\"at\":\"2026-05-20T07:00:00.5Z\"}]",
                         "{\"k\":{\"match\":{},\"at\":\"2026-05-20T07:00:00.250Z\",\"threads\":\"v2||closed:\"}}"};
    for (const Store& store : kStores) {
        for (const char* content : bad) {
            // A new runtime for each content gives an empty data directory, so the count of
            // set-aside files below is not raised by earlier rounds.
            TestRuntime t(local(2026, 5, 20, 10, 0));
            const QString path = t.rt().dataPath(store.file);
            writeFile(path, content);
            EXPECT_TRUE(store.openAndWrite(t.rt())) << store.file << ": " << content;
            const auto aside = QDir(t.rt().dataDirectory()).entryList({store.asidePattern});
            ASSERT_EQ(aside.size(), 1) << store.file << ": " << content;
            EXPECT_EQ(readFile(t.rt().dataPath(aside[0])), content);
            EXPECT_NE(readFile(path), content);
            // Log lines may still be waiting to be written; without this the file could be read
            // too early.
            t.flush();
            EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains(store.file));
        }
    }
}

TEST(UnreadableStores, ThatCannotBeMovedAreNeverOverwritten)
{
    for (const Store& store : kStores) {
        // The seconds matter: 10:00:05 must produce the stamp 100005 that the blocker's name uses.
        TestRuntime t(local(2026, 5, 20, 10, 0, 5));
        const QString path = t.rt().dataPath(store.file);
        writeFile(path, "{broken");
        // The set-aside name is taken, so the move fails.
        const QString blocker = setAsideName(path, "2026-05-20-100005");
        writeFile(blocker, "older copy");
        // The result is not looked at here; the point is that the change inside tries to write
        // while the damaged file is still in place.
        store.openAndWrite(t.rt());
        EXPECT_EQ(readFile(path), "{broken") << store.file;
        EXPECT_EQ(readFile(blocker), "older copy") << store.file;
    }
}

namespace {

// Every store that starts from a file, with a change that makes it save.
struct AnyStore {
    // Relative to the data directory, and it may include a folder, as the day file does.
    QString file;
    std::function<void(Runtime&)> openAndChange;
};

// Builds on the rows above and adds the stores that keep state, threads and days. Each callback
// must end in a write, because the tests expect a new file at the path afterwards, and it may run
// twice in one runtime.
QList<AnyStore> allStores()
{
    QList<AnyStore> stores;
    // The callback is copied into the capture, so the wrapper does not refer to the loop variable.
    // Its result is dropped, so for these rows a start with old content is not reported here.
    for (const Store& s : kStores)
        stores.append({QString::fromUtf8(s.file), [open = s.openAndWrite](Runtime& rt) { open(rt); }});
    stores.append({QStringLiteral("state.json"), [](Runtime& rt) {
                       AppState state(rt);
                       // Setup not being done is the sign of default preferences, that is, of a
                       // state that took nothing from the file. The edit that follows saves by
                       // itself.
                       EXPECT_FALSE(state.prefs().setupDone);
                       state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("17:00"); });
                   }});
    stores.append({QStringLiteral("threads.json"), [](Runtime& rt) {
                       ThreadStore threads(rt);
                       EXPECT_TRUE(threads.threads().isEmpty());
                       WorkThread w;
                       w.id = QStringLiteral("t");
                       w.title = QStringLiteral("T");
                       threads.setThreads({w});
                       threads.save();
                   }});
    // The file is named after the day, so tests that use this list set their clock to 20 May 2026;
    // on another date the log would open a different file.
    stores.append({QStringLiteral("days/2026-05-20.json"), [](Runtime& rt) {
                       DayLog log(rt);
                       EXPECT_TRUE(log.day().entries.isEmpty());
                       log.day().entries.append(entry(rt.now(), threadMatch("t")));
                       log.save();
                   }});
    return stores;
}

} // namespace

TEST(UnreadableStores, ThatCannotBeOpenedAreLoggedSetAsideAndNeverReplaced)
{
    for (const AnyStore& store : allStores()) {
        TestRuntime t(local(2026, 5, 20, 10, 0, 7));
        // Writing a file below this path makes the path itself a folder, so the store finds
        // something there that it cannot open.
        const QString path = t.rt().dataPath(store.file);
        // Something that exists but cannot be read as a file, even by root.
        writeFile(path + "/inside", "precious");
        store.openAndChange(t.rt());
        // Taken after the store has run, so it describes what the store left there and not the
        // folder from before.
        const QFileInfo info(path);
        const QString aside = setAsideName(path, "2026-05-20-100007");
        // The folder is moved whole: what was inside is found under the new name.
        EXPECT_EQ(readFile(aside + "/inside"), "precious") << store.file.toStdString();
        EXPECT_TRUE(info.isFile()) << store.file.toStdString();
        t.flush();
        const QByteArray log = readFile(t.rt().dataPath("debug.log"));
        // The log gives the bare file name, so the day file appears without its folder. The reason
        // for the failed read comes after the colon and depends on the system, so it is not
        // compared.
        EXPECT_TRUE(log.contains("cannot read " + info.fileName().toUtf8() + ": ")) << log.constData();
        EXPECT_TRUE(log.contains("set aside " + info.fileName().toUtf8() + " as " + QFileInfo(aside).fileName().toUtf8()))
            << log.constData();
    }
}

TEST(UnreadableStores, AFailedSaveIsLoggedOnceAndTriedAgainAtTheNextSave)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    AppState state(t.rt());
    const QString path = state.filePath();
    // A folder comes into the way after the start: nothing can replace it.
    QFile::remove(path);
    // The inner folder keeps the obstacle from being empty, and its survival shows below that the
    // save did not clear the way for itself.
    QDir().mkpath(path + "/inside");
    // Every edit tries to save, so there are three failures in a row, but just one line may reach
    // the log.
    for (const char* stop : {"17:00", "17:30", "18:30"})
        state.editPrefs([&](Preferences& p) { p.stopTime = QString::fromLatin1(stop); });
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
    t.flush();
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")).count("cannot save state.json: "), 1);
    // Once it is out of the way, the next save writes the file, and a later failure
    // is worth a line again.
    QDir(path).removeRecursively();
    // The save that succeeds here also ends the silence about failures, which the second obstacle
    // below relies on.
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("19:00"); });
    // A second state reads the file afresh, so this proves the write and not just the value in
    // memory.
    EXPECT_EQ(AppState(t.rt()).prefs().stopTime, QStringLiteral("19:00"));
    QFile::remove(path);
    QDir().mkpath(path + "/inside");
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("19:30"); });
    t.flush();
    // The log is never emptied in between: one line from the first run of failures and one from
    // the second make two.
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")).count("cannot save state.json: "), 2);
}

TEST(UnreadableStores, BytesAfterTheValueNulsIncludedSetTheFileAside)
{
    // The lengths are given because a plain C string would end at its first NUL and leave the tail
    // empty.
    const QByteArray tails[] = {QByteArray("\0\0\0\0", 4), QByteArray("\0\0{\"threads\":[]} more", 20),
                                QByteArray(" trailing text")};
    for (const AnyStore& store : allStores()) {
        for (const QByteArray& tail : tails) {
            TestRuntime t(local(2026, 5, 20, 10, 0, 9));
            const QString path = t.rt().dataPath(store.file);
            // The store writes its own valid file first, so the added tail is the one thing wrong
            // with it.
            store.openAndChange(t.rt());
            const QByteArray tailed = readFile(path) + tail;
            writeFile(path, tailed);
            // Read again: the file is set aside whole, and the store starts empty.
            store.openAndChange(t.rt());
            // The clock stands still, but there is just one move in each runtime, so the stamp
            // gives the exact name and no blocker arises.
            const QString aside = setAsideName(path, "2026-05-20-100009");
            // The copy must still include the tail: the store may neither trim the file nor keep
            // the value before the tail and ignore the rest.
            EXPECT_EQ(readFile(aside), tailed) << store.file.toStdString() << " + " << tail.size() << " bytes";
            EXPECT_NE(readFile(path), tailed) << store.file.toStdString();
        }
    }
}

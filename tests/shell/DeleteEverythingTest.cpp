#include "ShellRig.h"

#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/History.h"
#include "model/FileHelpers.h"
#include "model/KeptFiles.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Every entry under `folder`, relative, sorted.
QStringList entriesUnder(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

struct DeleteEverything : ::testing::Test, test::ShellRig {
    int quits = 0;
    QStringList warned;
    bool confirm = true;

    DeleteEverything()
        : ShellRig(test::local(2026, 12, 14, 10, 0))
    {
    }
    AppDelegate& begin()
    {
        prefs([](Preferences& p) { p.shortcut = QStringLiteral("control shift n"); });
        start();
        delegate->confirmDelete = [this] { return confirm; };
        delegate->warnUndeleted = [this](const QStringList& stayed) { warned = stayed; };
        delegate->quitApp = [this] { ++quits; };
        return *delegate;
    }
    QString path(const QString& relative) { return t.rt().dataPath(relative); }
    void file(const QString& relative, const QByteArray& bytes = "x\n")
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        test::writeFile(path(relative), bytes);
    }
    // A data folder as a day of use leaves it, with the user's own files beside.
    void fill()
    {
        WorkThread thread;
        thread.id = QStringLiteral("a");
        thread.title = QStringLiteral("A");
        delegate->threads().edit([&](QList<WorkThread>& list) { list.append(thread); });
        delegate->threads().save();
        file(QStringLiteral("rules.json"), "[]");
        file(QStringLiteral("answers.json"), "{}");
        file(QStringLiteral("seen/2026-12-14.jsonl"));
        file(QStringLiteral("seen/my notes.txt"), "the user's own\n");
        file(QStringLiteral("days/2026-12-13.json"), DayFile{}.encode());
        file(QStringLiteral("days/2026-12-14.unreadable-2026-12-14-093000.json"), "{");
        file(QStringLiteral("threads.unreadable-2026-12-14-093000.json"), "[");
        file(QStringLiteral("mine.txt"), "the user's own\n");
        file(QStringLiteral("settings.json"), "{}");
        // Appends still queued when the user confirms.
        for (int i = 0; i < 20; ++i) {
            debugLog(t.rt(), QStringLiteral("line %1").arg(i));
            appendToFile(t.rt(), "{}\n", path(QStringLiteral("api-log/2026-12-14.jsonl")));
        }
    }
};

} // namespace

TEST_F(DeleteEverything, OnlyTheUsersFilesAndTheSettingsStayAndNothingComesBack)
{
    begin();
    fill();
    // Yesterday as a reader left it kept decoded: it must not outlive its file.
    ASSERT_TRUE(History::loadDay(t.rt(), QStringLiteral("2026-12-13")));
    delegate->deleteEverything();
    EXPECT_FALSE(History::loadDay(t.rt(), QStringLiteral("2026-12-13")));
    const QStringList kept = {"mine.txt", "seen", "seen/my notes.txt", "settings.json", "state.json"};
    EXPECT_EQ(entriesUnder(t.rt().dataDirectory()), kept);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(warned.isEmpty());
    // The preferences stay; the day starts afresh.
    AppState state(t.rt());
    EXPECT_EQ(state.prefs().shortcut, QStringLiteral("control shift n"));
    EXPECT_TRUE(state.prefs().setupDone);
    EXPECT_EQ(state.today().date, dayKey(t.rt().now()));

    // A further second of running, with everything that would write.
    for (int i = 0; i < 4; ++i) {
        t.clock.advance(0.25);
        delegate->seeing().tick();
        delays.advance(0.25);
        QCoreApplication::processEvents();
    }
    debugLog(t.rt(), QStringLiteral("late line"));
    delegate->threads().save();
    delegate->handleCommand({QStringLiteral("tolm://notice")});
    t.flush();
    EXPECT_EQ(entriesUnder(t.rt().dataDirectory()), kept);
}

TEST_F(DeleteEverything, CancelChangesNothing)
{
    begin();
    fill();
    t.flush();
    const QStringList before = entriesUnder(t.rt().dataDirectory());
    const QByteArray threads = test::readFile(path(QStringLiteral("threads.json")));
    confirm = false;
    delegate->deleteEverything();
    debugLog(t.rt(), QStringLiteral("still writing"));
    t.flush();
    EXPECT_EQ(entriesUnder(t.rt().dataDirectory()), before);
    EXPECT_EQ(test::readFile(path(QStringLiteral("threads.json"))), threads);
    EXPECT_TRUE(test::readFile(path(QStringLiteral("debug.log"))).contains("still writing"));
    EXPECT_EQ(quits, 0);
}

TEST_F(DeleteEverything, WhatCannotBeRemovedIsNamedAndTheRunStillEnds)
{
    begin();
    // A folder stands where a store would be: it is not the program's file to remove.
    file(QStringLiteral("rules.json/inside.txt"));
    delegate->deleteEverything();
    EXPECT_EQ(warned, QStringList{QStringLiteral("rules.json")});
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("rules.json/inside.txt"))));
    EXPECT_EQ(quits, 1);
}

TEST(KeptFiles, ALinkIsRemovedAsALinkAndNeverFollowed)
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    test::writeFile(elsewhere.filePath(QStringLiteral("2026-12-14.jsonl")), "keep\n");
    test::writeFile(elsewhere.filePath(QStringLiteral("threads.json")), "keep\n");
    ASSERT_TRUE(QFile::link(elsewhere.path(), data.filePath(QStringLiteral("seen"))));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("threads.json")), data.filePath(QStringLiteral("threads.json"))));
    EXPECT_EQ(KeptFiles::remove(data.path()), QStringList());
    EXPECT_FALSE(QFileInfo(data.filePath(QStringLiteral("seen"))).isSymLink());
    EXPECT_FALSE(QFileInfo(data.filePath(QStringLiteral("threads.json"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("2026-12-14.jsonl"))));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("threads.json"))));
}

TEST(KeptFiles, OnlyItsOwnSetAsideNamesCount)
{
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"threads.unreadable-2026-12-14-093000.json", true},
        {"state.unreadable-2026-01-02-000000.json", true},
        {"threads.unreadable-later.json", false},
        {"my.unreadable-notes.txt", false},
        {"threads.json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptFiles::isSetAsideCopy(QString::fromLatin1(c.name)), c.own) << c.name;
}

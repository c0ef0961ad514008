#include "ShellRig.h"

#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/History.h"
#include "model/FileHelpers.h"
#include "model/KeptFiles.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesk;

namespace {

// A save of `bytes` to `path` in a child process that the system kills part way through
// (the file size limit ends it): what a kill or a power cut during a save leaves.
void saveKilledPartWay(const QString& path, const QByteArray& bytes)
{
    ASSERT_GT(bytes.size(), 4096);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        writeAtomically(bytes, path);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

// The copies a save leaves in `folder` before its rename.
QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::System | QDir::Hidden);
}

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
        delegate->confirmDelete = [this](const std::function<void(bool)>& answer) { answer(confirm); };
        delegate->warnUndeleted = [this](const QStringList& stayed, const std::function<void()>& done) {
            warned = stayed;
            done();
        };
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

// Runs `then` on the next turn of the event loop after a widget of class `type` shows:
// inside that widget's own event loop, if it runs one.
struct WhenShown : QObject {
    const char* type;
    std::function<void(QWidget*)> then;
    int shown = 0;
    WhenShown(const char* type, std::function<void(QWidget*)> then)
        : type(type)
        , then(std::move(then))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits(type)) {
            ++shown;
            QTimer::singleShot(0, this, [this, widget = QPointer<QWidget>(qobject_cast<QWidget*>(watched))] {
                if (widget)
                    then(widget);
            });
        }
        return false;
    }
};

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The Home window on the privacy tab, driven through its real QML.
struct HomeDialogs : DeleteEverything {
    AppDelegate& begin()
    {
        start();
        delegate->quitApp = [this] { ++quits; };
        return *delegate;
    }
    QQuickWindow* showPrivacy()
    {
        delegate->showHome(HomeTab::privacy, false);
        QQuickWindow* window = delegate->home().window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(30);
        return window;
    }
    // The data row's button with this title.
    QQuickItem* dataButton(const QString& title)
    {
        QList<QQuickItem*> todo{delegate->home().root()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QStringLiteral("dataButton") && item->property("text").toString() == title)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        // A page that holds more (the account's rows of a build with a backend) puts the
        // button lower: the page is scrolled to it first, as the user would.
        QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (centre.y() > item->window()->height())
            for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
                if (up->inherits("QQuickFlickable")) {
                    const qreal y = up->property("contentY").toReal() + centre.y() - item->window()->height() / 2;
                    up->setProperty("contentY", y);
                    QCoreApplication::processEvents();
                    centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
                    break;
                }
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // A home command as a second launch or a link delivers it, while `dialog` shows.
    void homeCommandArrives()
    {
        delegate->handleCommand({QStringLiteral("tolm://home")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(HomeDialogs, AHomeCommandWhileDeleteEverythingAsksLeavesTheProgramUpAndTheAnswerStands)
{
    begin();
    fill();
    t.flush();
    const QStringList before = entriesUnder(t.rt().dataDirectory());
    showPrivacy();

    // The question shows, a home command replaces the page that asked, then the user
    // says no: the program is still there and nothing went.
    QPointer<QQuickItem> asked;
    WhenShown cancelling("QMessageBox", [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Delete everything Vesk kept?"));
        asked = delegate->home().root();
        homeCommandArrives();
        EXPECT_NE(delegate->home().root(), asked.data());
        buttonNamed(box, QStringLiteral("Cancel"))->click();
    });
    click(dataButton(QStringLiteral("Delete\u2026")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelling.shown == 1 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(asked.isNull()) << "the page that asked is gone";
    EXPECT_TRUE(delegate->home().window()->isVisible());
    EXPECT_EQ(delegate->home().root()->property("tab").toString(), QStringLiteral("home"));
    t.flush();
    EXPECT_EQ(entriesUnder(t.rt().dataDirectory()), before);
    EXPECT_EQ(quits, 0);
    qApp->removeEventFilter(&cancelling);

    // Asked again, a second click while it shows asks nothing more; "Delete" deletes.
    showPrivacy();
    WhenShown deleting("QMessageBox", [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        delegate->deleteEverything();
        homeCommandArrives();
        buttonNamed(box, QStringLiteral("Delete"))->click();
    });
    click(dataButton(QStringLiteral("Delete\u2026")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }));
    EXPECT_EQ(deleting.shown, 1);
    EXPECT_EQ(entriesUnder(t.rt().dataDirectory()),
        (QStringList{"mine.txt", "seen", "seen/my notes.txt", "settings.json", "state.json"}));
}

TEST_F(HomeDialogs, AHomeCommandWhileTheSaveDialogAsksLeavesTheProgramUpAndTheExportFollowsTheAnswer)
{
    begin();
    fill();
    t.flush();
    QQuickWindow* window = showPrivacy();

    WhenShown cancelling("QFileDialog", [&](QWidget* widget) {
        homeCommandArrives();
        qobject_cast<QDialog*>(widget)->reject();
    });
    click(dataButton(QStringLiteral("Export\u2026")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelling.shown == 1 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(delegate->home().root()->property("tab").toString(), QStringLiteral("home"));
    EXPECT_TRUE(opener.revealed.isEmpty());
    qApp->removeEventFilter(&cancelling);

    // A cancelled question does not stop the next one; the chosen file is written.
    const QString target = t.path(QStringLiteral("Vesk data.zip"));
    showPrivacy();
    WhenShown choosing("QFileDialog", [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    click(dataButton(QStringLiteral("Export\u2026")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.revealed.isEmpty(); }, 20000));
    EXPECT_EQ(opener.revealed, QStringList{target});
    EXPECT_TRUE(QFileInfo(target).size() > 0);
}

TEST_F(HomeDialogs, EveryDialogTextIsShownAsItIs)
{
    begin();
    bool read = false;
    const QStringList stayed = {QStringLiteral("<b>threads.json</b>"), QStringLiteral("<a href=\"https://example.com\">x</a>")};
    QStringList labels;
    WhenShown reading("QMessageBox", [&](QWidget* widget) {
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            EXPECT_FALSE(label->openExternalLinks());
            labels << label->text();
        }
        qobject_cast<QMessageBox*>(widget)->accept();
    });
    delegate->warnUndeleted(stayed, [&] { read = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }));
    EXPECT_TRUE(labels.join('\n').contains(stayed.join('\n'))) << labels.join('\n').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Vesk could not delete everything.")));
    qApp->removeEventFilter(&reading);

    // The question too.
    std::optional<bool> answer;
    labels.clear();
    WhenShown asking("QMessageBox", [&](QWidget* widget) {
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
        qobject_cast<QMessageBox*>(widget)->reject();
    });
    delegate->confirmDelete([&](bool yes) { answer = yes; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer) << "closed without Delete";
}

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

TEST_F(DeleteEverything, DaysInLinkedFoldersStayAndAreNamedBeforeTheRunEnds)
{
    // The day folders link to folders on another disk, full of noted titles: nothing
    // outside the data folder goes, and the user reads what stayed before the quit.
    begin();
    QTemporaryDir elsewhere;
    const QList<std::pair<QString, QString>> linked{{QStringLiteral("seen"), QStringLiteral("2026-12-14.jsonl")},
                                                    {QStringLiteral("days"), QStringLiteral("2026-12-14.json")},
                                                    {QStringLiteral("api-log"), QStringLiteral("2026-12-14.jsonl")}};
    for (const auto& [folder, day] : linked) {
        QDir().mkpath(elsewhere.filePath(folder));
        test::writeFile(elsewhere.filePath(folder + QLatin1Char('/') + day), "{\"title\": \"the private plan\"}\n");
        QDir().rmdir(path(folder));
        ASSERT_TRUE(QFile::link(elsewhere.filePath(folder), path(folder)));
    }
    int quitsWhenWarned = -1;
    delegate->warnUndeleted = [&](const QStringList& stayed, const std::function<void()>& done) {
        warned = stayed;
        quitsWhenWarned = quits;
        done();
    };
    delegate->deleteEverything();
    warned.sort();
    EXPECT_EQ(warned, (QStringList{QStringLiteral("api-log"), QStringLiteral("days"), QStringLiteral("seen")}));
    EXPECT_EQ(quitsWhenWarned, 0);
    EXPECT_EQ(quits, 1);
    for (const auto& [folder, day] : linked) {
        EXPECT_TRUE(QFileInfo(path(folder)).isSymLink()) << folder.toStdString();
        EXPECT_TRUE(test::readFile(elsewhere.filePath(folder + QLatin1Char('/') + day)).contains("the private plan"))
            << folder.toStdString();
    }
}

TEST(KeptFiles, ALinkIsNeverFollowedAndDaysBehindALinkedFolderAreNamed)
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const auto outside = [&](const QString& name) { return elsewhere.filePath(name); };
    QDir().mkpath(outside(QStringLiteral("days")));
    QDir().mkpath(outside(QStringLiteral("mine")));
    test::writeFile(outside(QStringLiteral("days/2026-12-14.jsonl")), "keep\n");
    test::writeFile(outside(QStringLiteral("mine/notes.txt")), "keep\n");
    test::writeFile(outside(QStringLiteral("threads.json")), "keep\n");
    // A folder of noted days behind a link stays with its link; a link to a folder
    // without any, a link to nothing and a linked store go as links.
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("days")), data.filePath(QStringLiteral("seen"))));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("mine")), data.filePath(QStringLiteral("days"))));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("gone")), data.filePath(QStringLiteral("api-log"))));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("threads.json")), data.filePath(QStringLiteral("threads.json"))));
    EXPECT_EQ(KeptFiles::remove(data.path()), QStringList{QStringLiteral("seen")});
    EXPECT_TRUE(QFileInfo(data.filePath(QStringLiteral("seen"))).isSymLink());
    for (const char* gone : {"days", "api-log", "threads.json"})
        EXPECT_FALSE(QFileInfo(data.filePath(QString::fromLatin1(gone))).isSymLink()) << gone;
    for (const char* kept : {"days/2026-12-14.jsonl", "mine/notes.txt", "threads.json"})
        EXPECT_EQ(test::readFile(outside(QString::fromLatin1(kept))), "keep\n") << kept;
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

TEST(KeptFiles, OnlyTheWritersOwnCopyNamesCount)
{
    // What the writer makes, and names a person gives a copy of their own.
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"threads.json.0abc12z.tmp", true},
        {"threads.json.1z141z3.tmp", true}, // the largest 32-bit number
        {"state.json.0000000.tmp", true},
        {"debug.log.10a0b0c.tmp", true},
        {"threads.json.backup.tmp", false},
        {"threads.json.old.tmp", false},
        {"threads.json.backup1.tmp", false},
        {"threads.json.2abcdef.tmp", false}, // past any 32-bit number
        {"threads.json.0abcdefg.tmp", false},
        {"threads.json.0ABCDEF.tmp", false},
        {"threads.json.0abcdef.tmp.tmp", false},
        {"notes.json.0abcdef.tmp", false},
    };
    QTemporaryDir data;
    for (const Case& c : cases)
        test::writeFile(data.filePath(QString::fromLatin1(c.name)), "copy\n");
    KeptFiles::removeStoreTemporaries(data.path());
    KeptFiles::removeLogTemporaries(data.path());
    for (const Case& c : cases)
        EXPECT_NE(QFileInfo::exists(data.filePath(QString::fromLatin1(c.name))), c.own) << c.name;

    // Every copy the writer leaves is of that form (its random part has any length up
    // to seven digits before it is padded).
    QTemporaryDir written;
    const QString store = written.filePath(QStringLiteral("threads.json"));
    for (int i = 0; i < 24; ++i)
        saveKilledPartWay(store, QByteArray(8192, 'x'));
    const QStringList left = temporaries(written.path());
    ASSERT_EQ(left.size(), 24);
    EXPECT_EQ(KeptFiles::removeStoreTemporaries(written.path()), 24) << left.join(u' ').toStdString();
}

TEST(KeptFiles, ALinkedDataFolderLosesItsCopiesButALinkedFolderInsideIsNotFollowed)
{
    // The data folder is a link the user made (TOLM_DATA_DIR, or the usual folder linked
    // to another disk); days/ and seen/ inside it link to folders of someone else's,
    // which hold files named as the writer names its copies.
    QTemporaryDir disk;
    QTemporaryDir home;
    QTemporaryDir others;
    const QString real = disk.filePath(QStringLiteral("Halvorn"));
    const QString data = home.filePath(QStringLiteral("Halvorn"));
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(real, data));
    const QStringList copies = {"threads.json.0abc123.tmp", "state.json.1abc123.tmp", "debug.log.0zzzzzz.tmp",
                                "api-log/2026-12-14.jsonl.0abc123.tmp"};
    for (const QString& name : copies)
        test::writeFile(real + QLatin1Char('/') + name, "the private plan\n");
    test::writeFile(real + QStringLiteral("/threads.json.backup.tmp"), "mine\n");
    const QStringList theirs = {"2026-12-14.json.0abc123.tmp", "2026-12-14.jsonl.0abc123.tmp"};
    for (const QString& name : theirs)
        test::writeFile(others.filePath(name), "theirs\n");
    ASSERT_TRUE(QFile::link(others.path(), data + QStringLiteral("/days")));
    ASSERT_TRUE(QFile::link(others.path(), data + QStringLiteral("/seen")));

    EXPECT_EQ(KeptFiles::removeStoreTemporaries(data) + KeptFiles::removeLogTemporaries(data), copies.size());
    for (const QString& name : copies)
        EXPECT_FALSE(QFileInfo::exists(real + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(real + QStringLiteral("/threads.json.backup.tmp")));
    for (const QString& name : theirs)
        EXPECT_EQ(test::readFile(others.filePath(name)), "theirs\n") << name.toStdString();
}

TEST_F(DeleteEverything, CopiesThatInterruptedSavesLeftGoAtTheStartAndWithEverything)
{
    // A run killed while it saved its threads with their notes, a day and the log's trim.
    WorkThread thread;
    thread.id = QStringLiteral("a");
    thread.title = QStringLiteral("A");
    thread.notes.append({t.rt().now(), QStringLiteral("the private plan ").repeated(400)});
    const QByteArray threads = ThreadStore::encode({thread});
    saveKilledPartWay(path(QStringLiteral("threads.json")), threads);
    saveKilledPartWay(path(QStringLiteral("days/2026-12-13.json")), threads);
    saveKilledPartWay(path(QStringLiteral("debug.log")), threads);
    ASSERT_EQ(temporaries(t.rt().dataDirectory()).size(), 2);
    ASSERT_EQ(temporaries(path(QStringLiteral("days"))).size(), 1);
    // Names that are not exactly the program's own stay, and so does a link (with the
    // file it names).
    const QStringList others = {"threads.json.tmp", "threads.json.0ABCDEF.tmp", "notes.json.0abcdef.tmp",
                                "threads.json.12345678.tmp", "threads.json.backup.tmp", "days/2026-12-1.json.0abcdef.tmp"};
    for (const QString& name : others)
        file(name);
    QTemporaryDir elsewhere;
    test::writeFile(elsewhere.filePath(QStringLiteral("kept")), "keep\n");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("kept")), path(QStringLiteral("state.json.0abcdef.tmp"))));

    begin();
    t.flush();
    QStringList left = temporaries(t.rt().dataDirectory()) + temporaries(path(QStringLiteral("days")));
    left.sort();
    EXPECT_EQ(left, (QStringList{"2026-12-1.json.0abcdef.tmp", "notes.json.0abcdef.tmp", "state.json.0abcdef.tmp",
                                 "threads.json.0ABCDEF.tmp", "threads.json.12345678.tmp", "threads.json.backup.tmp",
                                 "threads.json.tmp"}));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("state.json.0abcdef.tmp"))).isSymLink());
    EXPECT_EQ(test::readFile(elsewhere.filePath(QStringLiteral("kept"))), "keep\n");

    // Killed again, in a later run: "Delete everything" removes the copy with the rest.
    saveKilledPartWay(path(QStringLiteral("answers.json")), threads);
    saveKilledPartWay(path(QStringLiteral("seen/2026-12-14.jsonl")), threads);
    delegate->deleteEverything();
    EXPECT_EQ(quits, 1);
    for (const QString& name : temporaries(t.rt().dataDirectory()))
        EXPECT_FALSE(name.startsWith(QLatin1String("answers.json."))) << name.toStdString();
    EXPECT_TRUE(temporaries(path(QStringLiteral("seen"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("seen"))));
}

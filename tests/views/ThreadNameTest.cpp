/*
 * Drives ThreadName, the model behind a thread's title, against a real ThreadStore. A rename runs
 * from startRename, which takes the stored title as its draft, through setDraft to commitRename,
 * which trims and stores it, or to cancelRename, which drops it. The first three tests call the
 * model directly; the last two load the QML view and send it mouse and key events. Whether a
 * rename was saved shows in the count of threadsChanged signals and in the store's file. In the
 * view tests the root is reset before the model and store leave scope, as the view still reads
 * them.
 */
#include "QmlFixture.h"
#include "support/CaughtMessages.h"
#include "model/ThreadStore.h"
#include "views/threads/ThreadName.h"

#include <QFile>
#include <QKeyEvent>
#include <QFont>

using namespace vesk;
using namespace vesk::test;

namespace {

// Returns a fresh copy on each call, so the tests use it both as the stored thread and as the
// value to compare with. The fixed last touch lets a test see that a rename leaves it alone.
WorkThread planThread()
{
    WorkThread t;
    t.id = QStringLiteral("plan");
    t.title = QStringLiteral("Quarterly plan");
    t.lastTouched = local(2026, 3, 5, 9, 0);
    return t;
}

// The runtime is declared before the store because the store is built from it and must be
// destroyed first. The list is set before the signal is connected, so filling the store is not
// counted as a change.
struct Store {
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    ThreadStore threads{rt.rt()};
    int changes = 0;
    Store(QList<WorkThread> list)
    {
        threads.setThreads(std::move(list));
        QObject::connect(&threads, &ThreadStore::threadsChanged, [this] { ++changes; });
    }
    // Tells whether anything has written the store's file. The tests that expect false rely on
    // setThreads writing none.
    bool saved() const { return QFile::exists(threads.filePath()); }
};

} // namespace

// The draft is trimmed before it is compared, so "  Quarterly plan \n" equals the stored title and
// changes nothing, while "\n Q2 plan  \t" is stored as "Q2 plan". A blank draft is dropped the
// same way instead of leaving a thread without a name.
TEST(ThreadName, RenameCommitsOnlyANewTrimmedNameOfAThreadStillStored)
{
    // A second thread that no case renames; the last check of the loop reads it to see that a
    // commit touched just its own thread.
    const WorkThread other = [] {
        WorkThread t;
        t.id = QStringLiteral("other");
        t.title = QStringLiteral("Hiring");
        return t;
    }();
    const struct {
        const char* what;
        QString draft;
        bool stored;
        std::optional<QString> title; // the stored title afterwards, when it changed
    } cases[] = {
        {"blank", QStringLiteral("  \n\t "), true, std::nullopt},
        {"the same name with spaces", QStringLiteral("  Quarterly plan \n"), true, std::nullopt},
        {"a new name with spaces and line breaks", QStringLiteral("\n Q2 plan  \t"), true, QStringLiteral("Q2 plan")},
        {"a thread removed meanwhile", QStringLiteral("Q2 plan"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store({other, planThread()});
        ThreadName name(planThread(), store.threads, 15, true, false);
        // The thread goes after the name was built for it, as when it is removed while its title
        // is on screen. The rename still starts, and the commit has to cope with an id the store
        // no longer knows.
        if (!c.stored)
            store.threads.setThreads({other});
        // Taking the thread away above may signal too, so the count restarts here and covers the
        // rename alone.
        store.changes = 0;
        name.startRename();
        ASSERT_TRUE(name.editing());
        name.setDraft(c.draft);
        name.commitRename();
        EXPECT_FALSE(name.editing()) << "editing ends in every case";
        EXPECT_EQ(store.changes, c.title ? 1 : 0);
        EXPECT_EQ(store.saved(), c.title.has_value());
        // A removed thread gives threadWithID nothing to dereference, so these checks run just
        // where it is still stored.
        if (c.stored) {
            const WorkThread t = *store.threads.threadWithID(QStringLiteral("plan"));
            EXPECT_EQ(t.title, c.title.value_or(QStringLiteral("Quarterly plan")));
            // The thread is marked as named only by a commit that changed its title; a blank or
            // equal draft leaves the mark off.
            EXPECT_EQ(t.named, c.title.has_value());
            // Renaming is not work on the thread: its last touch stays at 9:00, though the clock
            // stands at 15:00.
            EXPECT_EQ(t.lastTouched, planThread().lastTouched);
        }
        EXPECT_EQ(store.threads.threadWithID(QStringLiteral("other"))->title, QStringLiteral("Hiring"));
    }
}

TEST(ThreadName, EscapeKeepsTheTitleAndTheNextStartShowsTheCurrentOne)
{
    Store store({planThread()});
    ThreadName name(planThread(), store.threads, 26, true, true);
    name.startRename();
    name.setDraft(QStringLiteral("Abandoned"));
    name.cancelRename();
    EXPECT_FALSE(name.editing());
    EXPECT_EQ(store.threads.threadWithID(QStringLiteral("plan"))->title, QStringLiteral("Quarterly plan"));
    // A commit that comes after the field closed (a Return on its way) saves no
    // abandoned draft.
    name.commitRename();
    EXPECT_FALSE(name.editing());
    EXPECT_EQ(store.threads.threadWithID(QStringLiteral("plan"))->title, QStringLiteral("Quarterly plan"));
    // Checked before the store is edited directly below, so a file found here could only have come
    // from the rename.
    EXPECT_FALSE(store.saved());
    // Renamed elsewhere meanwhile: the next start shows the name the store has now.
    store.threads.editThread(QStringLiteral("plan"), [](WorkThread& t) { t.title = QStringLiteral("Plan for Q2"); });
    name.startRename();
    EXPECT_EQ(name.draft(), QStringLiteral("Plan for Q2"));
}

// Sizes 13 and 20 lie on both sides of 15 and agree with each other, so 15 is a case of its own
// and not a threshold: the plain face, semi-bold, one line. The other sizes take the display face,
// bold, on two lines.
TEST(ThreadName, FontLinesAndOpeningFollowTheSizeAndTheCaller)
{
    const struct {
        int size;
        bool display;
        int weight;
        int lines;
    } sizes[] = {{11, true, QFont::Bold, 2}, {13, true, QFont::Bold, 2}, {15, false, QFont::DemiBold, 1},
        {20, true, QFont::Bold, 2}, {26, true, QFont::Bold, 2}};
    Store store({planThread()});
    for (const auto& s : sizes) {
        ThreadName name(planThread(), store.threads, s.size, true, false);
        EXPECT_EQ(name.displayFace(), s.display) << s.size;
        EXPECT_EQ(name.fontWeight(), s.weight) << s.size;
        EXPECT_EQ(name.maxLines(), s.lines) << s.size;
    }

    int opened = 0;
    // The two names cross their settings. This one can be edited and opened but has double click
    // off; the next has double click on but can be neither edited nor opened. A double click
    // therefore renames neither: it needs both flags.
    ThreadName opening(planThread(), store.threads, 26, true, false, [&] { ++opened; });
    ThreadName plain(planThread(), store.threads, 26, false, true);
    EXPECT_EQ(opening.tooltip(), QStringLiteral("Quarterly plan\nClick to pick it up"));
    EXPECT_EQ(plain.tooltip(), QStringLiteral("Quarterly plan"));
    opening.setHover(true);
    plain.setHover(true);
    EXPECT_TRUE(opening.accented());
    EXPECT_FALSE(plain.accented());
    // The result tells whether Return was used, so a name with nothing to open leaves the key to
    // others.
    EXPECT_TRUE(opening.returnPressed());
    EXPECT_FALSE(plain.returnPressed());
    plain.open();
    // The single call came from Return. Hovering does not open, and open() on a name without a
    // callback does nothing.
    EXPECT_EQ(opened, 1);
    // Double clicks rename only where the pencil exists too.
    plain.doubleClicked();
    EXPECT_FALSE(plain.editing());
    opening.doubleClicked();
    EXPECT_FALSE(opening.editing());
}

TEST_F(QmlFixture, RenamingInTheFieldSavesOnReturnAndEscapeLeavesTheTitle)
{
    Store store({planThread()});
    ThreadName name(planThread(), store.threads, 26, true, true);
    ASSERT_TRUE(make("ThreadName { property var m; width: 400; model: m }", &name));

    // A double click anywhere on the name starts the rename; the field takes the keys.
    QTest::mouseDClick(&window, Qt::LeftButton, {}, centre(find("threadTitle")));
    ASSERT_TRUE(name.editing());
    QCoreApplication::processEvents(); // the field takes the focus on the next turn
    QQuickItem* field = find("renameField");
    ASSERT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Quarterly plan"));
    // Changes the text, so that Escape has a draft to abandon and a wrong save would show in the
    // title.
    type("X");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(name.editing());
    EXPECT_FALSE(store.saved());
    // The field is closed: the keys after it change nothing, and neither does a Return
    // that reaches the closed field itself (one already on its way to it).
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    type("q");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // sendEvent hands the key straight to the field, where a key click on the window would go
        // to whatever has the focus now. It does not take ownership, so the events can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &release);
    }
    EXPECT_FALSE(name.editing());
    EXPECT_FALSE(store.saved()) << "a Return on the closed field saved the abandoned draft";
    EXPECT_EQ(store.threads.threadWithID(QStringLiteral("plan"))->title, QStringLiteral("Quarterly plan"));

    name.setHover(true);
    click(find("renamePencil"));
    ASSERT_TRUE(name.editing());
    QCoreApplication::processEvents();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Quarterly plan"));
    // Selects the whole title so that the typed text replaces it. The spaces around "Q2 plan"
    // check the trimming on the way through the field too.
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    type(" Q2 plan ");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(name.editing());
    EXPECT_EQ(store.threads.threadWithID(QStringLiteral("plan"))->title, QStringLiteral("Q2 plan"));
    EXPECT_TRUE(store.saved());
    EXPECT_EQ(find("threadTitle")->property("text").toString(), QStringLiteral("Q2 plan"));
    root.reset(); // the view goes before its model
}

// A long title, renamed over and over with keys coming faster than frames, as a row
// (at most the room it has) and as a hero (a fixed width, two lines) hold it: the
// title's width never loops through its own implicit width.
TEST_F(QmlFixture, ALongTitleRenamedUnderAKeyStormLaysOutWithoutALoop)
{
    // One way of holding a title: the font size the model gets and the QML around it.
    struct Holder {
        const char* name;
        int size;
        const char* qml;
    };
    // The row lets the title ask for its implicit width up to 240, which is where a width could
    // come to depend on itself. The two heroes give it a fixed 264.
    const Holder holders[] = {
        {"row", 15, R"(import QtQuick.Layouts
            Item {
                property var m
                width: 300
                height: 60
                RowLayout {
                    width: parent.width
                    ThreadName { model: m; Layout.maximumWidth: 240; Layout.preferredWidth: implicitWidth }
                    Rectangle { implicitWidth: 30; implicitHeight: 10 }
                    Item { Layout.fillWidth: true }
                }
            })"},
        {"hero", 26, "Item { property var m; width: 300; height: 80\n ThreadName { width: 264; model: m } }"},
        {"hero20", 20, "Item { property var m; width: 300; height: 80\n ThreadName { width: 264; model: m } }"},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        // Set up before the view is made, so a loop reported while loading is caught as well.
        CaughtMessages loops(QStringLiteral("Binding loop"));
        WorkThread t = planThread();
        t.title = QStringLiteral("Quarterly plan for the whole northern region and its many offices, with figures");
        Store store({t});
        ThreadName name(t, store.threads, holder.size, true, true);
        ASSERT_TRUE(make(holder.qml, &name));
        // Even rounds type the long name and odd ones the short; rounds 0 and 3 end with Escape,
        // the others with Return. Six rounds thus cover growing and shrinking, both kept and
        // dropped, with the hover turned on or off at the end of each.
        for (int round = 0; round < 6; ++round) {
            name.setHover(true);
            QCoreApplication::processEvents();
            name.startRename();
            QCoreApplication::processEvents();
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
            type(round % 2 ? "Plan" : "A much longer plan for the whole region and every office in it, and more");
            QTest::keyClick(&window, round % 3 ? Qt::Key_Return : Qt::Key_Escape);
            name.setHover(round % 2 == 0);
            QCoreApplication::processEvents();
            (void)QTest::qWaitFor([] { return false; }, 20);
        }
        EXPECT_TRUE(loops.list().isEmpty()) << loops.list().size() << loops.text();
        // The name and the store die at the end of each pass, so the view has to go first.
        root.reset();
    }
}

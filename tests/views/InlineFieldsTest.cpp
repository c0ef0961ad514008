// The fields that open and close in place (a thread's name, its note line, the account
// name), each through its own QML on a page that counts the keys it hears: a field that
// closed gives the keyboard back (to the page, or to the account name's own heading), so
// the page's keys act again and no key after the close reaches the hidden field or the
// store.
#include "QmlFixture.h"
#include "support/CaughtMessages.h"
#include "support/KeyboardPlace.h"
#include "model/ThreadStore.h"
#include "views/account/AccountTypes.h"
#include "views/account/InlineName.h"
#include "views/threads/NoteLine.h"
#include "views/threads/ThreadName.h"

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

// How the field is left.
enum class FieldClose { escape, returnKey, clickElsewhere, tab, tabAfterReturn };

const char* fieldCloseName(FieldClose c)
{
    switch (c) {
    case FieldClose::escape: return "Escape";
    case FieldClose::returnKey: return "Return";
    case FieldClose::clickElsewhere: return "a click elsewhere";
    case FieldClose::tab: return "Tab";
    case FieldClose::tabAfterReturn: return "Tab on a second edit after one closed with Return";
    }
    return "";
}

// A page holding the field under test and, further down, something Tab reaches.
QByteArray fieldPage(const QByteArray& field)
{
    return "import Vesk.Account\n"
           "Item {\n"
           "  id: page\n"
           "  property var m\n"
           "  property int returns: 0\n"
           "  property int escapes: 0\n"
           "  property string typed: \"\"\n"
           "  width: 600; height: 400\n"
           "  focus: true\n"
           "  Keys.onPressed: (event) => {\n"
           "    if (event.key === Qt.Key_Tab) { event.accepted = false; return; }\n"
           "    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) page.returns++;\n"
           "    else if (event.key === Qt.Key_Escape) page.escapes++;\n"
           "    else page.typed += event.text;\n"
           "    event.accepted = true;\n"
           "  }\n"
           + field
           + "  Rectangle { objectName: \"nextStop\"; y: 300; width: 40; height: 20; activeFocusOnTab: true }\n"
             "}\n";
}

WorkThread annaThread()
{
    WorkThread t;
    t.id = QStringLiteral("plan");
    t.title = QStringLiteral("Quarterly plan");
    t.notes.append({local(2026, 3, 5, 9, 0), QStringLiteral("Call Anna")});
    return t;
}

struct InlineFields : QmlFixture {
    InlineFields()
    {
        registerAccountTypes();
    }
    // Closing a field moves the keyboard without a binding evaluated again as it updates:
    // no binding loop is reported while a test runs.
    CaughtMessages bindingLoops{QStringLiteral("Binding loop")};
    void TearDown() override { EXPECT_TRUE(bindingLoops.list().isEmpty()) << bindingLoops.text(); }

    // Opens the field (`open`), types, leaves it as `close` says, then presses a letter,
    // Return and Escape: the page hears all three and the field stays closed.
    // A field opened from a Tab stop of its own (the account name's heading, the thread
    // name's pencil, the note's line) gives the keyboard back to that control instead
    // (`backToHeading`): letters and Escape still reach the page, and Return on it opens
    // the field again, as a press would (the account name's click elsewhere leaves the
    // keys to the page).
    void drive(const std::function<void()>& open, const std::function<bool()>& editing, FieldClose close,
        bool backToHeading = false)
    {
        open();
        QCoreApplication::processEvents(); // the caret goes into the field on the next turn
        ASSERT_TRUE(editing());
        QTest::keyClick(&window, Qt::Key_End);
        type(" soon");
        switch (close) {
        case FieldClose::escape: QTest::keyClick(&window, Qt::Key_Escape); break;
        case FieldClose::returnKey: QTest::keyClick(&window, Qt::Key_Return); break;
        case FieldClose::clickElsewhere: QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(500, 200)); break;
        case FieldClose::tab: QTest::keyClick(&window, Qt::Key_Tab); break;
        case FieldClose::tabAfterReturn:
            QTest::keyClick(&window, Qt::Key_Return);
            QCoreApplication::processEvents();
            open();
            QCoreApplication::processEvents();
            ASSERT_TRUE(editing());
            QTest::keyClick(&window, Qt::Key_End);
            type(" again");
            QTest::keyClick(&window, Qt::Key_Tab);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(editing()) << "the field closed";
        // The keys after the close are the page's: a letter, Return, Escape.
        const int returns = root->property("returns").toInt();
        const int escapes = root->property("escapes").toInt();
        // (After Tab the next stop has the keyboard, and what it does not take goes on to
        // the page.)
        if (backToHeading) {
            EXPECT_TRUE(keyboardOnNamedControl(&window));
            type("q");
            QTest::keyClick(&window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_EQ(root->property("typed").toString(), QStringLiteral("q"));
            EXPECT_EQ(root->property("escapes").toInt(), escapes + 1);
            EXPECT_FALSE(editing()) << "no letter or Escape after the close opens the field";
            QTest::keyClick(&window, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(editing()) << "Return on the heading opens the field again";
            QTest::keyClick(&window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_FALSE(editing());
            EXPECT_EQ(root->property("returns").toInt(), returns);
            return;
        }
        type("q");
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(root->property("typed").toString(), QStringLiteral("q"));
        EXPECT_EQ(root->property("returns").toInt(), returns + 1);
        EXPECT_EQ(root->property("escapes").toInt(), escapes + 1);
        EXPECT_FALSE(editing()) << "no key after the close opens or commits the field";
    }
};

} // namespace

TEST_F(InlineFields, AThreadNameThatClosedLeavesTheKeysToItsPage)
{
    const struct {
        FieldClose close;
        QString title; // stored afterwards
    } cases[] = {
        {FieldClose::escape, QStringLiteral("Quarterly plan")},
        {FieldClose::returnKey, QStringLiteral("Quarterly plan soon")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldCloseName(c.close));
        TestRuntime store{local(2026, 3, 5, 15, 0)};
        ThreadStore threads(store.rt());
        threads.setThreads({annaThread()});
        ThreadName name(annaThread(), threads, 26, true, true);
        ASSERT_TRUE(make(fieldPage("  ThreadName { model: page.m; width: 400 }\n"), &name));
        drive([&] { name.startRename(); }, [&] { return name.editing(); }, c.close, true);
        EXPECT_EQ(threads.threadWithID(QStringLiteral("plan"))->title, c.title);
        // Nothing typed after the close went into the field, nor a rename with it.
        EXPECT_FALSE(name.draft().contains(QLatin1Char('q')));
        root.reset();
    }
}

TEST_F(InlineFields, ANoteLineThatClosedLeavesTheKeysToItsPage)
{
    const struct {
        FieldClose close;
        QString note; // the note for next time afterwards
    } cases[] = {
        {FieldClose::escape, QStringLiteral("Call Anna")},
        {FieldClose::returnKey, QStringLiteral("Call Anna soon")},
        {FieldClose::clickElsewhere, QStringLiteral("Call Anna soon")},
        {FieldClose::tab, QStringLiteral("Call Anna soon")},
        {FieldClose::tabAfterReturn, QStringLiteral("Call Anna soon again")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldCloseName(c.close));
        TestRuntime store{local(2026, 3, 5, 15, 0)};
        ThreadStore threads(store.rt());
        threads.setThreads({annaThread()});
        NoteLine line(annaThread(), threads, store.clock, true);
        ASSERT_TRUE(make(fieldPage("  NoteLine { model: page.m; width: 400 }\n"), &line));
        // Tab goes on to the next stop; here there is none, and the page takes the keys.
        const bool tabbed = c.close == FieldClose::tab || c.close == FieldClose::tabAfterReturn;
        drive([&] { line.beginEditing(); }, [&] { return line.editing(); }, c.close, !tabbed);
        EXPECT_EQ(threads.threadWithID(QStringLiteral("plan"))->noteForNextTime().value_or(QString()), c.note);
        EXPECT_FALSE(line.draft().contains(QLatin1Char('q')));
        root.reset();
    }
}

TEST_F(InlineFields, AnAccountNameThatClosedLeavesTheKeysToItsPage)
{
    const struct {
        FieldClose close;
        QString written; // the name handed on, none when nothing was
    } cases[] = {
        {FieldClose::escape, QString()},
        {FieldClose::returnKey, QStringLiteral("Ada soon")},
        {FieldClose::clickElsewhere, QStringLiteral("Ada soon")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldCloseName(c.close));
        QStringList written;
        InlineName name(QStringLiteral("Ada"), QStringLiteral("Your name"),
            [&](const QString& text) { written << text; }, nullptr);
        ASSERT_TRUE(make(fieldPage("  InlineName { model: page.m; width: 300 }\n"), &name));
        drive([&] { name.beginEditing(); }, [&] { return name.editing(); }, c.close, c.close != FieldClose::clickElsewhere);
        EXPECT_EQ(written, c.written.isEmpty() ? QStringList() : QStringList{c.written});
        EXPECT_FALSE(name.draft().contains(QLatin1Char('q')));
        root.reset();
    }
}

// A field that opens with text (the old name, the note) opens with it selected whole,
// as fields do that take the keyboard: what is typed replaces it, not added to its end.
TEST_F(InlineFields, AFieldOpensWithItsTextSelectedAndTypingReplacesIt)
{
    TestRuntime store{local(2026, 3, 5, 15, 0)};
    ThreadStore threads(store.rt());
    QStringList written;
    const struct {
        const char* what;
        QString before; // the text the field opens with
        std::function<QObject*()> model;
        std::function<void(QObject*)> open;
        std::function<QString()> after; // the text stored once Return was pressed
    } cases[] = {
        {"a thread's name", QStringLiteral("Quarterly plan"),
            [&]() -> QObject* { return new ThreadName(annaThread(), threads, 26, true, true); },
            [](QObject* m) { static_cast<ThreadName*>(m)->startRename(); },
            [&] { return threads.threadWithID(QStringLiteral("plan"))->title; }},
        {"a note", QStringLiteral("Call Anna"),
            [&]() -> QObject* { return new NoteLine(annaThread(), threads, store.clock, true); },
            [](QObject* m) { static_cast<NoteLine*>(m)->beginEditing(); },
            [&] { return threads.threadWithID(QStringLiteral("plan"))->noteForNextTime().value_or(QString()); }},
        {"the account's name", QStringLiteral("Ada"),
            [&]() -> QObject* {
                return new InlineName(QStringLiteral("Ada"), QStringLiteral("Your name"),
                    [&](const QString& text) { written << text; }, nullptr);
            },
            [](QObject* m) { static_cast<InlineName*>(m)->beginEditing(); },
            [&] { return written.value(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        threads.setThreads({annaThread()});
        written.clear();
        std::unique_ptr<QObject> model(c.model());
        const QByteArray component = QByteArray(model->metaObject()->className()).split(':').last();
        ASSERT_TRUE(make(fieldPage("  " + component + " { model: page.m; width: 400 }\n"), model.get()));
        c.open(model.get());
        QCoreApplication::processEvents(); // the keyboard goes into the field on the next turn
        QQuickItem* field = window.activeFocusItem();
        ASSERT_TRUE(field && field->inherits("QQuickTextInput"));
        EXPECT_EQ(field->property("text").toString().toStdString(), c.before.toStdString());
        EXPECT_EQ(field->property("selectedText").toString().toStdString(), c.before.toStdString());
        type("Q1 plan");
        QTest::keyClick(&window, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.after().toStdString(), "Q1 plan");
        root.reset();
    }
}

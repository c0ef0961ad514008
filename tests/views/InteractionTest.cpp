// The thread views driven through their QML, as the user would: clicks and keys under
// the test display, checked on the view models.
#include "model/ThreadStore.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "support/CaughtMessages.h"
#include "support/TestRuntime.h"
#include "ViewSupport.h"
#include "design/Theme.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/ViewEnvironment.h"
#include "views/ViewTypes.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

struct ViewsFixture : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    TestRuntime rt{local(2026, 3, 5, 15, 0)};

    ViewsFixture()
    {
        theme.install(engine);
        registerViewTypes();
        window.resize(600, 400);
        window.show();
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* make(const QByteArray& body, const QVariantMap& properties)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Views.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        return item;
    }

    QQuickItem* find(const char* name, QQuickItem* under = nullptr)
    {
        return (under ? under : root.get())->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&window, *c);
    }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(ViewsFixture, ClickingATabsSwitchUnfoldsOneThreadAndFoldsTheOther)
{
    OpenThreadID openID;
    ThreadTabs a(QStringLiteral("a"), false, TabsPlace::row(8), openID, rt.clock);
    ThreadTabs b(QStringLiteral("b"), false, TabsPlace::row(8), openID, rt.clock);
    a.setEntries(tabs(3, QStringLiteral("a")));
    b.setEntries(tabs(6, QStringLiteral("b")));
    QQuickItem* r = make(R"(
        Column {
            property var a
            property var b
            width: 500
            ThreadTabs { objectName: "rowA"; width: 500; model: a; TabIcons { objectName: "iconsA"; x: 8; y: 8; model: a } }
            ThreadTabs { objectName: "rowB"; width: 500; model: b; TabIcons { objectName: "iconsB"; x: 8; y: 8; model: b } }
        })",
        {{QStringLiteral("a"), QVariant::fromValue<QObject*>(&a)}, {QStringLiteral("b"), QVariant::fromValue<QObject*>(&b)}});
    ASSERT_TRUE(r);
    click(find("tabsButton", find("iconsA")));
    EXPECT_TRUE(a.isUnfolded());
    EXPECT_TRUE(find("trailLoader", find("rowA"))->property("active").toBool());
    QQuickItem* listA = find("trailLoader", find("rowA"))->property("item").value<QQuickItem*>();
    ASSERT_TRUE(listA);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listA->opacity() == 1.0; }));
    click(find("tabsButton", find("iconsB")));
    EXPECT_FALSE(a.isUnfolded());
    EXPECT_TRUE(b.isUnfolded());
    EXPECT_TRUE(find("trailLoader", find("rowB"))->property("active").toBool());
    // Outside a card the list fades in; in a card it is there at once.
    EXPECT_LT(find("trailLoader", find("rowB"))->property("item").value<QQuickItem*>()->opacity(), 1.0);
    // The folded list fades out as it faded in, and only then goes.
    QQuickItem* folding = find("trailLoader", find("rowA"));
    ASSERT_TRUE(folding->property("active").toBool()) << "gone at once";
    EXPECT_GT(folding->property("item").value<QQuickItem*>()->opacity(), 0.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !folding->property("active").toBool(); }, 3000));
    EXPECT_TRUE(find("trailLoader", find("rowB"))->property("active").toBool());
    root.reset();
}

TEST_F(ViewsFixture, InACardListsComeAndGoAtOnce)
{
    ViewEnvironment::of(window).setInCard(true);
    OpenThreadID openID;
    ThreadTabs a(QStringLiteral("a"), false, TabsPlace::row(8), openID, rt.clock);
    a.setEntries(tabs(3, QStringLiteral("a")));
    QQuickItem* r = make(R"(
        ThreadTabs { property var a; objectName: "rowA"; width: 500; model: a
            TabIcons { objectName: "iconsA"; x: 8; y: 8; model: a } })",
        {{QStringLiteral("a"), QVariant::fromValue<QObject*>(&a)}});
    ASSERT_TRUE(r);
    click(find("tabsButton"));
    EXPECT_TRUE(a.isUnfolded());
    EXPECT_DOUBLE_EQ(find("trailLoader")->property("item").value<QQuickItem*>()->opacity(), 1.0);
    click(find("tabsButton"));
    EXPECT_FALSE(a.isUnfolded());
    EXPECT_FALSE(find("trailLoader")->property("active").toBool());
    root.reset();
}

TEST_F(ViewsFixture, NoteFieldTakesReturnAndEscape)
{
    ThreadStore threads(rt.rt());
    WorkThread t;
    t.id = QStringLiteral("t1");
    t.title = QStringLiteral("Quarterly plan");
    threads.setThreads({t});
    NoteLine line(t, threads, rt.clock, true);
    QQuickItem* r = make(R"(NoteLine { property var line; width: 500; model: line })",
        {{QStringLiteral("line"), QVariant::fromValue<QObject*>(&line)}});
    ASSERT_TRUE(r);
    int changes = 0;
    QObject::connect(&threads, &ThreadStore::threadsChanged, [&] { ++changes; });

    click(find("noteMainLine"));
    EXPECT_TRUE(line.editing());
    QQuickItem* field = find("noteField");
    QCoreApplication::processEvents(); // the field takes the focus on the next turn
    EXPECT_TRUE(field->hasActiveFocus());
    type("Draft");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(line.editing());
    EXPECT_EQ(changes, 0);

    click(find("noteMainLine"));
    QCoreApplication::processEvents(); // the field takes the focus on the next turn
    EXPECT_TRUE(field->hasActiveFocus());
    type("Send the figures");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(line.editing());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(threads.threadWithID(QStringLiteral("t1"))->noteForNextTime(), QStringLiteral("Send the figures"));
    EXPECT_EQ(find("noteText")->property("text").toString(), QStringLiteral("Send the figures"));
    root.reset(); // the view goes before its model
}

TEST_F(ViewsFixture, AVeryLongNoteOrOneWithMarkupLaysOutOnceInsideItsLine)
{
    QString words;
    while (words.size() < 100000)
        words += QStringLiteral("figures for the quarterly plan ");
    const QString cases[] = {words, QStringLiteral("<b>bold</b> & <i>not</i> markup, <a href=\"x\">a link</a>")};
    for (const QString& note : cases) {
        SCOPED_TRACE(note.left(20).toStdString());
        CaughtMessages loops(QStringLiteral("Binding loop"));
        ThreadStore threads(rt.rt());
        WorkThread t;
        t.id = QStringLiteral("t1");
        t.title = QStringLiteral("Quarterly plan");
        t.addNote(note, rt.clock.now());
        threads.setThreads({t});
        NoteLine line(t, threads, rt.clock, true);
        QQuickItem* r = make(R"(NoteLine { property var line; width: 500; model: line })",
            {{QStringLiteral("line"), QVariant::fromValue<QObject*>(&line)}});
        ASSERT_TRUE(r);
        QQuickItem* text = find("noteText");
        ASSERT_TRUE(text);
        for (const double width : {500.0, 260.0, 480.0}) {
            r->setWidth(width);
            line.setHover(true);
            QCoreApplication::processEvents();
            EXPECT_LE(text->x() + text->width(), width) << width;
            EXPECT_LE(text->property("lineCount").toInt(), 3) << width;
        }
        EXPECT_TRUE(loops.list().isEmpty()) << loops.text();
        // The line still opens for writing and closes with Escape.
        click(find("noteMainLine"));
        EXPECT_TRUE(line.editing());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(line.editing());
        root.reset();
    }
}

// A tooltip asked to show again after its item left the window (a row whose window
// went) waits quietly, and shows once the item is in a window again.
TEST_F(ViewsFixture, AToolTipOfAnItemOutsideAnyWindowWaitsForOne)
{
    CaughtMessages noWindow(QStringLiteral("cannot find any window"));
    ASSERT_TRUE(make("Item { id: page; property string tip; property bool hovered: false; width: 600; height: 400\n"
                     "  Rectangle { objectName: \"row\"; y: 200; width: 30; height: 20\n"
                     "    PlainToolTip { objectName: \"tip\"; delay: 0; shown: page.hovered; text: tip } } }",
        {{QStringLiteral("tip"), QStringLiteral("Click to pick it up")}}));
    QQuickItem* row = find("row");
    auto* tip = root->findChild<QObject*>(QStringLiteral("tip"));
    ASSERT_TRUE(row && tip);
    root->setProperty("hovered", true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tip->property("visible").toBool());
    root->setProperty("hovered", false);
    QCoreApplication::processEvents();
    row->setParentItem(nullptr);
    QCoreApplication::processEvents();
    root->setProperty("hovered", true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tip->property("visible").toBool());
    EXPECT_TRUE(noWindow.list().isEmpty()) << noWindow.text();
    row->setParentItem(root.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip->property("visible").toBool());
    root.reset();
}

TEST_F(ViewsFixture, AToolTipWiderThanItsWindowWrapsInsideIt)
{
    const QString longText = QString(QStringLiteral("A long place name that goes on and on, ")).repeated(4);
    for (const double x : {20.0, 560.0}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(make("Item { property string tip; width: 600; height: 400\n"
                         "  Rectangle { x: " + QByteArray::number(x) + "; y: 200; width: 30; height: 20\n"
                         "    PlainToolTip { objectName: \"tip\"; delay: 0; shown: true; text: tip } } }",
            {{QStringLiteral("tip"), longText}}));
        auto* tip = root->findChild<QObject*>(QStringLiteral("tip"));
        ASSERT_TRUE(tip);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tip->property("visible").toBool());
        auto* plate = tip->property("background").value<QQuickItem*>();
        ASSERT_TRUE(plate);
        const QRectF shown = plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height()));
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), window.width());
        auto* text = tip->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(text);
        EXPECT_GT(text->property("lineCount").toInt(), 1); // wrapped
        EXPECT_FALSE(text->property("truncated").toBool());
        root.reset();
    }
}

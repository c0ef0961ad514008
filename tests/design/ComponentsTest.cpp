#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/ReaderEvents.h"
#include "design/FieldEcho.h"
#include "design/FocusFollower.h"
#include "design/KeyboardKeeper.h"
#include "design/Theme.h"
#include "support/AccessibleEvents.h"
#include "support/FindItem.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <memory>

using namespace vesk;

namespace {

// Components of the design system built from QML text inside a shown window.
struct ComponentFixture : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    ComponentFixture()
    {
        theme.install(engine);
        window.resize(400, 300);
        window.show();
    }

    QQuickItem* make(const QByteArray& body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vesk.Design\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Component.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        root.reset(item);
        item->setParentItem(window.contentItem());
        return item;
    }

    QQuickItem* find(const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(ComponentFixture, FieldFrameFollowsFocusUnlessTold)
{
    QQuickItem* r = make(R"(
        Column {
            FieldFrame { objectName: "own"; TextInput { objectName: "ownInput"; width: 100; text: "a" } }
            FieldFrame { objectName: "told"; focused: false; TextInput { objectName: "toldInput"; width: 100; text: "b" } }
        })");
    ASSERT_TRUE(r);
    QQuickItem* own = find("own");
    QQuickItem* told = find("told");
    EXPECT_FALSE(own->property("showsFocus").toBool());
    find("ownInput")->forceActiveFocus();
    EXPECT_TRUE(own->property("showsFocus").toBool());
    find("toldInput")->forceActiveFocus();
    EXPECT_FALSE(own->property("showsFocus").toBool());
    EXPECT_FALSE(told->property("showsFocus").toBool()); // keyboard focus, yet the resting border
    // The content gets 10 at the sides and 7 above and below.
    EXPECT_DOUBLE_EQ(own->implicitWidth(), 100 + 20);
    EXPECT_DOUBLE_EQ(own->implicitHeight(), find("ownInput")->implicitHeight() + 14);
}

TEST_F(ComponentFixture, BezelAddsEightAndBezelPanelTakesTheOfferedWidth)
{
    QQuickItem* r = make(R"(
        Column {
            Bezel { objectName: "bezel"; Rectangle { width: 100; height: 40 } }
            BezelPanel {
                objectName: "panel"; width: 300; topInset: 10; leadingInset: 12; bottomInset: 6; trailingInset: 14
                Rectangle { objectName: "content"; width: 50; height: 20 }
            }
        })");
    ASSERT_TRUE(r);
    EXPECT_EQ(QSizeF(find("bezel")->width(), find("bezel")->height()), QSizeF(108, 48));
    QQuickItem* panel = find("panel");
    EXPECT_DOUBLE_EQ(panel->width(), 300);
    EXPECT_DOUBLE_EQ(panel->implicitHeight(), 20 + 10 + 6 + 8);
    // The content sits at the leading edge, inside the 4-point wall and the insets.
    const QPointF at = find("content")->mapToItem(panel, QPointF(0, 0));
    EXPECT_DOUBLE_EQ(at.x(), 4 + 12);
    EXPECT_DOUBLE_EQ(at.y(), 4 + 10);
    // Given more height than it needs, the panel centres its content vertically.
    panel->setHeight(100);
    EXPECT_DOUBLE_EQ(find("content")->mapToItem(panel, QPointF(0, 0)).y(), 4 + 10 + (100 - 8 - 10 - 6 - 20) / 2.0);
}

TEST_F(ComponentFixture, RowHoverReportsHoverEvenWithoutHighlight)
{
    QQuickItem* r = make(R"(
        RowHover { objectName: "row"; width: 200; height: 30; showsHighlight: false; Item { width: 200; height: 30 } })");
    ASSERT_TRUE(r);
    QTest::mouseMove(&window, QPoint(50, 15));
    QTest::mouseMove(&window, QPoint(60, 15));
    EXPECT_TRUE(r->property("hovering").toBool());
    QTest::mouseMove(&window, QPoint(350, 250));
    EXPECT_FALSE(r->property("hovering").toBool());
}

TEST_F(ComponentFixture, ButtonMarginsAndDisabledLook)
{
    QQuickItem* r = make(R"(
        Column {
            TolmButton { objectName: "plain"; text: "Not now" }
            TolmButton { objectName: "small"; small: true; keycap: "esc"; text: "Small" }
            TolmButton { objectName: "off"; enabled: false; kind: "primary"; text: "Off" }
        })");
    ASSERT_TRUE(r);
    QQuickItem* plain = find("plain");
    const QVariantMap look = plain->property("look").toMap();
    EXPECT_EQ(look.value("left").toDouble(), 14);
    EXPECT_EQ(look.value("top").toDouble(), 8);
    EXPECT_EQ(look.value("border").value<QColor>(), theme.line());
    EXPECT_EQ(find("small")->height(), 30); // 5 + a 20-point badge + 5
    EXPECT_DOUBLE_EQ(find("off")->opacity(), 0.45);
    QTest::mouseMove(&window, find("off")->mapToScene(QPointF(5, 5)).toPoint());
    EXPECT_FALSE(find("off")->property("hover").toBool());
}

TEST_F(ComponentFixture, PlainTextNeverReadsMarkup)
{
    QQuickItem* r = make(R"(PlainText { text: "<b>bold</b>" })");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->property("textFormat").toInt(), 0); // Text.PlainText
    EXPECT_EQ(r->property("text").toString(), "<b>bold</b>");
}

TEST_F(ComponentFixture, ColoursChangeWithTheDesktop)
{
    QQuickItem* r = make(R"(StyledText { size: Design.sizeMeta; text: "x" })");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->property("color").value<QColor>().name(), "#4d5b71");
    settings.dark = true;
    settings.announceChange();
    EXPECT_EQ(r->property("color").value<QColor>().name(), "#aab5c6");
    theme.applyFontSet(QStringLiteral("C"));
    EXPECT_EQ(r->property("font").value<QFont>().family(), "Albert Sans");
    theme.applyFontSet(QStringLiteral("B"));
}

TEST_F(ComponentFixture, ToastMarkIsCentredWithoutADetailAndTopAlignedWithOne)
{
    struct Case {
        bool missed;
        bool detail;
        bool centred;  // else aligned at the top
        double offset; // how far below that line the mark sits
    };
    const Case cases[] = {
        {false, false, true, 0},
        {true, false, true, 1},
        {false, true, false, 6},
        {true, true, false, 1},
    };
    for (const auto& c : cases) {
        QQuickItem* r = make(QByteArray("ToastView { title: \"Could not open that tab\"; missed: ")
                             + (c.missed ? "true" : "false") + "; detail: \""
                             + (c.detail ? "Look for the page in your browser." : "") + "\" }");
        ASSERT_TRUE(r);
        QQuickItem* mark = find("mark");
        QQuickItem* title = find("title");
        ASSERT_TRUE(mark && title);
        const QRectF m = mark->mapRectToItem(r, QRectF(0, 0, mark->width(), mark->height()));
        const QRectF t = title->mapRectToItem(r, QRectF(0, 0, title->width(), title->height()));
        const double at = c.centred ? m.center().y() : m.top();
        const double line = c.centred ? t.center().y() : t.top();
        EXPECT_NEAR(at, line + c.offset, 0.01) << c.missed << c.detail;
    }
}

TEST_F(ComponentFixture, KeyCapsDrawArrowsAndSpellTheOtherKeysInTheDesignFont)
{
    QQuickItem* r = make(R"(KeyCaps { keys: ["Ctrl", "Alt", "\u21B5", "\u2190"] })");
    ASSERT_TRUE(r);
    QList<QQuickItem*> labels;
    QList<QQuickItem*> glyphs;
    QList<QQuickItem*> walk{r};
    while (!walk.isEmpty()) {
        QQuickItem* item = walk.takeFirst();
        walk.append(item->childItems());
        if (item->objectName() == u"keyLabel")
            labels << item;
        else if (item->objectName() == u"keyGlyph")
            glyphs << item;
    }
    ASSERT_EQ(labels.size(), 4);
    ASSERT_EQ(glyphs.size(), 4);
    QStringList texts;
    QStringList arrows;
    for (int i = 0; i < 4; ++i) {
        if (labels[i]->isVisible()) {
            texts << labels[i]->property("text").toString();
            EXPECT_EQ(labels[i]->property("font").value<QFont>().family(), theme.figureFamily());
            EXPECT_FALSE(glyphs[i]->isVisible());
        }
        if (glyphs[i]->isVisible())
            arrows << glyphs[i]->property("text").toString();
    }
    texts.sort();
    arrows.sort();
    EXPECT_EQ(texts, (QStringList{"Alt", "Ctrl"}));
    EXPECT_EQ(arrows, (QStringList{QStringLiteral("\u2190"), QStringLiteral("\u21B5")}));
    // Every arrow cap is at least 22 points square.
    for (QQuickItem* g : glyphs)
        if (g->isVisible()) {
            EXPECT_GE(g->parentItem()->width(), 22);
            EXPECT_GE(g->parentItem()->height(), 22);
        }
}

TEST_F(ComponentFixture, SwitchOnlyAsksItsModelAndKeepsFollowingIt)
{
    QQuickItem* r = make(R"(
        Item {
            width: 100; height: 40
            QtObject { id: model; objectName: "model"; property bool on: false; property bool refuses: true
                property int asked: 0
                function flip() { asked += 1; if (!refuses) on = !on } }
            TolmSwitch { objectName: "switch"; checked: model.on; onToggled: model.flip() }
            property alias model: model
        })");
    ASSERT_TRUE(r);
    QQuickItem* sw = find("switch");
    QObject* model = qvariant_cast<QObject*>(r->property("model"));
    ASSERT_TRUE(sw && model);
    const QPoint centre = sw->mapToScene(QPointF(sw->width() / 2, sw->height() / 2)).toPoint();
    // A model that refuses the change: asked once, and the switch stays off.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(model->property("asked").toInt(), 1);
    EXPECT_FALSE(sw->property("checked").toBool());
    // The binding survived the click: the switch follows the model's own changes.
    model->setProperty("on", true);
    EXPECT_TRUE(sw->property("checked").toBool());
    model->setProperty("on", false);
    EXPECT_FALSE(sw->property("checked").toBool());
    // A model that accepts: one click, one flip; the keyboard asks the same way.
    model->setProperty("refuses", false);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(sw->property("checked").toBool());
    sw->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(sw->property("checked").toBool());
    EXPECT_EQ(model->property("asked").toInt(), 3);
}

// Every control of the design system is one for the keyboard: Tab reaches it, and
// Return, Enter and Space press it, before any shortcut of the window takes the key;
// without the focus on a control the window's shortcut still has it.
TEST_F(ComponentFixture, TabReachesEachControlAndReturnEnterAndSpacePressIt)
{
    QQuickItem* r = make(R"(
        Column {
            id: column
            property int shortcuts: 0
            Shortcut { sequences: ["Return", "Enter"]; onActivated: column.shortcuts += 1 }
            Rectangle { objectName: "field"; width: 100; height: 20; activeFocusOnTab: true }
            TolmButton { objectName: "button"; property int presses: 0; text: "Go"; onClicked: presses += 1 }
            PressStyle {
                objectName: "press"; property int presses: 0; onClicked: presses += 1
                Rectangle { width: 60; height: 20 }
            }
            TolmSwitch { objectName: "switch"; property int presses: 0; onToggled: presses += 1 }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    find("field")->forceActiveFocus();
    struct Case {
        const char* name;
        QList<Qt::Key> presses;
    };
    const Case cases[] = {
        {"button", {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
        {"press", {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
        {"switch", {Qt::Key_Space}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem* control = find(c.name);
        ASSERT_EQ(window.activeFocusItem(), control);
        int expected = 0;
        for (Qt::Key key : c.presses) {
            QTest::keyClick(&window, key);
            EXPECT_EQ(control->property("presses").toInt(), ++expected) << key;
        }
        // A key with a modifier is not a press.
        QTest::keyClick(&window, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(control->property("presses").toInt(), expected);
    }
    EXPECT_EQ(r->property("shortcuts").toInt(), 0) << "the focused control took Return first";
    // Shift+Tab walks back the same way.
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(window.activeFocusItem(), find("press"));
    // Without a control in focus Return is the window's again.
    find("field")->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(r->property("shortcuts").toInt(), 1);
    EXPECT_EQ(find("button")->property("presses").toInt(), 3);
}

// A control that hides while it has the focus hands the focus to the control before it
// in the Tab order, also when its container is what hides; the keys go on to act on a
// control the user can see.
TEST_F(ComponentFixture, AControlThatHidesHandsItsFocusOn)
{
    QQuickItem* r = make(R"(
        Row {
            TolmButton { objectName: "first"; property int presses: 0; text: "First"; onClicked: presses += 1 }
            Item {
                objectName: "box"; width: 80; height: 30
                PressStyle { objectName: "inner"; Rectangle { width: 60; height: 20 } }
            }
            TolmButton { objectName: "last"; property int presses: 0; text: "Last"; onClicked: presses += 1 }
            TolmSwitch { objectName: "switch" }
        })");
    ASSERT_TRUE(r);
    struct Case {
        const char* focused;
        const char* hidden;
        const char* takesFocus;
    };
    const Case cases[] = {
        {"last", "last", "inner"},
        {"inner", "box", "first"},
        {"first", "first", "inner"}, // at the top: the one after, never round to the last
        {"switch", "switch", "last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        for (const char* name : {"first", "box", "last", "switch"})
            find(name)->setVisible(true);
        find(c.focused)->forceActiveFocus();
        ASSERT_EQ(window.activeFocusItem(), find(c.focused));
        find(c.hidden)->setVisible(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == find(c.takesFocus); }, 5000))
            << window.activeFocusItem()->objectName().toStdString();
    }
    // The keys act on the control that took the focus, never on the hidden one.
    for (const char* name : {"first", "box", "last", "switch"})
        find(name)->setVisible(true);
    find("last")->forceActiveFocus();
    find("box")->setVisible(false);
    find("last")->setVisible(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == find("first"); }, 5000));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(find("first")->property("presses").toInt(), 1);
    EXPECT_EQ(find("last")->property("presses").toInt(), 0);
}

// A disabled button says so to assistive tools, and its press action does nothing.
TEST_F(ComponentFixture, ADisabledButtonReadsDisabledAndItsActionDoesNothing)
{
    QQuickItem* r = make(R"(
        Column {
            TolmButton { objectName: "save"; property int presses: 0; enabled: false; text: "Save"; onClicked: presses += 1 }
        })");
    ASSERT_TRUE(r);
    QQuickItem* save = find("save");
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(save);
    ASSERT_TRUE(a11y);
    EXPECT_TRUE(a11y->state().disabled);
    ASSERT_TRUE(a11y->actionInterface());
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(save->property("presses").toInt(), 0);
    save->setEnabled(true);
    EXPECT_FALSE(a11y->state().disabled);
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return save->property("presses").toInt() == 1; }, 5000));
}

// Where a scrolling area stands to show an item: unchanged while it is in view, just
// enough to show it with the margin otherwise, its top when it is taller than the area,
// and never past the content's ends.
TEST(FocusFollower, ScrollsJustEnoughToShowTheItem)
{
    struct Case {
        const char* what;
        qreal contentY, itemTop, itemHeight, expected;
    };
    // An area 100 high over content 500 high, with 8 to spare.
    const Case cases[] = {
        {"in view", 50, 80, 20, 50},
        {"below", 0, 150, 20, 78},
        {"above", 200, 120, 20, 112},
        {"at the start", 100, 4, 20, 0},
        {"at the end", 0, 480, 20, 400},
        {"taller than the area", 0, 200, 150, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(FocusFollower::followedY(c.contentY, 100, 500, c.itemTop, c.itemHeight, 8), c.expected);
    }
}

// In a real scrolling area, Tab and Shift+Tab through its buttons keep the focused one
// in view all the way down and back up.
TEST_F(ComponentFixture, AScrollingAreaFollowsTheFocus)
{
    QQuickItem* r = make(R"(
        Flickable {
            id: area
            objectName: "area"
            width: 200; height: 100
            contentHeight: column.height
            clip: true
            FocusFollower { flickable: area }
            Column {
                id: column
                spacing: 10
                Repeater { model: 12; TolmButton { objectName: "b" + index; text: "Button " + index } }
            }
        })");
    ASSERT_TRUE(r);
    const auto inView = [r](QQuickItem* item) {
        const qreal y = r->property("contentY").toReal();
        const QRectF at = item->mapRectToItem(r, QRectF(0, 0, item->width(), item->height()));
        return at.top() >= -0.5 && at.bottom() <= r->height() + 0.5 && y >= 0;
    };
    // The buttons a repeater made hang in the visual tree only.
    const auto button = [r](int i) { return test::findItem(r, QStringLiteral("b%1").arg(i)); };
    ASSERT_TRUE(button(0));
    button(0)->forceActiveFocus();
    for (int i = 1; i < 12; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem* focused = window.activeFocusItem();
        ASSERT_EQ(focused, button(i));
        EXPECT_TRUE(inView(focused)) << i;
    }
    EXPECT_GT(r->property("contentY").toReal(), 200);
    for (int i = 10; i >= 0; --i) {
        QTest::keyClick(&window, Qt::Key_Backtab);
        QQuickItem* focused = window.activeFocusItem();
        ASSERT_EQ(focused, button(i));
        EXPECT_TRUE(inView(focused)) << i;
    }
    EXPECT_DOUBLE_EQ(r->property("contentY").toReal(), 0);
}

// Content that moves the focused control (a list unfolding above it, rows taken out)
// takes the area with it while the control was in view; a control the user scrolled
// away from by hand stays out of view.
TEST_F(ComponentFixture, AScrollingAreaFollowsTheFocusWhenTheContentMovesIt)
{
    QQuickItem* r = make(R"(
        Flickable {
            id: area
            width: 200; height: 100
            contentHeight: column.height
            clip: true
            property int rows: 1
            FocusFollower { flickable: area }
            Column {
                id: column
                spacing: 10
                Repeater { model: area.rows; Rectangle { width: 100; height: 30 } }
                TolmButton { objectName: "more"; text: "See all" }
                TolmButton { text: "Done" }
            }
            FocusScope { objectName: "scope"; parent: area.contentItem; y: 0; width: 100; height: 30 }
        })");
    ASSERT_TRUE(r);
    QQuickItem* more = test::findItem(r, QStringLiteral("more"));
    ASSERT_TRUE(more);
    more->forceActiveFocus();
    const auto place = [&] { return more->mapRectToItem(r, QRectF(0, 0, more->width(), more->height())); };
    const auto inView = [&] { return place().top() >= -0.5 && place().bottom() <= r->height() + 0.5; };
    ASSERT_TRUE(inView());

    // The button stands under its rows once the column has laid them out.
    const auto laidOut = [&](int rows) { return qFuzzyCompare(more->y() + 1, rows * 40.0 + 1); };

    // Unfolded above: the button goes far below, and the area goes with it.
    r->setProperty("rows", 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return laidOut(15) && inView(); }, 5000)) << place().top();
    EXPECT_GT(r->property("contentY").toReal(), 400);
    // Folded again: the button comes back up, and the area back within the content.
    r->setProperty("rows", 2);
    const auto withinContent = [&] {
        return r->property("contentY").toReal() <= r->property("contentHeight").toReal() - r->height() + 0.5;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return laidOut(2) && inView() && withinContent(); }, 5000));

    // Scrolled away by hand (the button below the area), then the content moves: the
    // area stays where the user put it.
    r->setProperty("rows", 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laidOut(15) && inView(); }, 5000));
    r->setProperty("contentY", 0);
    r->setProperty("rows", 14);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laidOut(14); }, 5000));
    // The follow-up is queued for after the layout: let it run.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(r->property("contentY").toReal(), 0);
    EXPECT_FALSE(inView());
    // Tab from it still brings the area to the control that has the keyboard.
    QTest::keyClick(&window, Qt::Key_Backtab);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(window.activeFocusItem(), more);
    EXPECT_TRUE(inView());

    // A focus scope left holding the keyboard of a control that went is no place to
    // scroll to.
    const qreal before = r->property("contentY").toReal();
    QQuickItem* scope = test::findItem(r, QStringLiteral("scope"));
    ASSERT_TRUE(scope);
    scope->forceActiveFocus();
    ASSERT_EQ(window.activeFocusItem(), scope);
    EXPECT_DOUBLE_EQ(r->property("contentY").toReal(), before);
}

// However the control with the keyboard goes (removed, hidden, disabled, its list made
// anew or its row taken out), the window's keeper hands the keyboard to a shown control
// an assistive tool can name: the row made again for the same thing when a list is
// reset, else the nearest neighbour; never the window's root.
TEST_F(ComponentFixture, TheKeyboardGoesToAShownNeighbourHoweverItsControlGoes)
{
    KeyboardKeeper::watch(&window);
    QQuickItem* r = make(R"(
        Column {
            id: column
            property var words: ["alpha", "beta", "gamma"]
            function removeRow() { rows.remove(1); }
            TolmButton { objectName: "first"; text: "First" }
            TextInput { objectName: "field"; width: 100; height: 20; activeFocusOnTab: true; text: "x"; Accessible.name: "Field" }
            Loader {
                objectName: "loader"
                sourceComponent: TolmButton { objectName: "loaded"; text: "Loaded" }
            }
            Repeater { model: column.words; TolmButton { objectName: "word-" + modelData; text: modelData } }
            ListModel { id: rows; ListElement { word: "one" } ListElement { word: "two" } ListElement { word: "three" } }
            Repeater { model: rows; TolmButton { objectName: "row-" + word; text: word } }
            Rectangle {
                objectName: "plain"; width: 20; height: 20; activeFocusOnTab: true
                Accessible.role: Accessible.Button; Accessible.name: "Plain"
            }
            TolmButton { objectName: "last"; text: "Last" }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto item = [r](const char* name) { return test::findItem(r, QString::fromLatin1(name)); };
    struct Case {
        const char* how;
        const char* focused;
        std::function<void()> go;
        const char* takesFocus;
    };
    const Case cases[] = {
        {"hidden", "field", [&] { item("field")->setVisible(false); }, "first"},
        {"disabled", "plain", [&] { item("plain")->setEnabled(false); }, "row-three"},
        {"removed", "loaded", [&] { item("loader")->setProperty("active", false); }, "field"},
        {"its list reset", "word-beta", [&] {
             r->setProperty("words", QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
         }, "word-beta"},
        {"its row taken out", "row-two", [&] { QMetaObject::invokeMethod(r, "removeRow"); }, "row-one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        item("field")->setVisible(true);
        item("plain")->setEnabled(true);
        QQuickItem* control = item(c.focused);
        ASSERT_TRUE(control);
        control->forceActiveFocus();
        ASSERT_EQ(window.activeFocusItem(), control);
        const QPointer<QQuickItem> was = control;
        c.go();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* now = window.activeFocusItem();
                return now && now != was && now->objectName() == QLatin1String(c.takesFocus);
            },
            5000))
            << (window.activeFocusItem() ? window.activeFocusItem()->objectName().toStdString() : "nothing");
        QQuickItem* now = window.activeFocusItem();
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->isVisible());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(now);
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    }
}

namespace {

// The name of the control with the keyboard, or what holds it instead.
std::string keyboardOn(QQuickWindow& window)
{
    QQuickItem* now = window.activeFocusItem();
    if (!now)
        return "nothing";
    return now->objectName().isEmpty() ? now->metaObject()->className() : now->objectName().toStdString();
}

} // namespace

// The keeper's neighbours never go round the window's ends: the first control that
// goes hands the keyboard to the one after it, which takes its place, never to the
// window's last control.
TEST_F(ComponentFixture, TheKeyboardOfTheFirstControlGoesToTheNextNotRoundToTheLast)
{
    KeyboardKeeper::watch(&window);
    QQuickItem* r = make(R"(
        Column {
            Loader { objectName: "top"; sourceComponent: TolmButton { objectName: "first"; text: "First" } }
            TolmButton { objectName: "second"; text: "Second" }
            TolmButton { objectName: "last"; text: "Last" }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QQuickItem* first = test::findItem(r, QStringLiteral("first"));
    ASSERT_TRUE(first);
    first->forceActiveFocus();
    test::findItem(r, QStringLiteral("top"))->setProperty("active", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardOn(window) == "second"; }, 5000)) << keyboardOn(window);
    const KeyboardKeeper::Around near = KeyboardKeeper::around(test::findItem(r, QStringLiteral("second")));
    EXPECT_TRUE(near.before.isEmpty());
    ASSERT_EQ(near.after.size(), 1);
    EXPECT_EQ(near.after.first()->objectName(), QStringLiteral("last"));
}

// A block that says the keyboard goes past it (a notice at the top of a card) hands the
// keyboard of a control inside it, when the whole block goes, to the control that takes
// its place: the first one after it, not the one above. A control that goes alone from
// a block that stays is mended as any other.
TEST_F(ComponentFixture, ABlockThatGoesPassesTheKeyboardToTheControlThatTakesItsPlace)
{
    KeyboardKeeper::watch(&window);
    QQuickItem* r = make(R"(
        Column {
            TolmButton { objectName: "above"; text: "Above" }
            Loader {
                objectName: "slot"
                sourceComponent: Column {
                    objectName: "block"
                    readonly property bool keyboardGoesPast: true
                    TolmButton { objectName: "yes"; text: "Yes" }
                    TolmButton { objectName: "no"; text: "No" }
                }
            }
            TolmButton { objectName: "below"; text: "Below" }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QQuickItem* slot = test::findItem(r, QStringLiteral("slot"));
    const auto item = [r](const char* name) { return test::findItem(r, QString::fromLatin1(name)); };
    struct Case {
        const char* how;
        const char* focused;
        std::function<void()> go;
        const char* takesFocus;
    };
    const Case cases[] = {
        {"the block hidden", "no", [&] { item("block")->setVisible(false); }, "below"},
        {"the block taken away", "yes", [&] { slot->setProperty("active", false); }, "below"},
        {"one control hidden, the block stays", "no", [&] { item("no")->setVisible(false); }, "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        slot->setProperty("active", true);
        item("block")->setVisible(true);
        item("no")->setVisible(true);
        QQuickItem* control = item(c.focused);
        ASSERT_TRUE(control);
        control->forceActiveFocus();
        ASSERT_EQ(window.activeFocusItem(), control);
        const QPointer<QQuickItem> was = control;
        c.go();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() != was.data() && keyboardOn(window) == c.takesFocus; },
            5000))
            << keyboardOn(window);
    }
}

// A view that moves what the user acted on says where the keyboard goes: the control it
// names takes it as soon as that shows, without a stop on a neighbour meanwhile. Only a
// keyboard that was in the place the user acted moves; a control that never comes
// leaves the keyboard to the keeper's own rules.
TEST_F(ComponentFixture, AViewSendsTheKeyboardWhereTheThingItMovedWent)
{
    KeyboardKeeper::watch(&window);
    QQuickItem* r = make(R"(
        Column {
            id: column
            property bool moved: false
            function move() { column.moved = true; }
            function moveLater() { later.start(); }
            Column {
                objectName: "from"
                readonly property string keyboardKey: "here:x"
                visible: !column.moved
                TolmButton { objectName: "go"; text: "Go" }
            }
            TolmButton { objectName: "next"; text: "Next" }
            Timer { id: later; interval: 150; onTriggered: column.move() }
            Loader {
                active: column.moved
                sourceComponent: Item {
                    readonly property string keyboardKey: "there:x"
                    width: 100; height: 30
                    TolmButton { objectName: "there"; text: "There" }
                }
            }
            TolmButton { objectName: "last"; text: "Last" }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto item = [r](const char* name) { return test::findItem(r, QString::fromLatin1(name)); };
    QStringList stops;
    QObject::connect(&window, &QQuickWindow::activeFocusItemChanged, r, [&] {
        if (QQuickItem* now = window.activeFocusItem(); now && !now->objectName().isEmpty())
            stops << now->objectName();
    });

    // The keyboard on the control pressed: it follows the thing, once it shows.
    item("go")->forceActiveFocus();
    stops.clear();
    Theme::handKeyboard(r, QStringLiteral("here:x"), {QStringLiteral("there:x")});
    QMetaObject::invokeMethod(r, "moveLater");
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardOn(window) == "there"; }, 5000)) << keyboardOn(window);
    EXPECT_EQ(stops, QStringList{QStringLiteral("there")});

    // Pressed with the pointer while the keyboard was elsewhere: it stays there.
    r->setProperty("moved", false);
    item("next")->forceActiveFocus();
    Theme::handKeyboard(r, QStringLiteral("here:x"), {QStringLiteral("there:x")});
    QMetaObject::invokeMethod(r, "move");
    QTest::qWait(300);
    EXPECT_EQ(keyboardOn(window), "next");

    // The thing never shows again: the keeper hands the keyboard to a neighbour.
    r->setProperty("moved", false);
    item("go")->forceActiveFocus();
    Theme::handKeyboard(r, QStringLiteral("here:x"), {QStringLiteral("nowhere")});
    item("from")->setVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardOn(window) == "next"; }, 6000)) << keyboardOn(window);
}

// A list adds the item of a new row last among its children, wherever the row shows,
// and a row it moves keeps its place among them: kept in screen order, Tab and a screen
// reader meet the rows top to bottom, then what follows the list.
TEST_F(ComponentFixture, AListsRowsAreTabbedInTheOrderTheyShow)
{
    QQuickItem* r = make(R"(
        Column {
            function insert(at, word) { rows.insert(at, { word: word }); }
            function move(from, to) { rows.move(from, to, 1); }
            ListView {
                objectName: "list"
                width: 200; height: 200
                interactive: false
                model: ListModel { id: rows; ListElement { word: "a" } ListElement { word: "d" } }
                delegate: TolmButton {
                    required property string word
                    objectName: "row-" + word
                    text: word
                    onYChanged: if (parent) Design.keepScreenOrder(parent)
                }
            }
            TolmButton { objectName: "after"; text: "After" }
        })");
    ASSERT_TRUE(r);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto walk = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        test::findItem(r, QStringLiteral("row-a"))->forceActiveFocus();
        QStringList order{QString::fromStdString(keyboardOn(window))};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&window, Qt::Key_Tab);
            order << QString::fromStdString(keyboardOn(window));
        }
        return order.join(u' ').toStdString();
    };
    // Rows that come between others.
    QMetaObject::invokeMethod(r, "insert", Q_ARG(QVariant, 1), Q_ARG(QVariant, QStringLiteral("c")));
    QMetaObject::invokeMethod(r, "insert", Q_ARG(QVariant, 1), Q_ARG(QVariant, QStringLiteral("b")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::findItem(r, QStringLiteral("row-b")); }, 5000));
    EXPECT_EQ(walk(), "row-a row-b row-c row-d after");
    // A row moved up from the bottom.
    QMetaObject::invokeMethod(r, "move", Q_ARG(QVariant, 3), Q_ARG(QVariant, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return walk() == "row-a row-d row-b row-c after"; }, 5000)) << walk();
}

// The control with the keyboard stays in view when the area gets smaller (the window
// made smaller); one the user had scrolled away from stays where it was.
TEST_F(ComponentFixture, AScrollingAreaKeepsTheFocusInViewWhenItGetsSmaller)
{
    QQuickItem* r = make(R"(
        Flickable {
            id: area
            width: 200; height: 300
            contentHeight: column.height
            clip: true
            FocusFollower { flickable: area }
            Column {
                id: column
                spacing: 10
                Repeater { model: 12; TolmButton { objectName: "b" + index; text: "Button " + index } }
            }
        })");
    ASSERT_TRUE(r);
    QQuickItem* b = test::findItem(r, QStringLiteral("b6"));
    ASSERT_TRUE(b);
    b->forceActiveFocus();
    const auto inView = [&] {
        const QRectF at = b->mapRectToItem(r, QRectF(0, 0, b->width(), b->height()));
        return at.top() >= -0.5 && at.bottom() <= r->height() + 0.5;
    };
    ASSERT_TRUE(inView());
    r->setHeight(120);
    EXPECT_TRUE(inView()) << r->property("contentY").toReal();
    // Scrolled away by hand, then smaller again: it stays out of view.
    r->setProperty("contentY", 0);
    ASSERT_FALSE(inView());
    r->setHeight(100);
    EXPECT_DOUBLE_EQ(r->property("contentY").toReal(), 0);
}

// A control inside a block that shows whole (a page's heading over its buttons) brings
// the block into view with it, where the block fits; where it does not, the control.
TEST_F(ComponentFixture, AControlInABlockThatShowsWholeBringsItsHeadingIntoView)
{
    QQuickItem* r = make(R"(
        Flickable {
            id: area
            width: 200; height: 150
            contentHeight: column.height
            clip: true
            FocusFollower { flickable: area }
            Column {
                id: column
                TolmButton { objectName: "top"; text: "Top" }
                Item { width: 10; height: 400 }
                Column {
                    objectName: "block"
                    readonly property bool keyboardShowsWhole: true
                    Text { objectName: "heading"; text: "Heading"; height: 40 }
                    Item { width: 10; height: 50 }
                    TolmButton { objectName: "quit"; text: "Quit" }
                }
            }
        })");
    ASSERT_TRUE(r);
    QQuickItem* heading = test::findItem(r, QStringLiteral("heading"));
    QQuickItem* quit = test::findItem(r, QStringLiteral("quit"));
    ASSERT_TRUE(heading && quit);
    const auto shows = [r](QQuickItem* item) {
        const QRectF at = item->mapRectToItem(r, QRectF(0, 0, item->width(), item->height()));
        return at.top() >= -0.5 && at.bottom() <= r->height() + 0.5;
    };
    quit->forceActiveFocus();
    EXPECT_TRUE(shows(quit));
    EXPECT_TRUE(shows(heading)) << r->property("contentY").toReal();
    // Too small for the block: the control shows.
    test::findItem(r, QStringLiteral("top"))->forceActiveFocus();
    r->setHeight(80);
    quit->forceActiveFocus();
    EXPECT_TRUE(shows(quit));
}

// A button that is a choice says whether it is chosen, as screen readers speak it: one
// on or off by itself is a check box, one of a set a radio button, each checked while
// selected (the change itself is told by Qt Quick, heard in orca_x11). A plain button
// stays a push button that checks nothing.
TEST_F(ComponentFixture, ChoiceButtonsReadAsCheckBoxesAndRadioButtons)
{
    QQuickItem* r = make(R"(
        Column {
            TolmButton { objectName: "day"; text: "Sunday"; choice: "toggle" }
            TolmButton { objectName: "light"; text: "Light"; choice: "one"; selected: true }
            TolmButton { objectName: "plain"; text: "Open"; selected: true }
        })");
    ASSERT_TRUE(r);
    struct Case {
        const char* name;
        QAccessible::Role role;
        bool checkable, checked;
    };
    const Case cases[] = {
        {"day", QAccessible::CheckBox, true, false},
        {"light", QAccessible::RadioButton, true, true},
        {"plain", QAccessible::Button, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(find(c.name));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), c.role);
        EXPECT_EQ(bool(face->state().checkable), c.checkable);
        EXPECT_EQ(bool(face->state().checked), c.checked);
    }
    find("day")->setProperty("selected", true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(find("day"))->state().checked);
}

// A control that folds something out reads as expanded or collapsed; other controls are
// neither.
TEST_F(ComponentFixture, DisclosuresSayExpandedAndCollapsed)
{
    QQuickItem* r = make(R"(
        Column {
            TolmButton { objectName: "more"; text: "See all apps"; expandable: true }
            PressStyle {
                objectName: "tabs"; width: 20; height: 20
                property bool open: false
                readonly property bool expandable: true
                readonly property bool expanded: open
                Accessible.role: Accessible.Button; Accessible.name: "3 tabs"
            }
            TolmButton { objectName: "plain"; text: "Open" }
        })");
    ASSERT_TRUE(r);
    for (const char* name : {"more", "tabs"}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(find(name));
        ASSERT_TRUE(face);
        EXPECT_TRUE(face->state().expandable);
        EXPECT_TRUE(face->state().collapsed);
        EXPECT_FALSE(face->state().expanded);
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(find("plain"))->state().expandable);

    // Each change is told as it happens: as Qt's state change, and to the screen reader
    // on the way Qt's bridge leaves out (heard in orca_x11).
    struct Told final : ReaderEvents {
        QList<std::pair<QObject*, bool>> changes;
        void expandedChanged(QObject* control, bool expanded) override { changes.append({control, expanded}); }
        void windowComing(QObject*) override {}
    } told;
    AssistiveEvents::setReader(&told);
    test::AccessibleEvents events;
    find("more")->setProperty("expanded", true);
    find("tabs")->setProperty("open", true);
    find("tabs")->setProperty("open", false);
    AssistiveEvents::setReader(nullptr);
    const QList<std::pair<QObject*, bool>> expected{{find("more"), true}, {find("tabs"), true}, {find("tabs"), false}};
    EXPECT_EQ(told.changes, expected);
    const auto changes = events.of(QAccessible::StateChanged);
    ASSERT_EQ(changes.size(), 3);
    for (const auto& change : changes)
        EXPECT_TRUE(change.states.expanded && change.states.collapsed);
    find("tabs")->setProperty("open", true);
    for (const char* name : {"more", "tabs"}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(find(name));
        EXPECT_TRUE(face->state().expanded);
        EXPECT_FALSE(face->state().collapsed);
    }
}

// What is typed into a field reaches assistive tools as text inserted and removed, at the
// place it changed, while the field has the keyboard.
TEST_F(ComponentFixture, FieldsTellWhatIsTyped)
{
    QQuickItem* r = make(R"(
        Column {
            TextInput { objectName: "field"; width: 200; height: 20; text: "note" }
            TextEdit { objectName: "box"; width: 200; height: 40; text: "" }
        })");
    ASSERT_TRUE(r);
    test::AccessibleEvents events;
    FieldEcho* echo = FieldEcho::watch(&window);
    ASSERT_EQ(FieldEcho::watch(&window), echo) << "one a window";
    struct Told {
        QObject* field;
        int position;
        QString removed, inserted;
    };
    std::vector<Told> told;
    QObject::connect(echo, &FieldEcho::told, [&](QObject* f, int p, const QString& r, const QString& i) {
        told.push_back({f, p, r, i});
    });
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QQuickItem* field = find("field");
    field->forceActiveFocus();
    field->setProperty("cursorPosition", 4);
    QTest::keyClick(&window, Qt::Key_S);
    QTest::keyClick(&window, Qt::Key_Exclam, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_Backspace);
    find("box")->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_B);
    // A text set from outside while the field has no keyboard is not typing.
    field->setProperty("text", QStringLiteral("other"));

    ASSERT_EQ(told.size(), 5u);
    const auto is = [](const Told& t, QObject* f, int p, const char* r, const char* i) {
        return t.field == f && t.position == p && t.removed == QLatin1String(r) && t.inserted == QLatin1String(i);
    };
    EXPECT_TRUE(is(told[0], field, 4, "", "s"));
    EXPECT_TRUE(is(told[1], field, 5, "", "!"));
    EXPECT_TRUE(is(told[2], field, 5, "!", ""));
    EXPECT_TRUE(is(told[3], find("box"), 0, "", "a"));
    EXPECT_TRUE(is(told[4], find("box"), 1, "", "b"));
    // The events themselves, as a screen reader gets them: each where the text went in or
    // came out, not where the caret is after the change.
    struct Sent {
        QAccessible::Event type;
        QObject* field;
        int position;
        const char* text;
    };
    const Sent sent[] = {
        {QAccessible::TextInserted, field, 4, "s"},
        {QAccessible::TextInserted, field, 5, "!"},
        {QAccessible::TextRemoved, field, 5, "!"},
        {QAccessible::TextInserted, find("box"), 0, "a"},
        {QAccessible::TextInserted, find("box"), 1, "b"},
    };
    QList<test::AccessibleEvents::Event> texts;
    for (const auto& e : events.events)
        if (e.type == QAccessible::TextInserted || e.type == QAccessible::TextRemoved)
            texts.append(e);
    ASSERT_EQ(texts.size(), qsizetype(std::size(sent)));
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[qsizetype(i)].type, sent[i].type);
        EXPECT_EQ(texts[qsizetype(i)].object, sent[i].field);
        EXPECT_EQ(texts[qsizetype(i)].position, sent[i].position);
        EXPECT_EQ(texts[qsizetype(i)].text, QLatin1String(sent[i].text));
    }
}

TEST(FieldEcho, ChangeIsWhereTheTextsPart)
{
    struct Case {
        const char* before;
        const char* after;
        int position;
        const char* removed;
        const char* inserted;
    };
    const Case cases[] = {
        {"", "a", 0, "", "a"},
        {"note", "notes", 4, "", "s"},
        {"notes", "note", 4, "s", ""},
        {"aaa", "aaaa", 3, "", "a"},
        {"call Anna", "call Ben", 5, "Anna", "Ben"},
        {"abc", "", 0, "abc", ""},
        {"same", "same", 4, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + std::string(" -> ") + c.after);
        const auto change = FieldEcho::change(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
        EXPECT_EQ(change.position, c.position);
        EXPECT_EQ(change.removed, QString::fromUtf8(c.removed));
        EXPECT_EQ(change.inserted, QString::fromUtf8(c.inserted));
    }
    // An emoji typed after another is one whole character, never half of one.
    const QString one = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString two = QString::fromUtf8("\xF0\x9F\x98\x81");
    const auto change = FieldEcho::change(one, two);
    EXPECT_EQ(change.position, 0);
    EXPECT_EQ(change.removed, one);
    EXPECT_EQ(change.inserted, two);
}

// A line beside its announcer is said once as the view comes, whatever order the view's
// bindings settle in, and again each time it turns to another line or comes back.
TEST_F(ComponentFixture, AnnouncesSaysEachLineOnce)
{
    settings.screenReader = true;
    QSignalSpy said(&theme.announcer(), &Announcer::said);
    // The announcer's binding is read before the line it follows is set.
    QQuickItem* r = make(R"(
        Item {
            Announces { text: line.text }
            Text { id: line; objectName: "line"; text: "You are signed out." }
        })");
    ASSERT_TRUE(r);
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("You are signed out."));
    QQuickItem* line = find("line");
    line->setProperty("text", QStringLiteral("Vesk can't reach its server."));
    line->setProperty("text", QStringLiteral("Vesk can't reach its server."));
    EXPECT_EQ(said.count(), 2);
    line->setProperty("text", QString());
    line->setProperty("text", QStringLiteral("Vesk can't reach its server."));
    EXPECT_EQ(said.count(), 3) << "a line that went and came back is said again";
    // Without a screen reader nothing is said.
    settings.screenReader = false;
    line->setProperty("text", QStringLiteral("Paused."));
    EXPECT_EQ(said.count(), 3);
}

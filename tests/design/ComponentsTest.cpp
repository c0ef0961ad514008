#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "design/Theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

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

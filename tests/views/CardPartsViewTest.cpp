// The cards' shared parts as QML lays them out: the title's two-line limit, the
// footer's fixed margins and the feeling picker's taps.
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "design/Theme.h"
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

namespace {

// Holds a real window and engine for one item at a time. Members are destroyed in reverse order,
// so root goes before the window it is shown in and the engine that made it; theme follows
// settings and apps because it is built from them.
struct CardPartsFixture : ::testing::Test {
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    CardPartsFixture()
    {
        // Both calls come before any make(), whose QML imports Vesk.Design and Vesk.Views.
        theme.install(engine);
        registerViewTypes();
        window.resize(520, 400);
        window.show();
        // A constructor cannot use ASSERT_TRUE, which returns a value, so a window that never
        // appears is recorded and the test still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Builds an item from inline QML and shows it in the window. The fixture keeps ownership: the
    // pointer returned is good only until the next make(), and is null when the QML fails to
    // compile or its root is not an Item.
    QQuickItem* make(const QByteArray& body)
    {
        QQmlComponent component(&engine);
        // The URL gives the inline text a base for relative paths and a name in error messages; no
        // file is written there.
        component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Vesk.Design\nimport Vesk.Views\n" + body,
            QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/CardParts.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        // Deletes the item of the previous call. setParentItem() below sets only the visual
        // parent, so root stays the owner.
        root.reset(item);
        item->setParentItem(window.contentItem());
        // Let the window lay out and draw the item once.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return item;
    }
};

} // namespace

TEST_F(CardPartsFixture, TitleShrinksThenCutsAndNeverTakesAThirdLine)
{
    struct Case {
        const char* what;
        QString text;
        int lines;
        bool shrunk;
        bool cut;
    };
    // Eight characters with the space, so after trimming the repeated titles are 39, 55 and 239
    // characters long.
    const QString word = QStringLiteral("threads ");
    const Case cases[] = {
        {"one line keeps its size", QStringLiteral("Before you go"), 1, false, false},
        {"two lines keep their size", word.repeated(5).trimmed(), 2, false, false},
        {"a bit more than two lines shrinks", word.repeated(7).trimmed(), 2, true, false},
        {"far too long is cut at two lines", word.repeated(30).trimmed(), 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* item = make("CardTitle { width: 420; icon: \"moon\"; time: \"sunset\"; text: \"" + c.text.toUtf8() + "\" }");
        ASSERT_TRUE(item);
        auto* title = item->findChild<QQuickItem*>(QStringLiteral("cardTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("lineCount").toInt(), c.lines);
        const double size = item->property("fittedSize").toDouble();
        if (c.shrunk) {
            // 22.1 is 85 % of 26, the smallest size allowed; a title that is cut has to stay
            // within the same range.
            EXPECT_TRUE(size < 26 && size >= 22.1) << size;
        } else {
            EXPECT_EQ(size, 26);
        }
        // The title is drawn at that size, between whole pixels too.
        EXPECT_NEAR(title->property("font").value<QFont>().pointSizeF(), theme.pointsForPixels(size), 0.001);
        // (Qt keeps a title's "truncated" from its first, full-size layout, so only
        // the titles that keep their size or are cut can tell.)
        if (c.cut || !c.shrunk) {
            EXPECT_EQ(title->property("truncated").toBool(), c.cut);
        }
        EXPECT_GE(item->height(), 44);
        // The same spacing is expected for shrunk titles too, so it must not scale with the size.
        // The tolerance of 0.02 covers one step of 1/64, about 0.016.
        EXPECT_NEAR(title->property("font").value<QFont>().letterSpacing(), -0.312, 0.02); // kept in 1/64 steps
    }
}

TEST_F(CardPartsFixture, TitleShrinksAsFarAsEightyFivePercentBeforeItIsCut)
{
    // A title growing a letter at a time: its size only steps down, through the sizes
    // tried, to 85 % of 26 and never below.
    const QList<double> tried{26, 25, 24, 23, 22.1};
    // The sizes in the order they appear, with a new entry only when the size changes.
    QList<double> sizes;
    const QString words = QStringLiteral("Before you go and so on to the end ").repeated(4);
    // The text is 4 × 35 = 140 characters, so the lengths run from 40 to 138.
    for (qsizetype length = 40; length < words.size(); length += 2) {
        QQuickItem* item = make("CardTitle { width: 420; icon: \"moon\"; time: \"sunset\"; text: \""
            + words.left(length).trimmed().toUtf8() + "\" }");
        ASSERT_TRUE(item);
        const double size = item->property("fittedSize").toDouble();
        // An exact comparison of doubles: the item has to report one of the listed sizes, not a
        // value near it.
        EXPECT_TRUE(tried.contains(size)) << size;
        if (!sizes.isEmpty()) {
            EXPECT_LE(size, sizes.last()) << length;
        }
        if (sizes.isEmpty() || size != sizes.last())
            sizes.append(size);
    }
    // Three different sizes show that the title passes through a step between the first and the
    // smallest. It also guarantees that last() has something to return.
    ASSERT_GE(sizes.size(), 3);
    EXPECT_EQ(sizes.last(), 22.1);
}

TEST_F(CardPartsFixture, FooterWithoutContentKeepsItsHairlineAndMargins)
{
    QQuickItem* empty = make("CardFooter { width: 520; inset: 10 }");
    ASSERT_TRUE(empty);
    // With no row content the height is 1 + 8 + 0 + 8.
    EXPECT_EQ(empty->implicitHeight(), 17);

    QQuickItem* full = make("CardFooter { width: 520; inset: 10; Rectangle { implicitWidth: 40; implicitHeight: 30 }"
                            " Item { Layout.fillWidth: true } Rectangle { objectName: \"last\"; implicitWidth: 50; implicitHeight: 20 } }");
    ASSERT_TRUE(full);
    // The tallest child sets the row's height, 30 rather than 20, giving 47 in all.
    EXPECT_EQ(full->implicitHeight(), 1 + 8 + 30 + 8);
    auto* last = full->findChild<QQuickItem*>(QStringLiteral("last"));
    ASSERT_TRUE(last);
    // Pushed to the trailing inset by the flexible space, centred in the row.
    EXPECT_EQ(last->mapToItem(full, QPointF(last->width(), 0)).x(), 520 - 10);
    // The row begins at 1 + 8 = 9, and centring a height of 20 in 30 adds (30 - 20) / 2 = 5.
    EXPECT_EQ(last->mapToItem(full, QPointF(0, 0)).y(), 9 + 5);
}

TEST_F(CardPartsFixture, FeelingPickerReportsTheTappedKey)
{
    // The second option's key and shown word differ, so the test can tell which of them the signal
    // carries.
    QQuickItem* picker = make("FeelingPicker { property string last; onTapped: (key) => last = key;"
                              " options: [{key: \"heavy\", shown: \"heavy\", selected: false, accessibleName: \"a\"},"
                              " {key: \"okay\", shown: \"fine\", selected: true, accessibleName: \"b\"}] }");
    ASSERT_TRUE(picker);
    QQuickItem* fine = nullptr;
    // childItems() lists direct visual children only, so the option must sit right under the
    // picker, named by its key.
    for (QQuickItem* child : picker->childItems())
        if (child->objectName() == u"feeling-okay")
            fine = child;
    ASSERT_TRUE(fine);
    // mouseClick() takes window coordinates, so the centre of the option is mapped out of its own.
    const QPoint at = fine->mapToScene(QPointF(fine->width() / 2, fine->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    // The tap is reported although this option is already selected.
    EXPECT_EQ(picker->property("last").toString(), QStringLiteral("okay"));
}

/*
 * Checks the share card in two ways: what it paints and what it leaves on disk. Painting is read
 * either from TextRecorder, a paint device that keeps the text items with their places, or from
 * the pixels of a rendered image. Sharing runs against a temporary home folder and a fake opener,
 * so each outcome can be compared with the files present and the paths revealed. The layout
 * numbers in the tests are card units, and a rendered picture has two pixels to each unit.
 */
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeOpener.h"
#include "design/FontSet.h"
#include "design/Theme.h"
#include "support/TestRuntime.h"
#include "views/threads/ShareCardView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <climits>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The counts go in the order the card shows them, left to right, so the last one stands over "days
// closed". The name is read as UTF-8, which the Hebrew month name below needs.
History::Month month(qint64 places, qint64 pickUps, qint64 closed, qint64 evenings, const char* name)
{
    return {places, pickUps, closed, evenings, QString::fromUtf8(name)};
}

struct ShareFixture : ::testing::Test {
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    FakeOpener opener;
    // Only the path is made here. The folder stays absent until a test or the share itself creates
    // it.
    QString desktop = rt.path(QStringLiteral("home/Desktop"));

    ShareFixture() { Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}); }
    // The chosen font set outlives a fixture, so a test that switched to "C" would change the
    // cards of the tests after it unless "B" were put back.
    ~ShareFixture() override { Design::applyFontSet(QStringLiteral("B")); }

    // Flushes the runtime before reading, so that log lines still waiting are in the file when a
    // test looks for them.
    QByteArray debugLog()
    {
        rt.flush();
        return readFile(rt.path(QStringLiteral("data/debug.log")));
    }
};

// A device of the card's size at 72 dots per inch that keeps each text drawn on it,
// where it was drawn and in what size, and draws nothing.
class TextRecorder final : public QPaintDevice {
public:
    // One drawn text item. The place is in device coordinates, after the painter's transform,
    // while the size is the font's own and takes no scaling from that transform.
    struct Text {
        QPointF at;
        QString text;
        double points = 0;
    };
    QList<Text> texts;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // QPainter and the font code ask the device for these numbers. At 72 dots per inch one point
    // is one device unit, so font sizes can be compared directly with the card's units.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return ShareCardView::size.width();
        case PdmHeight:
            return ShareCardView::size.height();
        case PdmWidthMM:
            // Width in millimetres is width / 72 * 25.4, kept in whole numbers: 900 * 254 / 720
            // gives 317.
            return ShareCardView::size.width() * 254 / 720;
        case PdmHeightMM:
            return ShareCardView::size.height() * 254 / 720;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt passes the scaled ratio as a fixed-point integer, so returning the scale factor
            // itself means a ratio of exactly 1.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Claims all features so that QPainter passes its calls on as they are instead of emulating
    // some of them, which could turn text or transforms into other drawing calls.
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& owner)
            : QPaintEngine(AllFeatures)
            , m_owner(owner)
        {
        }
        // QPainter counts as active only if this returns true; with false, nothing would be
        // recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        // The base engine breaks lines, rectangles and ellipses down into paths or polygons, so
        // with these overrides empty the shapes vanish and only text leaves a trace.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The engine receives the position before the transform, so it is mapped here;
            // otherwise text drawn under a translated painter would land in the wrong cell.
            m_owner.texts.append({painter()->transform().map(at), item.text(), item.font().pointSizeF()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& m_owner;
    };
    // Mutable because paintEngine() is const yet has to hand out a pointer the painter can change.
    // The engine keeps a reference to this device and lives exactly as long as it does.
    mutable Engine m_engine{*this};
};

} // namespace

// The four figures stand left to right in their fixed order, each over its own label,
// written in plain digits; the labels stay whatever the value.
TEST_F(ShareFixture, FiguresStandOverTheirLabelsInTheirOrder)
{
    const struct {
        History::Month month;
        QStringList figures;
    } cases[] = {
        {month(1234, 56, 1, 31, "March"), {"1234", "56", "1", "31"}},
        {month(0, 0, 0, 0, "April"), {"0", "0", "0", "0"}},
    };
    const QStringList labels = {"tabs remembered", "picked up where you left off", "threads closed", "days closed"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figures.join(' ').toStdString());
        TextRecorder device;
        QPainter p(&device);
        ShareCardView(c.month).paint(p);
        p.end();
        // The figures are the card's largest digits; each cell is 190 wide, 24 apart, from 40.
        QStringList figures(4);
        QStringList words(4);
        double figureY = 0;
        double labelY = 0;
        for (const TextRecorder::Text& t : device.texts) {
            // Cells start 214 apart, so x = 254 gives (254 - 40) / 214 = 1. Text in a gap counts
            // to the cell on its left, and since the conversion truncates toward zero, text
            // slightly left of 40 still falls in cell 0.
            const int cell = int((t.at.x() - 40) / (190 + 24));
            // Each digit is expected as an item of its own: "1234" is put together from four
            // items, in the order they were drawn. A figure drawn as one longer item would not be
            // counted.
            if (t.points >= 40 && t.text.size() == 1 && t.text.at(0).isDigit() && cell >= 0 && cell < 4) {
                figures[cell] += t.text;
                figureY = t.at.y();
            }
        }
        // A second pass, because the labels are told from other text of the same size by lying
        // below the figures, and that height is known only once the first pass is done.
        for (const TextRecorder::Text& t : device.texts) {
            const int cell = int((t.at.x() - 40) / (190 + 24));
            if (t.points == 15 && t.at.y() > figureY && cell >= 0 && cell < 4) {
                // A label may arrive in several pieces, by word or by line. Trimming each and
                // joining with one space gives the same words however they were split.
                words[cell] += (words[cell].isEmpty() ? QString() : QStringLiteral(" ")) + t.text.trimmed();
                labelY = t.at.y();
            }
        }
        EXPECT_EQ(figures, c.figures);
        EXPECT_EQ(words, labels);
        EXPECT_GT(labelY, figureY);
    }
}

TEST_F(ShareFixture, AlwaysItsSizeWhateverTheContent)
{
    // The extremes: all zeros, then a count beyond 32 bits with a long right-to-left name. Neither
    // may stretch the picture.
    for (const auto& m : {month(0, 0, 0, 0, "March"), month(1234, 56, 1, 7, "September"),
             month(9876543210, 999999, 123456, 31, "\u05de\u05e8\u05e5 with a very long name that goes on")}) {
        const QImage image = ShareCardView(m).render();
        EXPECT_EQ(image.size(), QSize(1800, 760)) << m.name.toStdString();
        // The card's own dark colour, whatever the appearance of the desktop.
        EXPECT_EQ(image.pixelColor(4, 4), QColor(0x16, 0x26, 0x3f));
    }
}

TEST_F(ShareFixture, TheSameInLightAndDarkAndFollowsTheFontSet)
{
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    Theme theme(settings, &apps);
    const History::Month m = month(312, 14, 3, 9, "March");
    settings.dark = false;
    settings.announceChange();
    const QImage light = ShareCardView(m).render();
    settings.dark = true;
    // The contrast settings change together with the dark one, so a card that followed any of the
    // three would differ from the light picture.
    settings.highContrast = true;
    settings.moreContrast = true;
    settings.announceChange();
    const QImage dark = ShareCardView(m).render();
    EXPECT_TRUE(light == dark);
    // The card is given only the month, never the theme, so the new fonts must reach it through
    // the shared font set. The fixture's destructor puts "B" back.
    theme.applyFontSet(QStringLiteral("C"));
    EXPECT_FALSE(ShareCardView(m).render() == light);
}

TEST_F(ShareFixture, WritesToTheDesktopAndShowsThePicture)
{
    // Makes sure the share itself has to create the folder, not just write into one that is there.
    ASSERT_FALSE(QDir(desktop).exists());
    const auto first = ShareCardView::share(month(3, 1, 0, 0, "March"), desktop, opener, rt.rt());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.path, desktop + QStringLiteral("/Vesk March.png"));
    EXPECT_EQ(opener.revealed, QStringList{first.path});
    const QImage written(first.path);
    EXPECT_EQ(written.size(), QSize(1800, 760));

    // Again in the same month: the picture is replaced whole.
    const auto again = ShareCardView::share(month(40, 2, 1, 1, "March"), desktop, opener, rt.rt());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(readFile(again.path).size(), QFileInfo(again.path).size());
    // A PNG may load in another pixel format than the one the card was rendered in, so the
    // rendering is converted to the loaded format before comparing.
    EXPECT_EQ(QImage(again.path), ShareCardView(month(40, 2, 1, 1, "March")).render().convertToFormat(QImage(again.path).format()));
    // A new month writes a second picture.
    const auto april = ShareCardView::share(month(0, 0, 0, 0, "April"), desktop, opener, rt.rt());
    ASSERT_TRUE(april.ok);
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("Vesk April.png"), QStringLiteral("Vesk March.png")}));
    // One reveal for each successful share, including the one that replaced the March picture.
    EXPECT_EQ(opener.revealed.size(), 3);
    // Looks for leftovers, hidden ones too, whose names go on after ".png.", as a temporary file
    // beside the picture might.
    EXPECT_TRUE(QDir(desktop).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".png.")).isEmpty());
}

// A picture that cannot be written is not shown; the failure is logged and reported.
TEST_F(ShareFixture, AFailedWriteIsReportedAndNotShown)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> prepare;
    } cases[] = {
        {"a folder where the picture goes",
            [](const QString& folder) { QDir().mkpath(folder + QStringLiteral("/Vesk March.png")); }},
        {"a file where the Desktop folder goes",
            [](const QString& folder) {
                // Creates only the parent, which leaves the Desktop path itself free to become a
                // plain file, so no folder can be made there.
                QDir().mkpath(QFileInfo(folder).absolutePath());
                writeFile(folder, "not a folder");
            }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh folder for each case, so the obstacle set up for one does not affect the next.
        const QString folder = rt.path(QStringLiteral("case%1/Desktop").arg(++n));
        c.prepare(folder);
        const auto outcome = ShareCardView::share(month(3, 1, 0, 0, "March"), folder, opener, rt.rt());
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_FALSE(outcome.error.isEmpty()) << c.what;
        EXPECT_TRUE(opener.revealed.isEmpty()) << c.what;
        EXPECT_TRUE(debugLog().contains("share picture not made")) << c.what;
    }
}

// A long count shrinks to its cell: nothing of a seven-digit number reaches the gap
// before the next cell (card units: cells of 190 from 40, 24 apart; the picture is
// drawn at twice that).
TEST_F(ShareFixture, ALongCountStaysInItsCell)
{
    // The count goes in the third cell, which runs from 468 to 658, so it has a neighbour on its
    // right to run into.
    for (const qint64 count : {qint64(1234567), qint64(9876543210)}) {
        const QImage image = ShareCardView(month(0, 0, count, 0, "March")).render();
        const QColor paper(0x16, 0x26, 0x3f);
        int stray = 0;
        // Scans the gap between the third and fourth cells, 658 to 682 in card units and 1316 to
        // 1364 in pixels, over the height band 60 to 200. Any pixel that is not the background
        // colour counts as stray.
        for (int x = (40 + 3 * 190 + 2 * 24) * 2; x < (40 + 3 * 190 + 3 * 24) * 2; ++x)
            for (int y = 60 * 2; y < 200 * 2; ++y)
                stray += image.pixelColor(x, y) != paper;
        EXPECT_EQ(stray, 0) << count;
    }
}

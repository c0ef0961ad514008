#include "design/FontSet.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace vesk::Design;

namespace {

// Font-set changes are program-wide: every test leaves "B" current.
struct FontSetFixture : ::testing::Test {
    void TearDown() override { applyFontSet(QStringLiteral("B")); }
};

// Fonts are registered once per process, and the first case that draws text would do it
// from the program's own folders, which a test build does not have. So the built fonts
// are registered before any case runs (a missing folder listed first), whatever the
// order of the cases; `count` is what that first registration found.
struct BuiltFonts : ::testing::Environment {
    static inline int count = -1;
    static QString folder() { return QStringLiteral(VESK_FONT_DIR); }
    void SetUp() override { count = registerFonts({QDir(folder()).filePath(QStringLiteral("not-here")), folder()}); }
};
[[maybe_unused]] ::testing::Environment* const kBuiltFonts = ::testing::AddGlobalTestEnvironment(new BuiltFonts);

} // namespace

TEST_F(FontSetFixture, StartsWithSetB)
{
    const FontSet& set = currentFontSet();
    EXPECT_EQ(set.id, "B");
    EXPECT_EQ(set.display, "Gabarito");
    EXPECT_EQ(set.text, "Figtree");
    EXPECT_FALSE(set.mono);
}

TEST_F(FontSetFixture, ApplyMatchesIdsExactlyAndFallsBackToDefault)
{
    struct Case {
        const char* id;
        const char* expectedId;
        const char* display;
        const char* text;
    };
    const Case cases[] = {
        {"A", "A", "Outfit", "Nunito Sans"},
        {"B", "B", "Gabarito", "Figtree"},
        {"C", "C", "Newsreader", "Albert Sans"},
        {"default", "default", "Bricolage Grotesque", "Geist"},
        {"a", "default", "Bricolage Grotesque", "Geist"},
        {"", "default", "Bricolage Grotesque", "Geist"},
        {"D", "default", "Bricolage Grotesque", "Geist"},
        {" B", "default", "Bricolage Grotesque", "Geist"},
    };
    for (const auto& c : cases) {
        applyFontSet(QString::fromUtf8(c.id));
        EXPECT_EQ(currentFontSet().id, QLatin1String(c.expectedId)) << c.id;
        EXPECT_EQ(currentFontSet().display, QLatin1String(c.display)) << c.id;
        EXPECT_EQ(currentFontSet().text, QLatin1String(c.text)) << c.id;
    }
    applyFontSet(QStringLiteral("default"));
    EXPECT_EQ(currentFontSet().mono, QStringLiteral("Geist Mono"));
    EXPECT_EQ(figureFamily(), "Geist Mono");
    // Without a mono family: the text family's figures twin (the text family itself
    // where the twin was not built).
    applyFontSet(QStringLiteral("A"));
    EXPECT_EQ(figureFamily(), digitsFamily());
    EXPECT_TRUE(digitsFamily() == u"Nunito Sans Figures" || digitsFamily() == u"Nunito Sans");
}

TEST_F(FontSetFixture, SizesAndTrackingPerSet)
{
    EXPECT_EQ(sizeFromPoints(14), std::nullopt);
    EXPECT_EQ(sizeFromPoints(20), Size::section);
    EXPECT_EQ(sizeFromPoints(0), std::nullopt);
    EXPECT_EQ(points(Size::hero), 26);
    struct Case {
        const char* set;
        Size size;
        double tracking;
    };
    const Case cases[] = {
        {"B", Size::meta, 0},      {"B", Size::small, 0},     {"B", Size::body, 0},
        {"B", Size::section, -0.24}, {"B", Size::hero, -0.312}, {"default", Size::hero, -0.312},
        {"C", Size::section, 0},   {"C", Size::hero, 0},      {"C", Size::meta, 0},
    };
    for (const auto& c : cases) {
        applyFontSet(QString::fromUtf8(c.set));
        EXPECT_DOUBLE_EQ(tracking(c.size), c.tracking) << c.set << " " << int(c.size);
    }
}

TEST_F(FontSetFixture, StyledTextStyles)
{
    applyFontSet(QStringLiteral("C"));
    const TextStyle meta = styledText(Size::meta);
    EXPECT_EQ(meta.family, "Albert Sans");
    EXPECT_EQ(meta.points, 11);
    EXPECT_EQ(meta.weight, Weight::semibold);
    EXPECT_DOUBLE_EQ(meta.tracking, 0.3);
    EXPECT_EQ(meta.color, vesk::Design::Token::textSecondary);
    const TextStyle small = styledText(Size::small);
    EXPECT_EQ(small.points, 13);
    EXPECT_EQ(small.weight, Weight::regular);
    EXPECT_TRUE(small.monospacedDigits);
    EXPECT_EQ(small.color, vesk::Design::Token::textSecondary);
    for (Size s : {Size::body, Size::section, Size::hero}) {
        const TextStyle body = styledText(s);
        EXPECT_EQ(body.points, 15);
        EXPECT_EQ(body.weight, Weight::regular);
        EXPECT_EQ(body.color, vesk::Design::Token::textPrimary);
        EXPECT_DOUBLE_EQ(body.tracking, 0);
    }
}

// Runs against the font files the build made. Without them (no registry at build
// time) the program falls back to the system sans-serif and this test is skipped.
TEST(Fonts, EachFamilyResolvesToItsOwnFaceAndWeights)
{
    const QString folder = BuiltFonts::folder();
    if (!QFileInfo::exists(folder + QStringLiteral("/Figtree-400.ttf")))
        GTEST_SKIP() << "fonts were not built";
    EXPECT_GT(BuiltFonts::count, 0);
    EXPECT_EQ(registerFonts({folder}), 0); // once per run

    struct Weighted {
        QFont::Weight qt;
        int os2;
    };
    const Weighted weights[] = {{QFont::Normal, 400}, {QFont::Medium, 500}, {QFont::DemiBold, 600}, {QFont::Bold, 700}};
    for (const QString& base : fontFileBases()) {
        const QString family = familyOfFontFile(base);
        if (!QFileInfo::exists(QDir(folder).filePath(base + QStringLiteral("-400.ttf"))))
            continue;
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
        for (const auto& w : weights) {
            if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("%1-%2.ttf").arg(base).arg(w.os2))))
                continue;
            QFont font(family);
            font.setPixelSize(13);
            font.setWeight(w.qt);
            const QFontInfo info(font);
            EXPECT_EQ(info.family(), family) << family.toStdString() << " " << w.os2;
            EXPECT_EQ(info.weight(), int(w.qt)) << family.toStdString() << " " << w.os2;
            // The face really is the one of that weight: its own file's glyphs.
            const QRawFont raw = QRawFont::fromFont(font);
            EXPECT_EQ(raw.familyName(), family);
            EXPECT_EQ(raw.weight(), int(w.qt)) << family.toStdString();
        }
        // Weights are one family, not a family per weight.
        EXPECT_FALSE(QFontDatabase::families().contains(family + QStringLiteral(" Medium")));
        EXPECT_FALSE(QFontDatabase::families().contains(family + QStringLiteral(" SemiBold")));
    }
    // Accented letters come from the merged extended-Latin subset.
    QFont figtree(QStringLiteral("Figtree"));
    const QRawFont raw = QRawFont::fromFont(figtree);
    EXPECT_TRUE(raw.supportsCharacter(QChar(0x0151))); // ő, extended Latin
    EXPECT_TRUE(raw.supportsCharacter(QChar(u'a')));
}

// Codes and countdowns are set in figures of one width in every set, so a digit that
// changes never moves what stands beside it: the set's mono family, or the text family's
// tabular twin, with the same letters as the text family.
TEST_F(FontSetFixture, FiguresHaveOneDigitWidthInEverySet)
{
    if (!QFileInfo::exists(BuiltFonts::folder() + QStringLiteral("/FigtreeFigures-400.ttf")))
        GTEST_SKIP() << "fonts were not built";
    for (const FontSet& set : fontSets()) {
        SCOPED_TRACE(set.id.toStdString());
        applyFontSet(set.id);
        for (const QString& family : {figureFamily(), digitsFamily()}) {
            QFont font(family);
            font.setPixelSize(26);
            font.setWeight(QFont::DemiBold);
            EXPECT_EQ(QFontInfo(font).family(), family);
            const QFontMetricsF metrics(font);
            const qreal one = metrics.horizontalAdvance(QStringLiteral("1"));
            for (const QChar digit : QStringLiteral("0234567890"))
                EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), one) << family.toStdString();
            // A countdown that goes from 0:41 to 0:39 keeps its width.
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("Send a new code in 0:41")),
                metrics.horizontalAdvance(QStringLiteral("Send a new code in 0:39")));
        }
        // The letters stay the text family's own.
        QFont text(set.text);
        QFont digits(digitsFamily());
        text.setPixelSize(13);
        digits.setPixelSize(13);
        EXPECT_DOUBLE_EQ(QFontMetricsF(digits).horizontalAdvance(QStringLiteral("Send a new code")),
            QFontMetricsF(text).horizontalAdvance(QStringLiteral("Send a new code")));
    }
}

#include "design/FontSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace vesk::Design {

namespace {

FontSet& current()
{
    static FontSet set = fontSets().at(2);
    return set;
}

bool& registered()
{
    static bool flag = false;
    return flag;
}

} // namespace

const QList<FontSet>& fontSets()
{
    static const QList<FontSet> sets{
        {QStringLiteral("default"), QStringLiteral("Bricolage Grotesque"), QStringLiteral("Geist"),
            QStringLiteral("Geist Mono")},
        {QStringLiteral("A"), QStringLiteral("Outfit"), QStringLiteral("Nunito Sans"), std::nullopt},
        {QStringLiteral("B"), QStringLiteral("Gabarito"), QStringLiteral("Figtree"), std::nullopt},
        {QStringLiteral("C"), QStringLiteral("Newsreader"), QStringLiteral("Albert Sans"), std::nullopt},
    };
    return sets;
}

const FontSet& currentFontSet()
{
    return current();
}

void applyFontSet(const QString& id)
{
    for (const auto& set : fontSets()) {
        if (set.id == id) {
            current() = set;
            return;
        }
    }
    current() = fontSets().at(0);
}

std::optional<Size> sizeFromPoints(int p)
{
    switch (p) {
    case 11: return Size::meta;
    case 13: return Size::small;
    case 15: return Size::body;
    case 20: return Size::section;
    case 26: return Size::hero;
    default: return std::nullopt;
    }
}

int points(Size size)
{
    return int(size);
}

double tracking(Size size)
{
    if (size == Size::meta || size == Size::small || size == Size::body)
        return 0;
    if (currentFontSet().id == QLatin1String("C"))
        return 0;
    return size == Size::section ? -0.24 : -0.312;
}

TextStyle styledText(Size size)
{
    TextStyle s;
    s.family = currentFontSet().text;
    switch (size) {
    case Size::meta:
        s.points = 11;
        s.weight = Weight::semibold;
        s.tracking = 0.3;
        s.color = Token::textSecondary;
        break;
    case Size::small:
        s.points = 13;
        s.color = Token::textSecondary;
        s.monospacedDigits = true;
        break;
    default:
        s.points = 15;
        s.color = Token::textPrimary;
        break;
    }
    return s;
}

QString figureFamily()
{
    const auto& set = currentFontSet();
    return set.mono ? *set.mono : digitsFamily();
}

QString digitsFamily()
{
    const QString text = currentFontSet().text;
    const QString twin = text + QStringLiteral(" Figures");
    return QFontDatabase::hasFamily(twin) ? twin : text;
}

const QStringList& fontFileBases()
{
    static const QStringList bases{QStringLiteral("Bricolage"), QStringLiteral("Geist"), QStringLiteral("GeistMono"),
        QStringLiteral("Outfit"), QStringLiteral("NunitoSans"), QStringLiteral("Gabarito"), QStringLiteral("Figtree"),
        QStringLiteral("Newsreader"), QStringLiteral("AlbertSans"), QStringLiteral("GeistFigures"),
        QStringLiteral("NunitoSansFigures"), QStringLiteral("FigtreeFigures"), QStringLiteral("AlbertSansFigures")};
    return bases;
}

QString familyOfFontFile(const QString& base)
{
    static const QHash<QString, QString> families{{QStringLiteral("Bricolage"), QStringLiteral("Bricolage Grotesque")},
        {QStringLiteral("Geist"), QStringLiteral("Geist")}, {QStringLiteral("GeistMono"), QStringLiteral("Geist Mono")},
        {QStringLiteral("Outfit"), QStringLiteral("Outfit")}, {QStringLiteral("NunitoSans"), QStringLiteral("Nunito Sans")},
        {QStringLiteral("Gabarito"), QStringLiteral("Gabarito")}, {QStringLiteral("Figtree"), QStringLiteral("Figtree")},
        {QStringLiteral("Newsreader"), QStringLiteral("Newsreader")},
        {QStringLiteral("AlbertSans"), QStringLiteral("Albert Sans")},
        {QStringLiteral("GeistFigures"), QStringLiteral("Geist Figures")},
        {QStringLiteral("NunitoSansFigures"), QStringLiteral("Nunito Sans Figures")},
        {QStringLiteral("FigtreeFigures"), QStringLiteral("Figtree Figures")},
        {QStringLiteral("AlbertSansFigures"), QStringLiteral("Albert Sans Figures")}};
    return families.value(base);
}

QStringList defaultFontFolders()
{
    const QString app = QCoreApplication::applicationDirPath();
    return {app + QStringLiteral("/resources/fonts"), app + QStringLiteral("/../share/vesk/fonts"),
        app + QStringLiteral("/../resources/fonts")};
}

int registerFonts(const QStringList& folders)
{
    // Set before any file is looked up, so a missing file is not looked for again.
    if (registered())
        return 0;
    registered() = true;
    int count = 0;
    static const int weights[] = {400, 500, 600, 700};
    for (const QString& base : fontFileBases()) {
        for (int weight : weights) {
            const QString name = QStringLiteral("%1-%2.ttf").arg(base).arg(weight);
            for (const QString& folder : folders) {
                const QString path = QDir(folder).filePath(name);
                if (!QFileInfo::exists(path))
                    continue;
                if (QFontDatabase::addApplicationFont(path) >= 0)
                    ++count;
                break;
            }
        }
    }
    return count;
}

int registerFonts()
{
    return registerFonts(defaultFontFolders());
}

} // namespace vesk::Design

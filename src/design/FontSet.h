#pragma once

#include "design/Design.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk::Design {

// A family for display text, one for running text and, in one set, one for figures.
struct FontSet {
    QString id;
    QString display;
    QString text;
    std::optional<QString> mono;
    bool operator==(const FontSet&) const = default;
};

// The four sets, in the order they are tried.
const QList<FontSet>& fontSets();
// The current set; "B" until another is applied.
const FontSet& currentFontSet();
// Makes the set with exactly this id current; an unknown id gives "default".
void applyFontSet(const QString& id);

enum class Size { meta = 11, small = 13, body = 15, section = 20, hero = 26 };
std::optional<Size> sizeFromPoints(int points);
int points(Size size);
// Letter tracking in points for the current set.
double tracking(Size size);

enum class Weight { regular = 400, medium = 500, semibold = 600, bold = 700 };

// How a small text is set: always in the current set's text family.
struct TextStyle {
    QString family;
    int points = 15;
    Weight weight = Weight::regular;
    double tracking = 0;
    Token color = Token::textPrimary;
    bool monospacedDigits = false;
};
TextStyle styledText(Size size);

// The family used for figures and key labels: the set's mono family when it has
// one, else its text family with tabular digits (`digitsFamily`).
QString figureFamily();
// The set's text family with tabular digits: its " Figures" twin (the same letters,
// every digit one width) when that is installed, else the text family itself.
QString digitsFamily();

// Base names of the font files, in the order they are registered; each is shipped
// as one file per weight, "<base>-<weight>.ttf" (weights 400, 500, 600, 700).
const QStringList& fontFileBases();
// The family each base name carries.
QString familyOfFontFile(const QString& base);

// Registers the program's own font files from the first of `folders` that holds
// them, once per run; later calls return at once. A missing or broken file only
// leaves its family unregistered. Returns the number of files registered by this call.
int registerFonts(const QStringList& folders);
int registerFonts();
// The folders searched by registerFonts() without arguments.
QStringList defaultFontFolders();

} // namespace vesk::Design

#pragma once

#include "model/History.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

namespace vesk {

class Opener;
class Runtime;

// The picture of the user's month: a dark card with the program's name, the month's
// name, four numbers of the month and a closing line over the nested tabs. It is never
// shown in a window; it is drawn straight into an image in fixed colours that do not
// follow the appearance, in the current font set.
class ShareCardView {
public:
    // The card in points, and the image's pixels per point.
    static constexpr QSize size{900, 380};
    static constexpr int scale = 2;

    // What a share came to: the picture's path, or why there is none.
    struct Outcome {
        bool ok = false;
        QString path;
        QString error;
    };

    explicit ShareCardView(History::Month month);

    // The card as an image of exactly 1800 by 760 pixels.
    QImage render() const;
    // Draws the card in points from the painter's origin, on a device of 72 dots per inch.
    void paint(QPainter& painter) const;

    // "Vesk " followed by the month's name and ".png".
    static QString fileName(const History::Month& month);
    // The user's Desktop folder.
    static QString desktopFolder();
    // Renders the card and writes it as PNG into `folder` (made when missing), replacing
    // a picture of the same name only once the new one is complete.
    static Outcome writePicture(const History::Month& month, const QString& folder);
    // Writes the picture and shows it selected in the file manager. A picture that
    // cannot be drawn or written is not shown; the failure goes to debug.log and back
    // to the caller.
    static Outcome share(const History::Month& month, const QString& folder, Opener& opener, Runtime& runtime);

private:
    History::Month m_month;
};

} // namespace vesk

#pragma once

// The checks shared by the screens programs (the design system's and the views'): they
// render under an X server and check the images mechanically.

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vesk::screens {

inline QStringList g_failures;

inline void fail(const QString& what)
{
    g_failures.append(what);
    std::fprintf(stderr, "FAIL %s\n", qPrintable(what));
}

inline void expect(bool ok, const QString& what)
{
    if (!ok)
        fail(what);
}

inline void expectNear(double got, double want, double tolerance, const QString& what)
{
    if (std::abs(got - want) > tolerance)
        fail(QStringLiteral("%1: %2, expected %3").arg(what).arg(got).arg(want));
}

// At least two colours, and not all of it transparent.
inline bool hasContent(const QImage& image)
{
    QSet<QRgb> colours;
    bool opaque = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            colours.insert(px);
            opaque = opaque || qAlpha(px) > 0;
            if (colours.size() > 1 && opaque)
                return true;
        }
    return false;
}

inline int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

inline QImage grab(QQuickWindow& window)
{
    QTest::qWait(600); // images, reveals and the first frames settle
    return window.grabWindow();
}

// Every text asks for one of the program's families and gets exactly that face.
inline void checkTexts(QQuickItem* root, const QString& where)
{
    const QStringList ours{QStringLiteral("Figtree"), QStringLiteral("Gabarito"), QStringLiteral("Geist"),
        QStringLiteral("Geist Mono"), QStringLiteral("Bricolage Grotesque"), QStringLiteral("Outfit"),
        QStringLiteral("Nunito Sans"), QStringLiteral("Newsreader"), QStringLiteral("Albert Sans"),
        // The twins with one width for every digit, for counts and codes.
        QStringLiteral("Figtree Figures"), QStringLiteral("Geist Figures"), QStringLiteral("Nunito Sans Figures"),
        QStringLiteral("Albert Sans Figures")};
    QList<QQuickItem*> todo{root};
    int texts = 0;
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (!item->isVisible())
            continue;
        if (!item->inherits("QQuickText") && !item->inherits("QQuickTextInput"))
            continue;
        if (item->property("text").toString().isEmpty())
            continue;
        ++texts;
        const QFont font = item->property("font").value<QFont>();
        const QString asked = font.family();
        const QString got = QFontInfo(font).family();
        expect(ours.contains(asked), QStringLiteral("%1: text \"%2\" asks for %3").arg(where, item->property("text").toString(), asked));
        expect(got == asked, QStringLiteral("%1: text \"%2\" asks for %3 but gets %4").arg(where, item->property("text").toString(), asked, got));
        if (item->inherits("QQuickText") && item->property("textFormat").toInt() != 0)
            fail(QStringLiteral("%1: text \"%2\" is not plain text").arg(where, item->property("text").toString()));
    }
    expect(texts > 0, where + QStringLiteral(": no text found"));
}

inline QRect sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

} // namespace vesk::screens

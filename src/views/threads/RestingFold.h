#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

// The fold header of the resting threads: "Resting (N)" and a turning arrow; a click
// flips the caller's open flag, which the fold reads and writes through `isOpen` and
// `setOpen` and keeps no copy of.
class RestingFold final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString animation READ animation NOTIFY changed)

public:
    RestingFold(int count, std::function<bool()> isOpen, std::function<void(bool)> setOpen, QObject* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    QString label() const { return labelText(m_count); }
    static QString tooltip();
    bool open() const { return m_isOpen && m_isOpen(); }
    // The motion of the last flip: "standard" opening, "quick" closing, "none" under
    // reduce motion (and before any flip).
    QString animation() const { return m_animation; }

    // "Resting (1,204)": the count with the locale's digit grouping.
    static QString labelText(int count);
    static QString animationFor(bool wasOpen, bool reduceMotion);

    // The click: picks the motion from the state before the flip, then flips.
    Q_INVOKABLE void toggle(bool reduceMotion);
    // The caller changed its flag by itself: show it.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    int m_count;
    std::function<bool()> m_isOpen;
    std::function<void(bool)> m_setOpen;
    QString m_animation = QStringLiteral("none");
};

} // namespace vesk

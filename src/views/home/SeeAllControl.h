#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

// The control under a long list: "See all " and the list's whole count while folded,
// "Show fewer" while unfolded, with an arrow turned by half a turn while unfolded. The
// flag belongs to the page; the control reads and flips it through the closures.
class SeeAllControl final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool unfolded READ unfolded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString animation READ animation NOTIFY changed)

public:
    SeeAllControl(std::function<bool()> isOn, std::function<void(bool)> setOn, QObject* parent = nullptr);

    QString text() const { return seeAllText(m_count, unfolded()); }
    bool unfolded() const { return m_isOn && m_isOn(); }
    int count() const { return m_count; }
    void setCount(int count);
    // The motion of the last flip: "standard" unfolding, "quick" folding, "none" under
    // reduce motion and before any flip.
    QString animation() const { return m_animation; }

    // "See all 3" (the whole list, plain digits) or "Show fewer".
    static QString seeAllText(qsizetype count, bool showingAll);
    // The Today list's and the closed list's labels read their own flags.
    static QString todaySeeAllText(qsizetype count, bool showAllToday) { return seeAllText(count, showAllToday); }
    static QString closedSeeAllText(qsizetype count, bool showAllClosed) { return seeAllText(count, showAllClosed); }

    // Picks the motion from the state before the flip, then flips the page's flag.
    Q_INVOKABLE void toggle(bool reduceMotion);
    // The page changed its flag by itself: show it.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    std::function<bool()> m_isOn;
    std::function<void(bool)> m_setOn;
    int m_count = 0;
    QString m_animation = QStringLiteral("none");
};

} // namespace vesk

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

// A short list of choices drawn as small buttons, three to a row, reporting the id of
// the one clicked. Numbered, the first nine choices also answer Ctrl+1 … Ctrl+9. The
// ids "tolm.more" (unfold a list) and "" (not work) are drawn in the quiet style.
class FlowButtons final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool numbered READ numbered CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY changed)
    Q_PROPERTY(QString keyboardTo READ keyboardTo NOTIFY changed)
public:
    struct Item {
        QString id;
        QString label;
        bool operator==(const Item&) const = default;
    };
    struct Button {
        QString id;
        QString label;
        bool quiet = false;
        QString shortcut; // "Ctrl+<digit>", or empty for none
        bool operator==(const Button&) const = default;
    };

    explicit FlowButtons(bool numbered, QObject* parent = nullptr);

    // Called with the id of the chosen item, unchanged.
    std::function<void(const QString& id)> pick;

    bool numbered() const { return m_numbered; }
    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return m_items; }
    // Each row a list of maps {id, label, quiet, shortcut}.
    QVariantList rowsValue() const;

    // The items cut into rows of three, in order. An item's number is the 1-based
    // position of the first item with the same id, so two items sharing an id share a
    // number; only the first of them carries the shortcut, one key for one number.
    static QList<QList<Button>> rows(const QList<Item>& items, bool numbered);
    static bool isQuiet(const QString& id);

    Q_INVOKABLE void choose(const QString& id);

    // The choice that takes the keyboard when the one chosen by key went with the change
    // it made (empty: none; the window's keeper finds a neighbour).
    const QString& keyboardTo() const { return m_keyboardTo; }
    void setKeyboardTo(const QString& id) { m_keyboardTo = id; }

signals:
    void changed();
    // A choice pressed by key went with the list it changed: the keyboard, if it was on
    // a choice of the list (keyed `from`, "flowButtons"), goes to the choice keyed `to`
    // ("choice:<id>").
    void keyboardMoves(const QString& from, const QStringList& to);

private:
    bool m_numbered;
    QList<Item> m_items;
    QString m_keyboardTo;
};

} // namespace vesk

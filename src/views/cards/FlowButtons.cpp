#include "views/cards/FlowButtons.h"

#include <QVariantMap>

namespace vesk {

FlowButtons::FlowButtons(bool numbered, QObject* parent)
    : QObject(parent)
    , m_numbered(numbered)
{
}

void FlowButtons::setItems(const QList<Item>& items)
{
    if (items == m_items)
        return;
    m_items = items;
    emit changed();
}

bool FlowButtons::isQuiet(const QString& id)
{
    return id.isEmpty() || id == QLatin1String("tolm.more");
}

QList<QList<FlowButtons::Button>> FlowButtons::rows(const QList<Item>& items, bool numbered)
{
    QList<QList<Button>> rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i % 3 == 0)
            rows.append(QList<Button>{});
        Button b{items[i].id, items[i].label, isQuiet(items[i].id), {}};
        qsizetype first = 0;
        while (items[first].id != items[i].id)
            ++first;
        if (numbered && first == i && i < 9)
            b.shortcut = QStringLiteral("Ctrl+") + QString::number(i + 1);
        rows.last().append(b);
    }
    return rows;
}

QVariantList FlowButtons::rowsValue() const
{
    QVariantList out;
    for (const QList<Button>& row : rows(m_items, m_numbered)) {
        QVariantList buttons;
        for (const Button& b : row)
            buttons.append(QVariantMap{{QStringLiteral("id"), b.id}, {QStringLiteral("label"), b.label},
                {QStringLiteral("quiet"), b.quiet}, {QStringLiteral("shortcut"), b.shortcut}});
        out.append(QVariant(buttons));
    }
    return out;
}

void FlowButtons::choose(const QString& id)
{
    // Only the change this choice makes may name where the keyboard goes.
    m_keyboardTo.clear();
    if (pick)
        pick(id);
    if (!m_keyboardTo.isEmpty())
        emit keyboardMoves(QStringLiteral("flowButtons"), {QStringLiteral("choice:") + m_keyboardTo});
}

} // namespace vesk

/*
 * Follows the text field that has the window's keyboard focus and reports each edit as a removal
 * and an insertion. A focus change stores the field's current text and connects to its change
 * signal; each change is then compared with the stored text, which is replaced before anything is
 * reported.
 */
#include "design/FieldEcho.h"

#include "design/AssistiveEvents.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace vesk {

namespace {

bool isTextField(const QQuickItem* item)
{
    // The check goes by class name, so derived field types count too.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

} // namespace

FieldEcho* FieldEcho::watch(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* echo = window->findChild<FieldEcho*>(QString(), Qt::FindDirectChildrenOnly))
        return echo;
    // The window is the parent: it owns the watcher, and the lookup above finds it there.
    return new FieldEcho(window);
}

FieldEcho::FieldEcho(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &FieldEcho::focusMoved);
}

FieldEcho::Change FieldEcho::change(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail may not overlap the head: from "aa" to "aaa" the head takes 2, leaving no tail and
    // one "a" inserted at 2. From "cat" to "cart" head 2 and tail 1 leave "r" at 2.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    // Never split a surrogate pair: a character typed is one change.
    if (head > 0 && before.size() > head && before.at(head - 1).isHighSurrogate())
        --head;
    return {int(head), before.mid(head, before.size() - head - tail), after.mid(head, after.size() - head - tail)};
}

void FieldEcho::focusMoved()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (focused == m_field)
        return;
    disconnect(m_watch);
    m_field = isTextField(focused) ? focused : nullptr;
    if (!m_field)
        return;
    // This is the baseline for the first edit; without it the field's existing text would be
    // reported as typed.
    m_text = m_field->property("text").toString();
    m_watch = connect(m_field, SIGNAL(textChanged()), this, SLOT(textChanged()));
}

void FieldEcho::textChanged()
{
    if (!m_field)
        return;
    const QString now = m_field->property("text").toString();
    const Change c = change(m_text, now);
    m_text = now;
    if (c.removed.isEmpty() && c.inserted.isEmpty())
        return;
    emit told(m_field, c.position, c.removed, c.inserted);
    // The removal goes first, so the insertion's position fits the text that remains. Replacing
    // "cat" with "dog" sends both at 0.
    if (!c.removed.isEmpty()) {
        QAccessibleTextRemoveEvent removed(m_field, c.position, c.removed);
        AssistiveEvents::send(removed);
    }
    if (!c.inserted.isEmpty()) {
        QAccessibleTextInsertEvent inserted(m_field, c.position, c.inserted);
        AssistiveEvents::send(inserted);
    }
}

} // namespace vesk

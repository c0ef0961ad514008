/*
 * Decides what a thread's row offers from its options, from which closures are present and from
 * whether the thread is unsettled. The lists of menu items, controls and accessibility actions are
 * built anew on each call, so closures replaced through setActions count from the next call on.
 * Views name a control or an action by its position, and the matching run method rebuilds the same
 * list to find it; the order in these lists is therefore part of the contract.
 */
#include "views/threads/HomeThreadRow.h"

#include "model/ThreadStore.h"
#include "views/threads/ContextMenu.h"
#include "views/threads/ThreadName.h"
#include "views/threads/ThreadTabs.h"

#include <QPoint>
#include <QVariantMap>

namespace vesk {

namespace {
const QString kRemove = QStringLiteral("Remove from Vesk");
const QString kPickUp = QStringLiteral("Pick up");
const QString kReopen = QStringLiteral("Reopen");
const QString kClose = QStringLiteral("Close");
} // namespace

// The parameters are moved from first, so the later initialisers read the members instead. This
// relies on the declaration order in the class: m_thread and m_options must stay ahead of m_tabs
// and m_name.
HomeThreadRow::HomeThreadRow(WorkThread thread, ThreadStore& threads, Options options, Actions actions, QObject* parent)
    : QObject(parent)
    , m_thread(std::move(thread))
    , m_options(std::move(options))
    , m_actions(std::move(actions))
    , m_tabs(m_options.tabs)
    , m_name(new ThreadName(m_thread, threads, 15, true, false, {}, this))
{
    // Whether the row shows icons depends on the tabs, so their change must be announced as the
    // row's own.
    if (m_tabs)
        connect(m_tabs, &ThreadTabs::changed, this, &HomeThreadRow::changed);
}

// The tabs are not owned and may be deleted before the row; the pointer is then null and the row
// shows no icons.
bool HomeThreadRow::showsIcons() const
{
    return m_tabs && m_tabs->hasIcons();
}

QString HomeThreadRow::tooltip() const
{
    if (m_options.reopenOnly)
        return {};
    return m_options.canOpen ? QStringLiteral("Click to pick it up")
                             : QStringLiteral("Vesk adds its place the first time you work on it.");
}

QString HomeThreadRow::removeHelp()
{
    return QStringLiteral(
        "Remove from Vesk: it leaves Your threads and Your days, and Vesk leaves its tabs alone from now on.");
}

QString HomeThreadRow::closeHelp()
{
    return QStringLiteral("Close it, finished or let go. You can reopen it any time.");
}

// showsControls is derived from hover and focus together, so a change of either flag has to emit
// changed(). Setting the same value again stays silent.
void HomeThreadRow::setHover(bool hover)
{
    if (hover == m_hover)
        return;
    m_hover = hover;
    emit changed();
}

void HomeThreadRow::setRowFocused(bool focused)
{
    if (focused == m_rowFocused)
        return;
    m_rowFocused = focused;
    emit changed();
}

// The close closure stands behind both "Close" and "Reopen"; only the label differs. Removal comes
// last and is left out when there is no closure for it.
QList<HomeThreadRow::MenuItem> HomeThreadRow::contextMenuItems() const
{
    QList<MenuItem> items;
    if (picksUp())
        items.append({kPickUp, false, m_actions.open});
    if (m_options.reopenOnly)
        items.append({kReopen, false, m_actions.close});
    else
        items.append({kClose, false, m_actions.close});
    if (m_actions.remove)
        items.append({kRemove, true, m_actions.remove});
    return items;
}

// A reopen-only row gives Reopen, then the remove menu; an unsettled thread gives "Not a thread",
// then Close; other rows give the remove menu, then Close. Without a remove closure only Reopen or
// Close is left.
QList<HomeThreadRow::Control> HomeThreadRow::hoverControls() const
{
    using Kind = Control::Kind;
    QList<Control> controls;
    // This control carries no action, so runControl ignores it; its menu is opened through
    // showRemoveMenu.
    const Control removeMenu{Kind::removeMenu, removeMenuName(), removeHelp(), {}};
    const Control close{Kind::button, kClose, closeHelp(), m_actions.close};
    if (m_options.reopenOnly) {
        controls.append({Kind::button, kReopen, QString(), m_actions.close});
        if (m_actions.remove)
            controls.append(removeMenu);
    } else if (m_actions.remove && m_thread.isUnsettled()) {
        // Here removal is a plain button that acts at once, without the menu in between.
        controls.append({Kind::button, QStringLiteral("Not a thread"), removeHelp(), m_actions.remove});
        controls.append(close);
    } else {
        if (m_actions.remove)
            controls.append(removeMenu);
        controls.append(close);
    }
    return controls;
}

// An empty list makes ContextMenu::popup return without showing a menu.
QList<HomeThreadRow::MenuItem> HomeThreadRow::removeMenu() const
{
    if (!m_actions.remove)
        return {};
    return {{kRemove, true, m_actions.remove}};
}

// The list has the same four positions for every row, so an index keeps its meaning: a missing
// close or remove closure becomes one that does nothing. The two entries that call back into the
// row check that it still exists, because a caller may keep the list longer than the row.
QList<HomeThreadRow::MenuItem> HomeThreadRow::accessibilityActions()
{
    const QPointer<HomeThreadRow> self(this);
    const auto orNothing = [](const std::function<void()>& f) { return f ? f : [] {}; };
    return {
        {QStringLiteral("Its tabs, newest first. Click one to open it."), false,
            [self] {
                if (self)
                    self->toggleTabsIfAllowed();
            }},
        {m_options.reopenOnly ? kReopen : kClose, false, orNothing(m_actions.close)},
        {kPickUp, false,
            [self] {
                if (self)
                    self->openIfAllowed();
            }},
        {kRemove, true, orNothing(m_actions.remove)},
    };
}

QStringList HomeThreadRow::accessibleActionNames()
{
    QStringList names;
    for (const MenuItem& a : accessibilityActions())
        names.append(a.text);
    return names;
}

// The local list keeps the running closure alive even if that closure replaces the row's actions
// or deletes the row.
void HomeThreadRow::runAccessibleAction(int index)
{
    const QList<MenuItem> actions = accessibilityActions();
    if (index >= 0 && index < actions.size() && actions.at(index).action)
        actions.at(index).action();
}

void HomeThreadRow::openIfAllowed()
{
    if (picksUp() && m_actions.open)
        m_actions.open();
}

void HomeThreadRow::toggleTabsIfAllowed()
{
    if (picksUp() && m_tabs)
        m_tabs->toggle();
}

// Return and Enter count with any modifier, Space only when nothing else is held; the keypad flag
// is not counted as held. A false result means the key was not used here.
bool HomeThreadRow::keyPressed(int key, int modifiers, double x, double y)
{
    // The row is pressed by Return, Enter or Space alike.
    const bool alone = (Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Space && alone)) {
        // A row with nothing to pick up closes on Return (a reopen-only row's close
        // reopens); a close is offered for undo like any other.
        if (picksUp())
            openIfAllowed();
        else if (m_actions.close)
            m_actions.close();
        return true;
    }
    if (ContextMenu::isMenuKey(key, Qt::KeyboardModifiers(modifiers))) {
        showContextMenu(x, y, true);
        return true;
    }
    return false;
}

// Only the text and the action are passed on, so each entry is enabled. The position is in screen
// coordinates and loses its fraction: 10.9 becomes 10.
void HomeThreadRow::popup(const QList<MenuItem>& items, double x, double y, bool byKeyboard)
{
    QList<ContextMenu::Entry> entries;
    for (const MenuItem& i : items)
        entries.append({i.text, i.action});
    ContextMenu::popup(entries, QPoint(int(x), int(y)), byKeyboard);
}

void HomeThreadRow::showContextMenu(double x, double y, bool byKeyboard)
{
    popup(contextMenuItems(), x, y, byKeyboard);
}

void HomeThreadRow::showRemoveMenu(double x, double y, bool byKeyboard)
{
    popup(removeMenu(), x, y, byKeyboard);
}

// The rows keep the order of hoverControls, which makes a row's position the index for runControl.
// For a thread titled "Garden" the close button is named "Close Garden".
QVariantList HomeThreadRow::controlRows() const
{
    QVariantList rows;
    for (const Control& c : hoverControls())
        rows.append(QVariantMap{{QStringLiteral("menu"), c.kind == Control::Kind::removeMenu},
            {QStringLiteral("text"), c.text}, {QStringLiteral("help"), c.help},
            // A button's name says which thread it acts on; the remove menu's says it already.
            {QStringLiteral("name"),
                c.kind == Control::Kind::removeMenu ? c.text : c.text + QLatin1Char(' ') + m_thread.title}});
    return rows;
}

// An index out of range and a control without an action are both ignored. As in
// runAccessibleAction, the closure runs from a local copy.
void HomeThreadRow::runControl(int index)
{
    const QList<Control> controls = hoverControls();
    if (index < 0 || index >= controls.size() || !controls.at(index).action)
        return;
    controls.at(index).action();
}

} // namespace vesk

#include "views/threads/OtherThreadRow.h"

#include "model/Clock.h"
#include "texts/PlaceTexts.h"
#include "views/threads/ThreadTabs.h"

#include <QPoint>

namespace vesk {

OtherThreadRow::OtherThreadRow(WorkThread thread, QList<DayEntry> entries, OpenThreadID& openID, const Clock& clock,
    OpenTab openTab, Options options, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_thread(std::move(thread))
    , m_entries(std::move(entries))
    , m_clock(clock)
    , m_options(std::move(options))
    , m_action(std::move(action))
    , m_tabs(new ThreadTabs(m_thread.id, false, TabsPlace::row(8), openID, clock, this))
{
    m_tabs->open = std::move(openTab);
    m_tabs->setEntries(m_entries);
}

QString OtherThreadRow::timeText() const
{
    if (m_options.trailing)
        return *m_options.trailing;
    return rowTimeText(m_thread.lastActivity(m_entries), m_clock.now());
}

QString OtherThreadRow::secondLineText(const WorkThread& thread, const std::optional<QString>& sub)
{
    if (sub)
        return *sub;
    if (thread.lastLocation)
        return placeText(*thread.lastLocation);
    return {};
}

QString OtherThreadRow::tooltipText(const std::optional<QString>& help, const QString& secondLine)
{
    return help.value_or(secondLine) + QLatin1Char('\n') + QStringLiteral("Click to pick it up");
}

QList<ContextMenu::Entry> OtherThreadRow::contextMenuEntries() const
{
    return {{pickUpText(), m_action}};
}

void OtherThreadRow::activate()
{
    if (m_action)
        m_action();
}

bool OtherThreadRow::keyPressed(int key, int modifiers, double x, double y)
{
    const bool plain = (Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Space presses the row as it presses every control the keyboard is on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Space && plain)) {
        activate();
        return true;
    }
    if (ContextMenu::isMenuKey(key, Qt::KeyboardModifiers(modifiers))) {
        showContextMenu(x, y, true);
        return true;
    }
    return false;
}

void OtherThreadRow::showContextMenu(double x, double y, bool byKeyboard)
{
    ContextMenu::popup(contextMenuEntries(), QPoint(int(x), int(y)), byKeyboard);
}

} // namespace vesk

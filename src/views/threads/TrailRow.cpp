#include "views/threads/TrailRow.h"

#include "model/Clock.h"
#include "model/ThreadStore.h"
#include "views/threads/PlaceTexts.h"
#include "views/threads/TabFixer.h"

#include <QVariantMap>

#include <algorithm>

namespace vesk {

TrailRow::TrailRow(DayEntry entry, const Clock& clock, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_entry(std::move(entry))
    , m_clock(clock)
    , m_action(std::move(action))
{
}

QString TrailRow::label() const
{
    return QChar(0x2068) + entryPlaceLabel(m_entry) + QChar(0x2069);
}

QString TrailRow::timeText() const
{
    return rowTimeText(m_entry.end.value_or(m_entry.start), m_clock.now());
}

QString TrailRow::tooltip() const
{
    return placeText(m_entry.location());
}

QString TrailRow::moveHint() const
{
    return entryPlaceLabel(m_entry);
}

TabFixer* TrailRow::fixer() const
{
    return m_fixer.data();
}

QObject* TrailRow::fixerObject() const
{
    return m_fixer.data();
}

void TrailRow::setFixerObject(QObject* fixer)
{
    setFixer(qobject_cast<TabFixer*>(fixer));
}

void TrailRow::setFixer(TabFixer* fixer)
{
    if (m_fixer == fixer)
        return;
    m_fixer = fixer;
    emit changed();
}

void TrailRow::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    emit changed();
}

bool TrailRow::showsMove() const
{
    return m_fixer && (m_over || m_moving);
}

QList<WorkThread> TrailRow::moveChoices(const QList<WorkThread>& open, const std::optional<QString>& except)
{
    QList<WorkThread> out;
    for (const WorkThread& t : open)
        if (!except || t.id != *except)
            out.append(t);
    std::stable_sort(out.begin(), out.end(), [](const WorkThread& a, const WorkThread& b) {
        if (!a.lastTouched || !b.lastTouched)
            return a.lastTouched.has_value() && !b.lastTouched.has_value();
        return *a.lastTouched > *b.lastTouched;
    });
    return out;
}

QVariantList TrailRow::choices() const
{
    QVariantList out;
    if (!m_fixer || !m_fixer->threads())
        return out;
    const auto choice = [](const QString& id, const QString& title) {
        return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
    };
    for (const WorkThread& t : moveChoices(m_fixer->threads()->openThreads(), m_entry.match.threadID))
        out.append(choice(t.id, t.title));
    out.append(choice(QStringLiteral("tolm.new"), QStringLiteral("New thread")));
    out.append(choice(QString(), QStringLiteral("Not work")));
    return out;
}

void TrailRow::activate()
{
    if (m_action)
        m_action();
}

void TrailRow::toggleMoving()
{
    m_moving = !m_moving;
    emit changed();
}

void TrailRow::pickMoveTarget(const QString& threadID)
{
    m_moving = false;
    emit changed();
    if (m_fixer)
        m_fixer->move(m_entry, threadID);
}

void TrailRow::hoverChanged(bool over)
{
    if (m_over == over)
        return;
    m_over = over;
    emit changed();
}

} // namespace vesk

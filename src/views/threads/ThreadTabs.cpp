#include "views/threads/ThreadTabs.h"

#include "views/threads/OpenThreadID.h"
#include "texts/PlaceTexts.h"
#include "views/threads/TrailList.h"

#include <QSet>

#include <algorithm>

namespace vesk {

namespace {

// A thread's unfolded list shows this many places until the user asks for all.
constexpr int trailCap = 5;

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace

ThreadTabs::ThreadTabs(QString id, bool spelled, TabsPlace place, OpenThreadID& openID, const Clock& clock,
    QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_spelled(spelled)
    , m_place(place)
    , m_openID(&openID)
    , m_trail(new TrailList(clock, place.indent(), trailCap, this))
{
    m_trail->open = [this](const WorkThread::Location& location) {
        if (open)
            open(location);
    };
    connect(&openID, &OpenThreadID::changed, this, &ThreadTabs::update);
}

void ThreadTabs::setEntries(const QList<DayEntry>& entries)
{
    m_entries = entries;
    m_trail->setEntries(entries);
    update();
}

void ThreadTabs::update()
{
    // A list folded by any means opens collapsed the next time.
    const bool unfolded = isUnfolded();
    if (m_wasUnfolded && !unfolded)
        m_trail->setAll(false);
    m_wasUnfolded = unfolded;
    emit changed();
}

std::optional<DayEntry> ThreadTabs::singlePlace(const QList<DayEntry>& entries)
{
    QSet<QString> keys;
    for (const DayEntry& e : entries) {
        keys.insert(e.tabKey());
        if (keys.size() > 1)
            return std::nullopt;
    }
    if (keys.isEmpty())
        return std::nullopt;
    return entries.first();
}

bool ThreadTabs::isUnfolded(const QString& id, const QString& openID, const QList<DayEntry>& entries)
{
    return !openID.isEmpty() && openID == id && !entries.isEmpty() && !singlePlace(entries);
}

bool ThreadTabs::isUnfolded() const
{
    return isUnfolded(m_id, m_openID ? m_openID->id() : QString(), m_entries);
}

void ThreadTabs::toggle()
{
    if (m_entries.isEmpty() || singlePlace(m_entries) || !m_openID)
        return;
    // Opening this thread's list closes the one that was open.
    m_openID->setId(m_openID->id() == m_id ? QString() : m_id);
}

void ThreadTabs::openSingle()
{
    const auto one = singlePlace(m_entries);
    if (one && open)
        open(one->location());
}

QString ThreadTabs::countText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 tab") : QString::number(count) + QStringLiteral(" tabs");
}

ThreadTabs::StackLook ThreadTabs::stackLook(const QStringList& bundleIDs, const QStringList& names, bool spelled)
{
    StackLook look;
    const qsizetype count = bundleIDs.size();
    // Not spelled: five icons fit, else four and a count; spelled: four at most.
    const qsizetype drawn = spelled ? std::min<qsizetype>(count, 4) : (count <= 5 ? count : 4);
    look.bundleIDs = bundleIDs.mid(0, drawn);
    if (!spelled && drawn < count)
        look.more = QStringLiteral("+") + QString::number(count - 4);
    if (spelled && !names.isEmpty()) {
        look.names = names.mid(0, 2).join(QStringLiteral(" \u00b7 "));
        if (names.size() > 2)
            look.namesMore = QStringLiteral("+") + QString::number(names.size() - 2);
    }
    return look;
}

QString ThreadTabs::stackTooltip(bool isOpen, const QStringList& labels)
{
    if (isOpen)
        return QStringLiteral("Hide its tabs");
    if (labels.isEmpty())
        return QStringLiteral("Its tabs, newest first. Click one to open it.");
    return tabsTooltip(labels);
}

QString ThreadTabs::stackHint(bool isOpen)
{
    return isOpen ? QStringLiteral("Hide its tabs") : QStringLiteral("Its tabs, newest first. Click one to open it.");
}

QStringList ThreadTabs::labels() const
{
    QStringList out;
    for (const DayEntry& e : m_entries)
        out.append(entryPlaceLabel(e));
    return out;
}

ThreadTabs::StackLook ThreadTabs::look() const
{
    QStringList ids;
    for (const DayEntry& e : m_entries)
        ids.append(e.bundleID);
    return stackLook(ids, labels(), m_spelled);
}

QString ThreadTabs::singleLabel() const
{
    return m_entries.isEmpty() ? QString() : isolated(entryPlaceLabel(m_entries.first()));
}

QString ThreadTabs::singleBundleID() const
{
    return m_entries.isEmpty() ? QString() : m_entries.first().bundleID;
}

QString ThreadTabs::singleTooltip() const
{
    return m_entries.isEmpty() ? QString() : placeText(m_entries.first().location());
}

QString ThreadTabs::singleAccessibleName() const
{
    return m_entries.isEmpty() ? QString() : QStringLiteral("Open ") + entryPlaceLabel(m_entries.first());
}

QStringList ThreadTabs::iconBundleIDs() const
{
    return look().bundleIDs;
}

QString ThreadTabs::moreText() const
{
    return look().more;
}

QString ThreadTabs::spelledNames() const
{
    return look().names;
}

QString ThreadTabs::spelledMore() const
{
    return look().namesMore;
}

QString ThreadTabs::tooltip() const
{
    return stackTooltip(isUnfolded(), labels());
}

} // namespace vesk

#include "views/cards/EveningRowList.h"

#include "views/cards/EveningActions.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

namespace vesk {

EveningRowList::EveningRowList(EveningView& view, OpenThreadID& unfolded, const Clock& clock)
    : KeyedList<EveningView::Row>(&view)
    , m_view(view)
    , m_unfolded(unfolded)
    , m_clock(clock)
{
}

QHash<int, QByteArray> EveningRowList::roleNames() const
{
    return {
        {ThreadIDRole, "threadID"},
        {TitleRole, "title"},
        {IsNewRole, "isNew"},
        {NoteRole, "note"},
        {HasNoteRole, "hasNote"},
        {TimeTextRole, "timeText"},
        {TooltipRole, "tooltip"},
        {ShowButtonsRole, "showButtons"},
        {FieldOpenRole, "fieldOpen"},
        {NoteButtonTextRole, "noteButtonText"},
        {CloseNameRole, "closeName"},
        {NoteButtonNameRole, "noteButtonName"},
        {NoteIconRole, "noteIcon"},
        {IsLastRole, "isLast"},
        {TabsRole, "tabs"},
    };
}

QVariant EveningRowList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const EveningView::Row& row = m_rows.at(index.row());
    const std::optional<WorkThread> thread = m_view.thread(row.threadID);
    const std::optional<QString> note = thread ? thread->noteForNextTime() : std::nullopt;
    switch (role) {
    case ThreadIDRole:
        return row.threadID;
    case TitleRole:
        return thread ? thread->title : QString();
    case IsNewRole:
        return thread && thread->isUnsettled();
    case NoteRole:
        return note.value_or(QString());
    case HasNoteRole:
        return note.has_value();
    case TimeTextRole:
        return m_view.rowTimeText(row);
    case TooltipRole:
        return thread && thread->lastLocation ? QStringLiteral("Click to pick it up") : QString();
    case ShowButtonsRole:
        return m_view.showsButtons(row.threadID);
    case FieldOpenRole:
        return m_view.fieldOpen().contains(row.threadID);
    case NoteButtonTextRole:
        return note ? QStringLiteral("Change") : QStringLiteral("Note");
    // The buttons' names say which thread they act on.
    case CloseNameRole:
        return QStringLiteral("Close ") + (thread ? thread->title : QString());
    case NoteButtonNameRole:
        // "Change" changes the note, not the thread: said with what it changes.
        return (note ? QStringLiteral("Change note for ") : QStringLiteral("Note ")) + (thread ? thread->title : QString());
    case NoteIconRole:
        return note ? QStringLiteral("rename") : QStringLiteral("add");
    case IsLastRole:
        return m_lastIsLast && index.row() == m_rows.size() - 1;
    case TabsRole:
        return QVariant::fromValue<QObject*>(m_tabs.value(row.threadID));
    default:
        return {};
    }
}

void EveningRowList::sync(const QList<EveningView::Row>& rows, bool lastIsLast)
{
    m_lastIsLast = lastIsLast;
    // One tab switch per thread, kept while the card lives; made before a block for
    // the thread is asked for it.
    for (const auto& r : rows) {
        ThreadTabs*& tabs = m_tabs[r.threadID];
        if (!tabs) {
            tabs = new ThreadTabs(r.threadID, true, TabsPlace::row(8), m_unfolded, m_clock, this);
            QPointer<EveningView> view(&m_view);
            tabs->open = [view](const WorkThread::Location& place) {
                if (view)
                    view->openTab(place);
            };
        }
        tabs->setEntries(r.tabs);
    }
    syncRows(rows);
}

} // namespace vesk

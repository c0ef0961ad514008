#pragma once

#include "views/cards/EveningView.h"
#include "views/threads/KeyedList.h"

#include <QHash>
#include <QList>

namespace vesk {

class Clock;
class OpenThreadID;
class ThreadTabs;

// The thread blocks the evening card shows, in order. Blocks keep their identity
// while they stay in the list (a block whose thread closes leaves, the others stay),
// so a note field being written survives the changes around it.
class EveningRowList final : public KeyedList<EveningView::Row> {
    Q_OBJECT
public:
    enum Role {
        ThreadIDRole = Qt::UserRole + 1,
        TitleRole,
        IsNewRole,
        NoteRole,
        HasNoteRole,
        TimeTextRole,
        TooltipRole,
        ShowButtonsRole,
        FieldOpenRole,
        NoteButtonTextRole,
        CloseNameRole,
        NoteButtonNameRole,
        NoteIconRole,
        IsLastRole,
        TabsRole,
    };

    EveningRowList(EveningView& view, OpenThreadID& unfolded, const Clock& clock);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows these rows; `lastIsLast`: the last one is the list's end (nothing hidden).
    void sync(const QList<EveningView::Row>& rows, bool lastIsLast);
    ThreadTabs* tabsOf(const QString& threadID) const { return m_tabs.value(threadID); }

protected:
    QString idOf(const EveningView::Row& row) const override { return row.threadID; }

private:
    EveningView& m_view;
    OpenThreadID& m_unfolded;
    const Clock& m_clock;
    bool m_lastIsLast = true;
    QHash<QString, ThreadTabs*> m_tabs;
};

} // namespace vesk

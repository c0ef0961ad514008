#pragma once

#include "model/DayEntry.h"
#include "model/ThreadStore.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vesk {

// What lets a trail row move a tab to another thread: the thread store (for the
// chooser) and the window's handler of a choice. Only the Home window makes one; rows
// without it offer no "Move".
class TabFixer final : public QObject {
    Q_OBJECT
public:
    // The chosen thread id, "tolm.new" for a new thread, or the empty id for none.
    using Move = std::function<void(const DayEntry& entry, const QString& threadID)>;

    TabFixer(ThreadStore& threads, Move move, QObject* parent = nullptr);

    ThreadStore* threads() const { return m_threads; }
    void move(const DayEntry& entry, const QString& threadID) const;

private:
    QPointer<ThreadStore> m_threads;
    Move m_move;
};

} // namespace vesk

#pragma once

#include "model/WorkThread.h"

#include <QList>
#include <QObject>

#include <functional>

namespace vesk {

class Clock;
class HomeRowList;
class HomeRows;
class OpenThreadID;
class SeeAllControl;
class ThreadStore;

// The closed section's list: the first two closed threads as quiet reopen-only rows,
// all of them (up to 200) while unfolded, and the see-all control from three threads
// on. The unfolded flag is the page's; the list reads and flips it through closures.
class ClosedList final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/home/HomeRowList.h")
    Q_MOC_INCLUDE("views/home/SeeAllControl.h")
    Q_PROPERTY(vesk::HomeRowList* rows READ rows CONSTANT)
    Q_PROPERTY(vesk::SeeAllControl* seeAll READ seeAll CONSTANT)
    Q_PROPERTY(bool showsButton READ showsButton NOTIFY changed)

public:
    static constexpr int foldedRows = 2;
    static constexpr int maxRows = 200;

    ClosedList(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock, std::function<bool()> showAll,
        std::function<void(bool)> setShowAll, QObject* parent = nullptr);

    HomeRowList* rows() const { return m_rows; }
    SeeAllControl* seeAll() const { return m_seeAll; }
    bool showsButton() const { return showsButton(m_threads.size()); }

    // The closed threads in the order the section gives them, with the rows' inputs.
    void update(const QList<WorkThread>& closed, const HomeRows& rows);
    // The flag changed: show more or fewer rows.
    void refresh();

    // The rows shown: the first 2, or the first 200 while unfolded.
    static QList<WorkThread> shown(const QList<WorkThread>& closed, bool showAll);
    // The control shows from three threads on.
    static bool showsButton(qsizetype count) { return count > foldedRows; }

signals:
    void changed();

private:
    void sync();

    HomeRowList* m_rows;
    SeeAllControl* m_seeAll;
    std::function<bool()> m_showAll;
    QList<WorkThread> m_threads;
    std::function<void()> m_resync;
};

} // namespace vesk

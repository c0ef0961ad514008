#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OtherThreadRow.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadTabs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class Clock;
class OpenThreadID;
class ThreadStore;

// One thread as a start card shows it: the large pick-up thread or a row of the list
// under it. It holds the texts of one drawing and the thread's tab list; what a click
// does is the card's.
class StartThread final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString threadID READ threadID CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool showsLine READ showsLine CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(bool showsPlace READ showsPlace CONSTANT)
    Q_PROPERTY(QString lead READ lead CONSTANT)
    Q_PROPERTY(QString placeText READ placeText CONSTANT)
    Q_PROPERTY(QString placeBundleID READ placeBundleID CONSTANT)
    Q_PROPERTY(QString placeTooltip READ placeTooltip CONSTANT)
    Q_PROPERTY(bool hasNote READ hasNote CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString noteTag READ noteTag CONSTANT)
    Q_PROPERTY(bool hasSub READ hasSub CONSTANT)
    Q_PROPERTY(QString sub READ sub CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(vesk::ThreadTabs* tabs READ tabs CONSTANT)
    Q_PROPERTY(vesk::NoteLine* noteLine READ noteLine CONSTANT)
    Q_PROPERTY(vesk::ThreadHero* hero READ hero CONSTANT)
    Q_PROPERTY(vesk::OtherThreadRow* row READ row CONSTANT)

public:
    struct Texts {
        std::optional<QString> line;       // under the title, instead of the place
        std::optional<QString> bundleID;   // the place line's icon
        QString lead;                      // before the place line
        std::optional<QString> note;
        std::optional<QString> sub;        // a row's second line
        std::optional<QString> help;       // a row's hover text
    };

    StartThread(WorkThread thread, QList<DayEntry> shown, Texts texts, TabsPlace place, OpenThreadID& openID,
                const Clock& clock, QObject* parent = nullptr);

    // What activating the title or the row does, and what opening one tab does.
    std::function<void()> activateAction;
    std::function<void(const WorkThread::Location&)> openTabAction;

    const WorkThread& thread() const { return m_thread; }
    QString threadID() const { return m_thread.id; }
    QString title() const { return m_thread.title; }
    bool showsLine() const { return m_texts.line.has_value(); }
    QString line() const { return m_texts.line.value_or(QString()); }
    bool showsPlace() const { return !showsLine() && m_thread.lastLocation.has_value(); }
    QString lead() const { return m_texts.lead; }
    QString placeText() const;
    QString placeBundleID() const;
    QString placeTooltip() const;
    bool hasNote() const { return m_texts.note.has_value(); }
    QString note() const { return m_texts.note.value_or(QString()); }
    QString noteTag() const { return QStringLiteral("Your note"); }
    bool hasSub() const { return m_texts.sub.has_value(); }
    QString sub() const { return m_texts.sub.value_or(QString()); }
    QString help() const { return m_texts.help.value_or(QString()); }
    ThreadTabs* tabs() const { return m_tabs; }
    // The note under a large thread, read only; none for a row or without a note.
    NoteLine* noteLine() const { return m_noteLine; }
    void setNoteLine(NoteLine* line) { m_noteLine = line; }
    // The shared heading of the large thread (at the section size, its title picks it
    // up, its icons are this thread's tab list), or the shared row of a list thread
    // (its title, `sub`, `help`, its own tab list, a click picks it up). The card makes
    // the one it draws, once.
    ThreadHero* hero() const { return m_hero; }
    void makeHero(ThreadStore& threads);
    OtherThreadRow* row() const { return m_row; }
    void makeRow(OpenThreadID& openID, const Clock& clock);

    Q_INVOKABLE void activate();

private:
    WorkThread m_thread;
    Texts m_texts;
    QList<DayEntry> m_shown;
    ThreadTabs* m_tabs;
    NoteLine* m_noteLine = nullptr;
    ThreadHero* m_hero = nullptr;
    OtherThreadRow* m_row = nullptr;
};

} // namespace vesk

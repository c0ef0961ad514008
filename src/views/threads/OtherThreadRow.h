#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"
#include "views/threads/ContextMenu.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vesk {

class Clock;
class OpenThreadID;
class ThreadTabs;

// One row for a thread other than the one a card is about: its title, its tab icons or
// a short place text, and a time. A click, Return on the focused row, the accessibility
// action and the context menu's "Pick up" each call `action` once.
class OtherThreadRow final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/threads/ThreadTabs.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString secondLine READ secondLine CONSTANT)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)
    Q_PROPERTY(QString pickUpText READ pickUpText CONSTANT)
    Q_PROPERTY(vesk::ThreadTabs* tabs READ tabs CONSTANT)

public:
    struct Options {
        std::optional<QString> sub;
        std::optional<QString> trailing;
        std::optional<QString> help;
    };
    using OpenTab = std::function<void(const WorkThread::Location&)>;

    OtherThreadRow(WorkThread thread, QList<DayEntry> entries, OpenThreadID& openID, const Clock& clock,
        OpenTab openTab, Options options, std::function<void()> action, QObject* parent = nullptr);

    QString title() const { return m_thread.title; }
    QString secondLine() const { return secondLineText(m_thread, m_options.sub); }
    QString timeText() const;
    QString tooltip() const { return tooltipText(m_options.help, secondLine()); }
    static QString pickUpText() { return QStringLiteral("Pick up"); }
    ThreadTabs* tabs() const { return m_tabs; }

    // `sub`, else the place text of the thread's last place, else nothing.
    static QString secondLineText(const WorkThread& thread, const std::optional<QString>& sub);
    // `help`, else the second line, then "Click to pick it up" on a line of its own.
    static QString tooltipText(const std::optional<QString>& help, const QString& secondLine);
    QList<ContextMenu::Entry> contextMenuEntries() const;

    // A click, the accessibility action, or the menu's entry: picks the thread up.
    Q_INVOKABLE void activate();
    // Return on the focused row picks up; the Menu key and Shift+F10 show the menu at
    // (x, y) on the screen. True when the key was handled.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, double x, double y);
    Q_INVOKABLE void showContextMenu(double x, double y, bool byKeyboard = false);
    // The times move on with the clock; the caller calls this on its refresh.
    void refreshTime() { emit changed(); }

signals:
    void changed();

private:
    WorkThread m_thread;
    QList<DayEntry> m_entries;
    const Clock& m_clock;
    Options m_options;
    std::function<void()> m_action;
    ThreadTabs* m_tabs;
};

} // namespace vesk

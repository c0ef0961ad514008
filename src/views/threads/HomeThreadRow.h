#pragma once

#include "model/WorkThread.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class ThreadName;
class ThreadStore;
class ThreadTabs;

// One thread's row in the Home window's home tab: the renamable name with its
// "Tomorrow" badge and "new" tag, the tab icons or a place text, and a time; under the
// pointer or with focus its own buttons show over the right end. A normal row picks
// the thread up; a reopen-only row (a thread no longer open) reopens it through
// `close`. Every change goes through the caller's closures, except the rename.
class HomeThreadRow final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/threads/ThreadName.h")
    Q_MOC_INCLUDE("views/threads/ThreadTabs.h")
    Q_PROPERTY(vesk::ThreadName* name READ name CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Where a view sends the keyboard to this row: "row:<id>", or "closed:<id>" for a
    // reopen-only row.
    Q_PROPERTY(QString keyboardKey READ keyboardKey CONSTANT)
    Q_PROPERTY(bool reopenOnly READ reopenOnly CONSTANT)
    Q_PROPERTY(double nameOpacity READ nameOpacity CONSTANT)
    Q_PROPERTY(bool showsTomorrow READ showsTomorrow CONSTANT)
    Q_PROPERTY(QString tomorrowText READ tomorrowText CONSTANT)
    Q_PROPERTY(bool showsNew READ showsNew CONSTANT)
    Q_PROPERTY(vesk::ThreadTabs* tabs READ tabs CONSTANT)
    Q_PROPERTY(bool showsIcons READ showsIcons NOTIFY changed)
    Q_PROPERTY(double iconsOpacity READ iconsOpacity CONSTANT)
    Q_PROPERTY(QString secondLine READ secondLine CONSTANT)
    Q_PROPERTY(QString secondLineTooltip READ secondLineTooltip CONSTANT)
    Q_PROPERTY(QString time READ time CONSTANT)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)
    Q_PROPERTY(bool highlights READ highlights CONSTANT)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY changed)
    Q_PROPERTY(bool rowFocused READ rowFocused WRITE setRowFocused NOTIFY changed)
    Q_PROPERTY(bool showsControls READ showsControls NOTIFY changed)
    Q_PROPERTY(QVariantList controls READ controlRows CONSTANT)
    Q_PROPERTY(QString removeHelp READ removeHelp CONSTANT)
    Q_PROPERTY(QString removeMenuName READ removeMenuName CONSTANT)
    Q_PROPERTY(QStringList accessibleActionNames READ accessibleActionNames CONSTANT)

public:
    struct Options {
        bool quiet = false;
        QString sub;
        std::optional<QString> subHelp;
        QString time;
        bool reopenOnly = false;
        // The thread's tab switch; not owned.
        ThreadTabs* tabs = nullptr;
        bool canOpen = true;
        bool tomorrow = false;
        bool operator==(const Options&) const = default;
    };
    struct Actions {
        std::function<void()> open;
        // Closes the thread; reopen-only rows bind it to reopening.
        std::function<void()> close;
        // Absent: the row offers no removal.
        std::function<void()> remove;
    };
    struct MenuItem {
        QString text;
        bool destructive = false;
        std::function<void()> action;
    };
    // One of the buttons over the row's right end: a plain button, or the remove menu
    // (the trash icon whose one entry removes).
    struct Control {
        enum class Kind { button, removeMenu };
        Kind kind = Kind::button;
        QString text;
        QString help;
        std::function<void()> action;
    };

    HomeThreadRow(WorkThread thread, ThreadStore& threads, Options options, Actions actions, QObject* parent = nullptr);

    const WorkThread& thread() const { return m_thread; }
    const Options& options() const { return m_options; }
    // A list that keeps this row for an unchanged thread hands it the new operations.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    ThreadName* name() const { return m_name; }
    QString title() const { return m_thread.title; }
    QString keyboardKey() const
    {
        return (m_options.reopenOnly ? QStringLiteral("closed:") : QStringLiteral("row:")) + m_thread.id;
    }
    bool reopenOnly() const { return m_options.reopenOnly; }
    double nameOpacity() const { return m_options.quiet ? 0.6 : 1; }
    bool showsTomorrow() const { return m_options.tomorrow && !m_options.reopenOnly; }
    static QString tomorrowText() { return QStringLiteral("Tomorrow"); }
    bool showsNew() const { return !m_options.reopenOnly && m_thread.isUnsettled(); }
    ThreadTabs* tabs() const { return m_tabs.data(); }
    bool showsIcons() const;
    double iconsOpacity() const { return m_options.quiet || m_options.reopenOnly ? 0.6 : 1; }
    QString secondLine() const { return m_options.canOpen ? m_options.sub : QStringLiteral("No tabs yet"); }
    QString secondLineTooltip() const { return m_options.subHelp.value_or(m_options.sub); }
    QString time() const { return m_options.time; }
    QString tooltip() const;
    // Only normal rows light up under the pointer.
    bool highlights() const { return !m_options.reopenOnly; }
    bool hover() const { return m_hover; }
    void setHover(bool hover);
    bool rowFocused() const { return m_rowFocused; }
    void setRowFocused(bool focused);
    bool showsControls() const { return m_hover || m_rowFocused; }
    static QString removeHelp();
    static QString closeHelp();
    QString removeMenuName() const { return QStringLiteral("Remove from Vesk ") + m_thread.title; }

    QList<MenuItem> contextMenuItems() const;
    QList<Control> hoverControls() const;
    QList<MenuItem> removeMenu() const;
    // The named accessibility actions, in order, each with what it does.
    QList<MenuItem> accessibilityActions();
    QStringList accessibleActionNames();
    // An assistive tool ran the named action at `index` of the list above.
    Q_INVOKABLE void runAccessibleAction(int index);

    // A click on the row: picks the thread up when the row can.
    Q_INVOKABLE void openIfAllowed();
    Q_INVOKABLE void toggleTabsIfAllowed();
    // Return on the focused row (always handled) and the context-menu keys.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, double x, double y);
    // The menus, opened by the pointer or, `byKeyboard`, by a key.
    Q_INVOKABLE void showContextMenu(double x, double y, bool byKeyboard = false);
    Q_INVOKABLE void runControl(int index);
    Q_INVOKABLE void showRemoveMenu(double x, double y, bool byKeyboard = false);

signals:
    void changed();

private:
    bool picksUp() const { return !m_options.reopenOnly && m_options.canOpen; }
    QVariantList controlRows() const;
    static void popup(const QList<MenuItem>& items, double x, double y, bool byKeyboard);

    WorkThread m_thread;
    Options m_options;
    Actions m_actions;
    QPointer<ThreadTabs> m_tabs;
    ThreadName* m_name;
    bool m_hover = false;
    bool m_rowFocused = false;
};

} // namespace vesk

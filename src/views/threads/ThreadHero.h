#pragma once

#include "model/WorkThread.h"
#include "texts/PlaceTexts.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace vesk {

class ThreadName;
class ThreadStore;
class ThreadTabs;

// The large head of one thread: an optional small heading, the thread mark beside the
// renamable name, then a one-line message or the thread's last place, and the caller's
// tab icons when given. It holds no state; renaming belongs to its `ThreadName`.
class ThreadHero final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/threads/ThreadName.h")
    Q_MOC_INCLUDE("views/threads/ThreadTabs.h")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool showsLabel READ showsLabel CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double markTopInset READ markTopInset CONSTANT)
    Q_PROPERTY(vesk::ThreadName* name READ name CONSTANT)
    Q_PROPERTY(bool showsLine READ showsLine CONSTANT)
    Q_PROPERTY(QString line READ lineText CONSTANT)
    Q_PROPERTY(bool showsPlace READ showsPlace NOTIFY changed)
    Q_PROPERTY(QString placeBundleID READ placeBundleID NOTIFY changed)
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    Q_PROPERTY(QString placeTooltip READ placeTooltip NOTIFY changed)
    Q_PROPERTY(QString lead READ lead CONSTANT)
    Q_PROPERTY(vesk::ThreadTabs* tabs READ tabs CONSTANT)
    Q_PROPERTY(bool showsTabs READ showsTabs NOTIFY changed)

public:
    struct Options {
        QString label;
        std::optional<QString> bundleID;
        std::optional<QString> lead;
        std::optional<QString> time;
        int size = 26;
        bool eyebrow = false;
        // The caller's tab switch, shown under the place; not owned.
        ThreadTabs* tabs = nullptr;
        std::optional<QString> line;
        std::function<void()> opens;
    };

    ThreadHero(WorkThread thread, ThreadStore& threads, Options options, QObject* parent = nullptr);

    QString label() const { return m_options.label; }
    bool showsLabel() const { return !m_options.label.isEmpty(); }
    double spacing() const { return m_options.eyebrow ? 8 : 4; }
    double markTopInset() const { return markInset(m_options.size); }
    ThreadName* name() const { return m_name; }
    bool showsLine() const { return m_options.line.has_value(); }
    QString lineText() const { return m_options.line.value_or(QString()); }
    // The last place shows only without a line.
    bool showsPlace() const { return !showsLine() && m_thread.lastLocation.has_value(); }
    QString placeBundleID() const { return placeLine().bundleID; }
    QString placeText() const { return placeLine().text; }
    QString placeTooltip() const { return placeLine().tooltip; }
    QString lead() const { return m_options.lead.value_or(QString()); }
    ThreadTabs* tabs() const { return m_tabs.data(); }
    // The caller's switch shows only while the thread has tabs: a switch over none would
    // read "0 tabs" and do nothing.
    bool showsTabs() const;

    // The mark sits lower beside the large title: 9 at the hero size, 4 otherwise.
    static double markInset(int size) { return size == 26 ? 9 : 4; }

signals:
    void changed();

private:
    PlaceLineTexts placeLine() const;
    void reload();

    WorkThread m_thread;
    QPointer<ThreadStore> m_threads;
    Options m_options;
    QPointer<ThreadTabs> m_tabs;
    ThreadName* m_name;
};

} // namespace vesk

#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace vesk {

// The accessibility trees of other applications: elements with a role, texts, a frame,
// a parent and children; the hit test, the press action and the document of a window.
//
// Every call may be made from any thread. A real back end runs each of its calls on its
// own worker and bounds it by the messaging time-out; a call that fails or runs into
// the time-out gives the absent value (no element, nothing, an empty list, false) and
// is never logged.
class AccessibilityTree {
public:
    // The back end's own node behind an element.
    class Node {
    public:
        virtual ~Node() = default;
        // True when both stand for the same element of the same application.
        virtual bool sameAs(const Node& other) const = 0;
    };

    // A handle of one element; empty when there is none. Cheap to copy.
    class Element {
    public:
        Element() = default;
        explicit Element(std::shared_ptr<const Node> node)
            : m_node(std::move(node))
        {
        }
        explicit operator bool() const { return m_node != nullptr; }
        const Node* node() const { return m_node.get(); }
        // Element identity: the same element of the same application.
        bool operator==(const Element& other) const
        {
            if (!m_node || !other.m_node)
                return m_node == other.m_node;
            return m_node == other.m_node || m_node->sameAs(*other.m_node);
        }

    private:
        std::shared_ptr<const Node> m_node;
    };

    // The texts an element may carry, in the platform's terms: its text contents, its
    // accessible name and its accessible description.
    enum class Text { Value, Title, Description };

    virtual ~AccessibilityTree() = default;

    // Whether the trees of other applications can be read now: the accessibility bus
    // answers and accessibility is switched on for the session. Cheap enough to ask
    // once a second.
    virtual bool isTrusted() = 0;
    // Switches accessibility on for the session. Only ever called on the user's explicit
    // request (the permission action of the setup and settings pages); true when the
    // switch took.
    virtual bool requestAccess() = 0;
    // Bounds every later call to another application (seconds).
    virtual void setMessagingTimeout(double seconds) = 0;

    // The application element of a process; empty when the process exposes no tree.
    virtual Element application(qint64 pid) = 0;
    // The process id behind an element; nothing when it cannot be told.
    virtual std::optional<qint64> processID(const Element& element) = 0;
    // Lets an application expose its tree where it does so only on request. Platforms
    // without such a per-application switch do nothing.
    virtual void allowManualAccessibility(const Element& application) = 0;
    // Notes that the application of a process is asked to expose its tree: true the first
    // time for that process, false after. The program keeps one tree for its run, so an
    // application is asked once per process and run.
    bool firstManualRequest(qint64 pid)
    {
        std::lock_guard lock(m_manualMutex);
        if (m_manualRequested.contains(pid))
            return false;
        m_manualRequested.insert(pid);
        return true;
    }

    // The application's focused window; empty when none is.
    virtual Element focusedWindow(const Element& application) = 0;
    // The application's top-level windows in the application's order.
    virtual QList<Element> windows(const Element& application) = 0;
    // The application's menu bar; empty when it shows none.
    virtual Element menuBar(const Element& application) = 0;

    virtual Element parent(const Element& element) = 0;
    virtual QList<Element> children(const Element& element) = 0;
    // The role name; nothing when unreadable.
    virtual std::optional<QString> role(const Element& element) = 0;
    // A finer kind within the role (for a window: what sort of window); nothing when the
    // element has none.
    virtual std::optional<QString> subrole(const Element& element) = 0;
    // The element's stable identifier given by its application; nothing when it has none.
    virtual std::optional<QString> identifier(const Element& element) = 0;
    virtual std::optional<QString> text(const Element& element, Text which) = 0;
    // True when the user can type into the element (whatever its role says).
    virtual bool isEditable(const Element& element) = 0;
    // Position and size in screen coordinates (origin top left, y downward).
    virtual std::optional<QRectF> frame(const Element& element) = 0;

    // The deepest element of the application at a screen point; empty when none.
    virtual Element elementAt(const Element& application, QPointF point) = 0;
    // Performs the element's default action (press, click, activate); true when the
    // application reported success.
    virtual bool press(const Element& element) = 0;
    // The address of the document a window shows, as the application reports it (a
    // file or web address); nothing when it names none. Looks at the window itself and
    // at a bounded number of elements below it, never at the whole tree. A document
    // that describes the application's own interface (a browser's window) is not what
    // the window shows: the look goes on below it, to the page of the selected tab.
    virtual std::optional<QString> document(const Element& window) = 0;

private:
    std::mutex m_manualMutex;
    QSet<qint64> m_manualRequested;
};

} // namespace vesk

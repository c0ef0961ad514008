#pragma once

#include "platform/AccessibilityTree.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <mutex>
#include <vector>

namespace vesk {

// What a scripted element shows; every field is optional.
struct FakeElementProps {
    std::optional<QString> role{};
    std::optional<QString> subrole{};
    std::optional<QString> identifier{};
    std::optional<QString> value{};
    std::optional<QString> title{};
    std::optional<QString> description{};
    bool editable = false;
    std::optional<QRectF> frame{};
    std::optional<QString> document{};
    bool pressWorks = true;
};

// A scripted accessibility tree: tests add applications and elements by hand, change
// them between calls and count what was asked. Safe to call from any thread.
class FakeAccessibilityTree final : public AccessibilityTree {
public:
    using Id = int;

    using Props = FakeElementProps;

    bool trusted = true;
    bool accessRequested = false;
    double timeout = 0;

    // A new application element for `pid`; its windows and other elements are added
    // below it with add().
    Id addApplication(qint64 pid, Props props = {})
    {
        std::lock_guard lock(m_mutex);
        const Id id = newNode(std::move(props), -1, pid);
        m_apps.insert(pid, id);
        return id;
    }
    // A new element, the last child of `parent`.
    Id add(Id parent, Props props)
    {
        std::lock_guard lock(m_mutex);
        const Id id = newNode(std::move(props), parent, m_nodes[size_t(parent)].pid);
        m_nodes[size_t(parent)].children.push_back(id);
        return id;
    }
    // Replaces an element's properties (its place in the tree stays).
    void set(Id id, Props props)
    {
        std::lock_guard lock(m_mutex);
        m_nodes[size_t(id)].props = std::move(props);
    }
    Props props(Id id)
    {
        std::lock_guard lock(m_mutex);
        return m_nodes[size_t(id)].props;
    }
    // Takes an element out of its parent's children (it keeps its parent link, as a
    // stale element of a real tree would).
    void detach(Id id)
    {
        std::lock_guard lock(m_mutex);
        auto& siblings = m_nodes[size_t(m_nodes[size_t(id)].parent)].children;
        std::erase(siblings, id);
    }
    // The application of `pid` quits after `afterCalls` more calls to the tree: from then
    // on it and each of its elements answer nothing, as those of a program that has left
    // the accessibility bus.
    void goAway(qint64 pid, int afterCalls = 0)
    {
        std::lock_guard lock(m_mutex);
        m_leaving = pid;
        m_callsLeft = afterCalls;
    }
    void setFocusedWindow(Id app, std::optional<Id> window)
    {
        std::lock_guard lock(m_mutex);
        m_focused[app] = window.value_or(-1);
    }
    void setMenuBar(Id app, Id bar)
    {
        std::lock_guard lock(m_mutex);
        m_menuBars[app] = bar;
    }

    Element element(Id id) const { return Element(std::make_shared<FakeNode>(id)); }
    static Id idOf(const Element& e)
    {
        const auto* n = dynamic_cast<const FakeNode*>(e.node());
        return n ? n->id : -1;
    }

    // Counters of the calls made, for tests of how much a search looks at.
    int childrenCalls = 0;
    int roleCalls = 0;
    int hitTests = 0;
    std::atomic<int> documentCalls{0};
    QList<Id> pressed;
    QList<Id> manualAllowed;

    bool isTrusted() override { return trusted; }
    bool requestAccess() override
    {
        accessRequested = true;
        return true;
    }
    void setMessagingTimeout(double seconds) override { timeout = seconds; }

    Element application(qint64 pid) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const auto it = m_apps.constFind(pid);
        return it == m_apps.constEnd() || m_gone.contains(pid) ? Element() : element(*it);
    }
    std::optional<qint64> processID(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        return n ? std::optional<qint64>(n->pid) : std::nullopt;
    }
    void allowManualAccessibility(const Element& app) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        manualAllowed.append(idOf(app));
    }
    Element focusedWindow(const Element& app) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Id w = find(app) ? m_focused.value(idOf(app), -1) : -1;
        return w < 0 ? Element() : element(w);
    }
    QList<Element> windows(const Element& app) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        QList<Element> out;
        if (const Entry* n = find(app))
            for (Id c : n->children)
                out.append(element(c));
        return out;
    }
    Element menuBar(const Element& app) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Id b = find(app) ? m_menuBars.value(idOf(app), -1) : -1;
        return b < 0 ? Element() : element(b);
    }
    Element parent(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        return n && n->parent >= 0 ? element(n->parent) : Element();
    }
    QList<Element> children(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        ++childrenCalls;
        QList<Element> out;
        if (const Entry* n = find(e))
            for (Id c : n->children)
                out.append(element(c));
        return out;
    }
    std::optional<QString> role(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        ++roleCalls;
        const Entry* n = find(e);
        return n ? n->props.role : std::nullopt;
    }
    std::optional<QString> subrole(const Element& e) override { return field(e, &Props::subrole); }
    std::optional<QString> identifier(const Element& e) override { return field(e, &Props::identifier); }
    std::optional<QString> text(const Element& e, Text which) override
    {
        switch (which) {
        case Text::Value:
            return field(e, &Props::value);
        case Text::Title:
            return field(e, &Props::title);
        case Text::Description:
            return field(e, &Props::description);
        }
        return std::nullopt;
    }
    bool isEditable(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        return n && n->props.editable;
    }
    std::optional<QRectF> frame(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        return n ? n->props.frame : std::nullopt;
    }
    // The deepest element whose frame holds the point, the later sibling winning (it
    // lies on top), searched from the application's windows down.
    Element elementAt(const Element& app, QPointF point) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        ++hitTests;
        const Entry* n = find(app);
        if (!n)
            return {};
        Id found = -1;
        std::vector<Id> level = n->children;
        while (!level.empty()) {
            Id next = -1;
            for (auto it = level.rbegin(); it != level.rend(); ++it) {
                const auto& f = m_nodes[size_t(*it)].props.frame;
                if (f && f->contains(point)) {
                    next = *it;
                    break;
                }
            }
            if (next < 0)
                break;
            found = next;
            level = m_nodes[size_t(next)].children;
        }
        return found < 0 ? Element() : element(found);
    }
    bool press(const Element& e) override
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        if (!n)
            return false;
        pressed.append(idOf(e));
        return n->props.pressWorks;
    }
    std::optional<QString> document(const Element& window) override
    {
        ++documentCalls;
        return field(window, &Props::document);
    }

private:
    struct FakeNode final : Node {
        explicit FakeNode(Id i)
            : id(i)
        {
        }
        Id id;
        bool sameAs(const Node& other) const override
        {
            const auto* o = dynamic_cast<const FakeNode*>(&other);
            return o && o->id == id;
        }
    };
    struct Entry {
        Props props;
        Id parent = -1;
        qint64 pid = 0;
        std::vector<Id> children;
    };

    Id newNode(Props props, Id parent, qint64 pid)
    {
        m_nodes.push_back(Entry{std::move(props), parent, pid, {}});
        return Id(m_nodes.size() - 1);
    }
    const Entry* find(const Element& e) const
    {
        const Id id = idOf(e);
        if (id < 0 || size_t(id) >= m_nodes.size() || m_gone.contains(m_nodes[size_t(id)].pid))
            return nullptr;
        return &m_nodes[size_t(id)];
    }
    // Every call to the tree counts towards an application's going (goAway); called with
    // the lock held, before the call looks anything up.
    void countCall()
    {
        if (m_leaving && m_callsLeft-- <= 0) {
            m_gone.insert(*m_leaving);
            m_leaving.reset();
        }
    }
    std::optional<QString> field(const Element& e, std::optional<QString> Props::*member)
    {
        std::lock_guard lock(m_mutex);
        countCall();
        const Entry* n = find(e);
        return n ? n->props.*member : std::nullopt;
    }

    std::mutex m_mutex;
    std::vector<Entry> m_nodes;
    QHash<qint64, Id> m_apps;
    QHash<Id, Id> m_focused;
    QHash<Id, Id> m_menuBars;
    QSet<qint64> m_gone;
    std::optional<qint64> m_leaving;
    int m_callsLeft = 0;
};

} // namespace vesk

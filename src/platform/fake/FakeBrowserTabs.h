#pragma once

#include "platform/BrowserTabs.h"

#include <QHash>
#include <QPair>

#include <atomic>
#include <mutex>

namespace vesk {

// Scripted browser answers per bundle id; safe to call from the browser worker.
class FakeBrowserTabs final : public BrowserTabs {
public:
    std::atomic<int> frontAsks{0};
    std::atomic<int> listAsks{0};

    std::optional<FrontTabAnswer> frontTab(const QString& bundleID) override
    {
        ++frontAsks;
        std::lock_guard lock(m_mutex);
        const auto it = m_front.constFind(bundleID);
        return it == m_front.constEnd() ? std::nullopt : *it;
    }
    QList<ListedTab> listTabs(const QString& bundleID) override
    {
        ++listAsks;
        std::lock_guard lock(m_mutex);
        return m_tabs.value(bundleID);
    }
    bool activateTab(const QString& bundleID, int window, int tab) override
    {
        std::lock_guard lock(m_mutex);
        m_activated.append({bundleID, {window, tab}});
        return m_activateWorks;
    }

    std::optional<bool> pagesHidden(const QString& bundleID, qint64) override
    {
        std::lock_guard lock(m_mutex);
        return m_hidden.value(bundleID);
    }
    void setPagesHidden(const QString& bundleID, std::optional<bool> hidden)
    {
        std::lock_guard lock(m_mutex);
        m_hidden.insert(bundleID, hidden);
    }

    void setFrontTab(const QString& bundleID, std::optional<FrontTabAnswer> answer)
    {
        std::lock_guard lock(m_mutex);
        m_front.insert(bundleID, std::move(answer));
    }
    void setTabs(const QString& bundleID, QList<ListedTab> tabs)
    {
        std::lock_guard lock(m_mutex);
        m_tabs.insert(bundleID, std::move(tabs));
    }
    void setActivateWorks(bool works)
    {
        std::lock_guard lock(m_mutex);
        m_activateWorks = works;
    }
    // Every activation asked for: bundle id, (window, tab).
    QList<QPair<QString, QPair<int, int>>> activated()
    {
        std::lock_guard lock(m_mutex);
        return m_activated;
    }

private:
    std::mutex m_mutex;
    QHash<QString, std::optional<FrontTabAnswer>> m_front;
    QHash<QString, QList<ListedTab>> m_tabs;
    QHash<QString, std::optional<bool>> m_hidden;
    QList<QPair<QString, QPair<int, int>>> m_activated;
    bool m_activateWorks = true;
};

} // namespace vesk

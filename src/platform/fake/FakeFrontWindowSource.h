#pragma once

#include "platform/FrontWindowSource.h"

#include <QHash>

#include <atomic>
#include <functional>
#include <mutex>

namespace vesk {

// Scripted window texts per process id; safe to call from the accessibility worker.
class FakeFrontWindowSource final : public FrontWindowSource {
public:
    std::atomic<bool> trusted{true};
    std::atomic<int> reads{0};
    double timeout = 0;

    bool isTrusted() const override { return trusted; }
    void setMessagingTimeout(double seconds) override { timeout = seconds; }

    WindowTexts focusedWindow(const RunningApp& app) override
    {
        ++reads;
        std::function<void()> hook;
        WindowTexts texts;
        {
            std::lock_guard lock(m_mutex);
            texts = m_windows.value(app.pid);
            hook = m_onRead;
        }
        if (hook)
            hook();
        return texts;
    }

    // What the source knows without a read, per process id (none by default).
    std::optional<WindowTexts> knownWindow(const RunningApp& app) override
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_known.constFind(app.pid); it != m_known.constEnd())
            return *it;
        return std::nullopt;
    }
    void setKnown(qint64 pid, std::optional<WindowTexts> texts)
    {
        std::lock_guard lock(m_mutex);
        if (texts)
            m_known.insert(pid, *texts);
        else
            m_known.remove(pid);
    }

    void setWindow(qint64 pid, WindowTexts texts)
    {
        std::lock_guard lock(m_mutex);
        m_windows.insert(pid, std::move(texts));
    }
    void setWindow(qint64 pid, std::optional<QString> title, std::optional<QString> document = std::nullopt)
    {
        setWindow(pid, WindowTexts{std::move(title), std::move(document)});
    }
    // Runs on the worker during every read (for example to block it until a test lets go).
    void onRead(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_onRead = std::move(hook);
    }

private:
    std::mutex m_mutex;
    QHash<qint64, WindowTexts> m_windows;
    QHash<qint64, WindowTexts> m_known;
    std::function<void()> m_onRead;
};

} // namespace vesk

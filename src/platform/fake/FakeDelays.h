#pragma once

#include "platform/Delays.h"
#include "platform/fake/FakeClock.h"

#include <map>

namespace vesk {

// Delays that run when a test moves the fake clock past them.
class FakeDelays final : public Delays {
public:
    explicit FakeDelays(FakeClock& clock) : m_clock(clock) {}

    Handle after(double seconds, std::function<void()> work) override
    {
        const Handle h = ++m_next;
        m_pending[h] = Entry{m_clock.monotonicMs() + qint64(seconds * 1000.0 + 0.5), std::move(work)};
        return h;
    }
    void cancel(Handle handle) override { m_pending.erase(handle); }

    // Moves the clock forward, running each delay that comes due in time order.
    void advance(double seconds)
    {
        const qint64 end = m_clock.monotonicMs() + qint64(seconds * 1000.0 + 0.5);
        for (;;) {
            auto due = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (it->second.at <= end && (due == m_pending.end() || it->second.at < due->second.at))
                    due = it;
            if (due == m_pending.end())
                break;
            const qint64 at = due->second.at;
            auto work = std::move(due->second.work);
            m_pending.erase(due);
            if (at > m_clock.monotonicMs())
                m_clock.advance(double(at - m_clock.monotonicMs()) / 1000.0);
            work();
        }
        if (end > m_clock.monotonicMs())
            m_clock.advance(double(end - m_clock.monotonicMs()) / 1000.0);
    }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Entry {
        qint64 at = 0;
        std::function<void()> work;
    };
    FakeClock& m_clock;
    std::map<Handle, Entry> m_pending;
    Handle m_next = 0;
};

} // namespace vesk

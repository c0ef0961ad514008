#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vesk::test {

// Ends the test program as a failure when the test is still running after `seconds`:
// code that waits on the main thread for something that never comes (a keychain that
// does not answer) fails the test within that bound, not at ctest's time-out. Disarmed
// when it goes out of scope.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : m_name(currentTest())
    {
        m_thread = std::thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                return;
            std::fprintf(stderr, "%s: still running after %d s (a wait that never ends?): failed\n", m_name.c_str(),
                         seconds);
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static std::string currentTest()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("a test");
    }

    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace vesk::test

#pragma once

#include <QCoroTask>

#include <memory>

namespace vesk {

// The store operations a view started and does not wait for. A view starts each one
// and lets it run to its end on the main thread; the count tells tests when every one
// has ended. Each task guards its view itself, since it may outlive it.
class AccountTasks {
public:
    void launch(QCoro::Task<> task);
    // A task whose answer nobody reads.
    void launch(QCoro::Task<bool> task);
    int running() const { return *m_running; }

private:
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};

} // namespace vesk

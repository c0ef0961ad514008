#pragma once

#include <QEventLoop>
#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace vesk::test {

// Runs a coroutine to its end on the test's event loop and hands back its value, or
// rethrows what it threw (QCoro::waitFor never returns from a task that throws).
template <class T>
T settle(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    // A named coroutine object: its captures must outlive the suspended frame.
    auto body = [&]() -> QCoro::Task<void> {
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

} // namespace vesk::test

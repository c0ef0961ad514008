#include "views/account/AccountTasks.h"

namespace vesk {

namespace {

QCoro::Task<> counted(QCoro::Task<> inner, std::shared_ptr<int> running)
{
    ++*running;
    co_await inner;
    --*running;
}

QCoro::Task<> dropped(QCoro::Task<bool> inner) { co_await inner; }

} // namespace

void AccountTasks::launch(QCoro::Task<> task) { counted(std::move(task), m_running); }

void AccountTasks::launch(QCoro::Task<bool> task) { counted(dropped(std::move(task)), m_running); }

} // namespace vesk

#pragma once

#include "views/account/AccountTasks.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace vesk {

class AccountStore;
class Clock;

// "Send a new code" under a code field: counts down 60 s from the last code the store
// sent, and stays disabled while the store is busy.
class ResendButton final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    using Send = std::function<QCoro::Task<>()>;
    ResendButton(AccountStore& account, const Clock& clock, Send send, QObject* parent = nullptr);

    int remaining() const;
    QString label() const;
    bool enabled() const;
    int running() const { return m_tasks.running(); }

    // Starts the send action; a disabled button starts nothing.
    Q_INVOKABLE void press();

signals:
    void changed();

private:
    QPointer<AccountStore> m_account;
    const Clock& m_clock;
    Send m_send;
    QTimer m_tick;
    AccountTasks m_tasks;
};

} // namespace vesk

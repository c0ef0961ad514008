#pragma once

#include "views/account/AccountTasks.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class AccountStore;
class Clock;
class ResendButton;

// Moves the account to a new address: step 1 asks for a code at the new address, step
// 2 takes the code. The step follows the store's pending address, so a panel opened
// while a change is pending opens in step 2.
class EmailChangePanel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE codeChanged NOTIFY codeTextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY changed)
    Q_PROPERTY(QString suggestionLabel READ suggestionLabel NOTIFY changed)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(QString problemText READ problemText NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QObject* resend READ resendObject CONSTANT)

public:
    // Called with the new address after a confirmed change, with none after Cancel.
    using Done = std::function<void(const std::optional<QString>&)>;
    EmailChangePanel(AccountStore& account, const Clock& clock, Done done, QObject* parent = nullptr);

    int step() const;
    QString pending() const;
    QString address() const { return m_address; }
    void setAddress(const QString& address);
    QString code() const { return m_code; }
    bool busy() const;
    QString suggestion() const;
    QString suggestionLabel() const;
    QString sendLabel() const;
    bool sendEnabled() const;
    QString problemText() const;
    QString message() const;
    QVariantMap texts() const;
    ResendButton* resend() const { return m_resend; }
    QObject* resendObject() const;
    int running() const;

    // Every change of the code field: keeps the first six numbers and confirms once the
    // sixth is in and the store is idle.
    Q_INVOKABLE void codeChanged(const QString& text);
    // The send button and Return in the address field.
    Q_INVOKABLE void send();
    Q_INVOKABLE void acceptSuggestion();
    // The Cancel buttons and Escape.
    Q_INVOKABLE void cancel();

signals:
    void changed();
    void codeTextChanged();
    // The view puts the focus into the shown field on the next turn of the loop.
    void focusRequested();

private:
    QCoro::Task<> confirm(QString digits, QString pending);

    QPointer<AccountStore> m_account;
    Done m_done;
    QString m_address;
    QString m_code;
    std::optional<QString> m_shownPending;
    ResendButton* m_resend = nullptr;
    AccountTasks m_tasks;
};

} // namespace vesk

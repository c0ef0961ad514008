#include "views/account/ResendButton.h"

#include "backend/AccountStore.h"
#include "model/Clock.h"
#include "views/account/AccountTexts.h"

namespace vesk {

ResendButton::ResendButton(AccountStore& account, const Clock& clock, Send send, QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_clock(clock)
    , m_send(std::move(send))
{
    connect(&account, &AccountStore::codeSentAtChanged, this, &ResendButton::changed);
    connect(&account, &AccountStore::busyChanged, this, &ResendButton::changed);
    // The countdown is redrawn once a second.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &ResendButton::changed);
    m_tick.start();
}

int ResendButton::remaining() const
{
    return m_account ? resendRemaining(m_account->codeSentAt(), m_clock.now()) : 0;
}

QString ResendButton::label() const { return resendLabel(remaining()); }

bool ResendButton::enabled() const { return remaining() <= 0 && m_account && !m_account->busy(); }

void ResendButton::press()
{
    if (!enabled() || !m_send)
        return;
    m_tasks.launch(m_send());
}

} // namespace vesk

#include "views/account/EmailChangePanel.h"

#include "backend/AccountStore.h"
#include "views/account/CodeDigits.h"
#include "views/account/EmailAddress.h"
#include "views/account/ProblemLine.h"
#include "views/account/ResendButton.h"

namespace vesk {

namespace {

// Parameters, not captures: they live in the coroutine's own frame.
QCoro::Task<> askForCode(QPointer<AccountStore> store, QString address)
{
    if (store)
        co_await store->changeEmail(address);
}

} // namespace

EmailChangePanel::EmailChangePanel(AccountStore& account, const Clock& clock, Done done, QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_done(std::move(done))
    , m_shownPending(account.newEmail())
{
    // A fresh code at the same pending address; the button is the panel's child.
    m_resend = new ResendButton(account, clock, [this] { return askForCode(m_account, pending()); }, this);
    connect(&account, &AccountStore::busyChanged, this, &EmailChangePanel::changed);
    connect(&account, &AccountStore::problemChanged, this, &EmailChangePanel::changed);
    connect(&account, &AccountStore::newEmailChanged, this, [this] {
        if (m_account && m_account->newEmail() != m_shownPending) {
            m_shownPending = m_account->newEmail();
            emit focusRequested();
        }
        emit changed();
    });
}

int EmailChangePanel::step() const { return m_account && m_account->newEmail() ? 2 : 1; }

QString EmailChangePanel::pending() const
{
    return m_account && m_account->newEmail() ? *m_account->newEmail() : QString();
}

void EmailChangePanel::setAddress(const QString& address)
{
    if (address == m_address)
        return;
    m_address = address;
    emit changed();
}

bool EmailChangePanel::busy() const { return m_account && m_account->busy(); }

QString EmailChangePanel::suggestion() const { return suggestEmail(m_address).value_or(QString()); }

QString EmailChangePanel::suggestionLabel() const
{
    const QString s = suggestion();
    return s.isEmpty() ? QString() : QStringLiteral("Did you mean ") + s + QLatin1Char('?');
}

QString EmailChangePanel::sendLabel() const
{
    return busy() ? QStringLiteral("Sending code\u2026") : QStringLiteral("Send code");
}

bool EmailChangePanel::sendEnabled() const { return !busy() && looksLikeEmail(m_address); }

QString EmailChangePanel::problemText() const { return m_account ? problemLineText(m_account->problem()) : QString(); }

QString EmailChangePanel::message() const
{
    return QStringLiteral("We sent a 6-digit code to ") + pending() + QStringLiteral(". Type it here to switch.");
}

QVariantMap EmailChangePanel::texts() const
{
    return {
        {QStringLiteral("addressLabel"), QStringLiteral("New email")},
        {QStringLiteral("addressPlaceholder"), QStringLiteral("you@company.com")},
        {QStringLiteral("codeLabel"), QStringLiteral("6-digit code")},
        {QStringLiteral("codePlaceholder"), QStringLiteral("000000")},
        {QStringLiteral("checking"), QStringLiteral("Checking\u2026")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
    };
}

QObject* EmailChangePanel::resendObject() const { return m_resend; }

int EmailChangePanel::running() const { return m_tasks.running() + m_resend->running(); }

void EmailChangePanel::codeChanged(const QString& text)
{
    if (text == m_code)
        return;
    const QString digits = codeDigits(text, CodeKeep::first);
    m_code = digits;
    emit codeTextChanged();
    if (codeLength(digits) == kCodeLength && m_account && !m_account->busy())
        m_tasks.launch(confirm(digits, pending()));
}

QCoro::Task<> EmailChangePanel::confirm(QString digits, QString pendingAddress)
{
    QPointer<EmailChangePanel> self(this);
    QPointer<AccountStore> account = m_account;
    const bool changed = co_await account->confirmEmailChange(digits);
    if (!self)
        co_return;
    if (changed) {
        if (m_done)
            m_done(pendingAddress);
    } else {
        m_code.clear();
        emit codeTextChanged();
    }
}

void EmailChangePanel::send()
{
    if (!m_account || !looksLikeEmail(m_address))
        return;
    m_tasks.launch(askForCode(m_account, m_address));
}

void EmailChangePanel::acceptSuggestion()
{
    const QString s = suggestion();
    if (!s.isEmpty())
        setAddress(s);
}

void EmailChangePanel::cancel()
{
    if (m_account)
        m_account->cancelEmailChange();
    if (m_done)
        m_done(std::nullopt);
}

} // namespace vesk

#include "views/account/YoureInPanel.h"

#include "backend/AccountStore.h"
#include "model/AppState.h"

namespace vesk {

YoureInPanel::YoureInPanel(AccountStore& account, AppState& state, QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_state(&state)
{
    connect(&account, &AccountStore::sessionChanged, this, &YoureInPanel::changed);
    connect(&state, &AppState::prefsChanged, this, &YoureInPanel::changed);
}

QString YoureInPanel::name() const { return m_state ? m_state->prefs().firstName : QString(); }

void YoureInPanel::setName(const QString& name)
{
    if (!m_state || name == this->name())
        return;
    Preferences p = m_state->prefs();
    p.firstName = name;
    m_state->setPrefs(p);
}

QString YoureInPanel::signedInAs() const
{
    const QString email = m_account && m_account->session() ? m_account->session()->email : QString();
    return QStringLiteral("Signed in as ") + email + QLatin1Char('.');
}

QVariantMap YoureInPanel::texts() const
{
    return {
        {QStringLiteral("title"), QStringLiteral("What should Vesk call you?")},
        {QStringLiteral("namePrompt"), QStringLiteral("Your name")},
        {QStringLiteral("differentAccount"), QStringLiteral("Use a different account")},
    };
}

void YoureInPanel::appeared()
{
    if (!m_state || !m_account || !m_state->prefs().firstName.isEmpty())
        return;
    const auto& profile = m_account->profile();
    if (!profile || !profile->name || profile->name->isEmpty())
        return;
    const QString full = *profile->name;
    const QStringList words = full.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    setName(words.isEmpty() ? full : words.first());
}

void YoureInPanel::saveName()
{
    if (!m_account)
        return;
    m_tasks.launch(m_account->saveProfile(name(), std::nullopt, std::nullopt));
}

void YoureInPanel::useDifferentAccount()
{
    if (m_account)
        m_tasks.launch(m_account->signOut(false));
}

} // namespace vesk

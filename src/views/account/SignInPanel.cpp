#include "views/account/SignInPanel.h"

#include "backend/AccountStore.h"
#include "model/Clock.h"
#include "views/account/AccountTexts.h"
#include "views/account/CodeDigits.h"
#include "views/account/EmailAddress.h"
#include "views/account/OpenMail.h"
#include "views/account/ProblemLine.h"
#include "views/account/ResendButton.h"

namespace vesk {

using Kind = AccountStore::Stage::Kind;

SignInPanel::SignInPanel(AccountStore& account, const Clock& clock, Opener& opener, AppCatalog& catalog,
                         QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_clock(clock)
    , m_opener(opener)
    , m_catalog(catalog)
{
    // The button is the panel's child, so the panel is there whenever it is pressed; it
    // sends to the address of the step it stands in.
    m_resend = new ResendButton(account, clock, [this] { return resendCode(codeAddress()); }, this);
    for (auto signal : {&AccountStore::busyChanged, &AccountStore::problemChanged, &AccountStore::codeSentAtChanged,
                        &AccountStore::gitHubWaitingChanged})
        connect(&account, signal, this, &SignInPanel::changed);
    connect(&account, &AccountStore::stageChanged, this, &SignInPanel::stageChanged);
    // The no-email hint depends on the time as well.
    m_hintTick.setInterval(5000);
    connect(&m_hintTick, &QTimer::timeout, this, &SignInPanel::changed);
    m_codeStep = account.stage().kind == Kind::codeSent;
    if (m_codeStep)
        m_hintTick.start();
    requestFocus(m_codeStep ? Field::code : Field::email);
}

void SignInPanel::stageChanged()
{
    const bool codeStep = m_account && m_account->stage().kind == Kind::codeSent;
    if (codeStep != m_codeStep) {
        m_codeStep = codeStep;
        if (codeStep)
            m_hintTick.start();
        else
            m_hintTick.stop();
        requestFocus(codeStep ? Field::code : Field::email);
    }
    emit changed();
}

void SignInPanel::requestFocus(Field field)
{
    m_focus = !m_takesKeyboard || m_takesKeyboard() ? field : Field::none;
    emit focusRequested();
}

void SignInPanel::setTakesKeyboard(std::function<bool()> when)
{
    m_takesKeyboard = std::move(when);
    if (m_takesKeyboard && !m_takesKeyboard())
        m_focus = Field::none;
}

QString SignInPanel::step() const { return m_codeStep ? QStringLiteral("code") : QStringLiteral("email"); }

QString SignInPanel::codeAddress() const
{
    return m_account && m_account->stage().kind == Kind::codeSent ? m_account->stage().email : QString();
}

void SignInPanel::setEmail(const QString& email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

QString SignInPanel::focusName() const
{
    switch (m_focus) {
    case Field::email: return QStringLiteral("email");
    case Field::code: return QStringLiteral("code");
    case Field::none: break;
    }
    return {};
}

bool SignInPanel::busy() const { return m_account && m_account->busy(); }

QString SignInPanel::suggestion() const { return suggestEmail(m_email).value_or(QString()); }

QString SignInPanel::suggestionLabel() const
{
    const QString s = suggestion();
    return s.isEmpty() ? QString() : QStringLiteral("Did you mean ") + s + QLatin1Char('?');
}

QString SignInPanel::sendLabel() const
{
    return busy() ? QStringLiteral("Sending code\u2026") : QStringLiteral("Continue with email");
}

QString SignInPanel::sendIcon() const { return busy() ? QString() : QStringLiteral("next"); }

bool SignInPanel::sendEnabled() const { return !busy() && looksLikeEmail(m_email); }

bool SignInPanel::gitHubEnabled() const { return !busy(); }

bool SignInPanel::gitHubWaiting() const { return m_account && !busy() && m_account->gitHubSignInPending(); }

QString SignInPanel::problemText() const { return m_account ? problemLineText(m_account->problem()) : QString(); }

QVariantList SignInPanel::sentToRuns() const
{
    return textRuns({{QStringLiteral("We sent a 6-digit code to "), false}, {codeAddress(), true},
                     {QStringLiteral("."), false}});
}

QString SignInPanel::inboxLabel() const
{
    return isGmailAddress(codeAddress()) ? QStringLiteral("Open Gmail") : QStringLiteral("Open Mail");
}

QString SignInPanel::noEmailHint() const
{
    if (!m_codeStep || !m_account)
        return {};
    return noEmailHintShows(m_account->codeSentAt(), m_clock.now(), m_code) ? noEmailHintText() : QString();
}

QString SignInPanel::inboxHelp() const { return inboxHelpText(); }

QVariantMap SignInPanel::texts() const
{
    return {
        {QStringLiteral("title"), QStringLiteral("Sign in to Vesk")},
        {QStringLiteral("subtitle"), QStringLiteral("Your account holds your email and computers. Never your work.")},
        {QStringLiteral("emailLabel"), QStringLiteral("Email")},
        {QStringLiteral("emailPlaceholder"), QStringLiteral("you@company.com")},
        {QStringLiteral("or"), QStringLiteral("or")},
        {QStringLiteral("gitHub"), QStringLiteral("Continue with GitHub")},
        {QStringLiteral("gitHubWaiting"), QStringLiteral("Waiting for GitHub in your browser\u2026")},
        {QStringLiteral("cancelGitHub"), QStringLiteral("Cancel")},
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("checkTitle"), QStringLiteral("Check your email")},
        {QStringLiteral("codeLabel"), QStringLiteral("6-digit code")},
        {QStringLiteral("codePlaceholder"), QStringLiteral("000000")},
        {QStringLiteral("checking"), QStringLiteral("Checking\u2026")},
        {QStringLiteral("differentEmail"), QStringLiteral("Use a different email")},
        {QStringLiteral("cantOpen"), QStringLiteral("Can't open this inbox?")},
    };
}

QObject* SignInPanel::resendObject() const { return m_resend; }

int SignInPanel::running() const { return m_tasks.running() + m_resend->running(); }

void SignInPanel::codeChanged(const QString& text)
{
    // The field echoing back what the panel wrote into it is no new typing.
    if (text == m_code)
        return;
    const QString digits = codeDigits(text, CodeKeep::last);
    m_code = digits;
    emit codeTextChanged();
    emit changed();
    if (codeLength(digits) == kCodeLength && m_account && !m_account->busy())
        m_tasks.launch(verify(digits));
}

QCoro::Task<> SignInPanel::verify(QString digits)
{
    QPointer<SignInPanel> self(this);
    QPointer<AccountStore> account = m_account;
    co_await account->verifyCode(digits);
    if (!self || !account)
        co_return;
    if (account->problem()) {
        m_code.clear();
        emit codeTextChanged();
        emit changed();
        requestFocus(Field::code);
    }
}

void SignInPanel::submitEmail()
{
    if (!m_account)
        return;
    if (!looksLikeEmail(m_email)) {
        // Only Return reaches this: the button is disabled for such a text.
        m_account->reportProblem(AuthError::server(QStringLiteral("email")));
        return;
    }
    m_tasks.launch(send(m_email));
}

QCoro::Task<> SignInPanel::send(QString address)
{
    QPointer<AccountStore> account = m_account;
    co_await account->sendCode(address);
}

QCoro::Task<> SignInPanel::resendCode(QString address)
{
    QPointer<AccountStore> account = m_account;
    m_code.clear();
    emit codeTextChanged();
    emit changed();
    if (account)
        co_await account->sendCode(address);
}

void SignInPanel::acceptSuggestion()
{
    const QString s = suggestion();
    if (!s.isEmpty())
        setEmail(s);
}

void SignInPanel::signInWithGitHub()
{
    if (m_account && gitHubEnabled())
        m_account->signInWithGitHub();
}

void SignInPanel::cancelGitHub()
{
    if (m_account)
        m_account->cancelGitHubSignIn();
}

void SignInPanel::openInbox() { openMail(codeAddress(), m_opener, m_catalog); }

void SignInPanel::useDifferentEmail()
{
    if (m_account)
        m_account->startOver();
    m_code.clear();
    emit codeTextChanged();
    emit changed();
    requestFocus(Field::email);
}

void SignInPanel::toggleInbox()
{
    m_showInbox = !m_showInbox;
    emit changed();
}

void SignInPanel::fieldFocused(const QString& field)
{
    m_focus = field == u"email" ? Field::email : field == u"code" ? Field::code : Field::none;
}

} // namespace vesk

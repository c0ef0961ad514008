#pragma once

#include "views/account/AccountTasks.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace vesk {

class AccountStore;
class AppCatalog;
class Clock;
class Opener;
class ResendButton;

// The sign-in panel: the e-mail step (an address and a code asked for, or GitHub) and
// the code step. Which step shows follows the store's stage, so a panel made while a
// code is pending opens in its code step. The panel owns only what is being typed.
class SignInPanel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(QString codeAddress READ codeAddress NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE codeChanged NOTIFY codeTextChanged)
    Q_PROPERTY(QString focus READ focusName NOTIFY focusRequested)
    Q_PROPERTY(bool showInbox READ showInbox NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY changed)
    Q_PROPERTY(QString suggestionLabel READ suggestionLabel NOTIFY changed)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)
    Q_PROPERTY(QString sendIcon READ sendIcon NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(bool gitHubEnabled READ gitHubEnabled NOTIFY changed)
    Q_PROPERTY(bool gitHubWaiting READ gitHubWaiting NOTIFY changed)
    Q_PROPERTY(QString problemText READ problemText NOTIFY changed)
    Q_PROPERTY(QVariantList sentToRuns READ sentToRuns NOTIFY changed)
    Q_PROPERTY(QString inboxLabel READ inboxLabel NOTIFY changed)
    Q_PROPERTY(QString noEmailHint READ noEmailHint NOTIFY changed)
    Q_PROPERTY(QString inboxHelp READ inboxHelp CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QObject* resend READ resendObject CONSTANT)

public:
    enum class Field { none, email, code };

    SignInPanel(AccountStore& account, const Clock& clock, Opener& opener, AppCatalog& catalog,
                QObject* parent = nullptr);

    QString step() const;
    QString codeAddress() const;
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString code() const { return m_code; }
    Field focus() const { return m_focus; }
    // When the panel may take the keyboard: a window that shows another sign-in panel
    // on screen keeps the keyboard there. Unset, always.
    void setTakesKeyboard(std::function<bool()> when);
    QString focusName() const;
    bool showInbox() const { return m_showInbox; }
    bool busy() const;
    QString suggestion() const;
    QString suggestionLabel() const;
    QString sendLabel() const;
    QString sendIcon() const;
    bool sendEnabled() const;
    bool gitHubEnabled() const;
    // A GitHub sign-in waits for the browser's answer.
    bool gitHubWaiting() const;
    QString problemText() const;
    QVariantList sentToRuns() const;
    QString inboxLabel() const;
    // Empty while the hint does not show.
    QString noEmailHint() const;
    QString inboxHelp() const;
    QVariantMap texts() const;
    ResendButton* resend() const { return m_resend; }
    QObject* resendObject() const;
    int running() const;

    // Every change of the code field, typed or pasted: keeps the last six numbers and
    // checks the code once the sixth is in and the store is idle.
    Q_INVOKABLE void codeChanged(const QString& text);
    Q_INVOKABLE void submitEmail();
    Q_INVOKABLE void acceptSuggestion();
    Q_INVOKABLE void signInWithGitHub();
    // The browser never says it was closed: the user ends the waiting here.
    Q_INVOKABLE void cancelGitHub();
    Q_INVOKABLE void openInbox();
    Q_INVOKABLE void useDifferentEmail();
    Q_INVOKABLE void toggleInbox();
    // The view reports where the keyboard focus went.
    Q_INVOKABLE void fieldFocused(const QString& field);

signals:
    void changed();
    void codeTextChanged();
    // The view puts the keyboard focus into this field on the next turn of the loop.
    void focusRequested();

private:
    void stageChanged();
    void requestFocus(Field field);
    QCoro::Task<> send(QString address);
    QCoro::Task<> verify(QString digits);
    QCoro::Task<> resendCode(QString address);

    QPointer<AccountStore> m_account;
    const Clock& m_clock;
    Opener& m_opener;
    AppCatalog& m_catalog;
    QString m_email;
    QString m_code;
    bool m_showInbox = false;
    Field m_focus = Field::none;
    std::function<bool()> m_takesKeyboard;
    bool m_codeStep = false;
    QTimer m_hintTick;
    ResendButton* m_resend = nullptr;
    AccountTasks m_tasks;
};

} // namespace vesk

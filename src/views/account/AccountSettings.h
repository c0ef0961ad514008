#pragma once

#include "views/account/AccountTasks.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class AccountStore;
class AppCatalog;
class AppState;
class Clock;
class EmailChangePanel;
class InlineName;
class Opener;
class ResendButton;
class SignInPanel;

// The account page of the settings: signed out it holds the sign-in panel; signed in,
// the account card (name, address and its change, signing this computer out), the list
// of the account's computers, and the deletion of the account; after a deletion, the
// deleted page for as long as the page lives. It owns only its editing state.
class AccountSettings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString face READ face NOTIFY changed)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(QString confirm READ confirmName NOTIFY changed)
    Q_PROPERTY(QString confirmQuestion READ confirmQuestion NOTIFY changed)
    Q_PROPERTY(bool changingEmail READ changingEmail NOTIFY changed)
    Q_PROPERTY(QString doneLine READ doneLine NOTIFY changed)
    Q_PROPERTY(QString deleting READ deletingName NOTIFY changed)
    Q_PROPERTY(QString deleteCode READ deleteCode WRITE deleteCodeChanged NOTIFY deleteCodeTextChanged)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QVariantList macs READ macRows NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString problemText READ problemText NOTIFY changed)
    Q_PROPERTY(QVariantList deleteCodeRuns READ deleteCodeRuns NOTIFY changed)
    Q_PROPERTY(bool deleteHasAddress READ deleteHasAddress NOTIFY changed)
    Q_PROPERTY(QString deleteLabel READ deleteLabel NOTIFY changed)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY changed)
    Q_PROPERTY(QString everywhereRefusedText READ everywhereRefusedText NOTIFY changed)
    Q_PROPERTY(QString keyringText READ keyringText NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QObject* signIn READ signInObject NOTIFY changed)
    Q_PROPERTY(QObject* emailChange READ emailChangeObject NOTIFY changed)
    Q_PROPERTY(QObject* shownEmailChange READ shownEmailChangeObject NOTIFY changed)
    Q_PROPERTY(QObject* name READ nameObject CONSTANT)
    Q_PROPERTY(QObject* deleteResend READ deleteResendObject CONSTANT)

public:
    enum class Confirm { thisMac, allMacs };
    enum class DeleteStep { explain, code, done };

    struct Services {
        AccountStore& account;
        AppState& state;
        const Clock& clock;
        Opener& opener;
        AppCatalog& catalog;
        // Clears this computer's data (the Home window's delete-everything action).
        std::function<void()> clearThisMac;
        // Asks the application to end.
        std::function<void()> quit;
        // Whether the page's sign-in panel may take the keyboard; unset, always.
        std::function<bool()> signInTakesKeyboard = {};
        // Whether the window shows its own signed-out page above this one, which then
        // says what this page would about the keyring; unset, never.
        std::function<bool()> signedOutPageAbove = {};
    };
    AccountSettings(Services services, bool wide, QObject* parent = nullptr);
    ~AccountSettings() override;

    // "signedOut", "signedIn" or "deleted".
    QString face() const;
    bool wide() const { return m_wide; }
    void setWide(bool wide);
    std::optional<Confirm> confirm() const { return m_confirm; }
    QString confirmName() const;
    // The question of the confirmation that shows (a screen reader is told it as it
    // comes, the keyboard going to its answers), or empty.
    QString confirmQuestion() const;
    bool changingEmail() const { return m_changingEmail; }
    const std::optional<QString>& emailChangedTo() const { return m_emailChangedTo; }
    QString doneLine() const;
    std::optional<DeleteStep> deleting() const { return m_deleting; }
    QString deletingName() const;
    QString deleteCode() const { return m_deleteCode; }
    QString email() const;
    QString initials() const;
    // The computers of the account in the store's order: {macID, name, thisMac,
    // separator, lastSeen, signedInSince}.
    QVariantList macRows() const;
    bool busy() const;
    QString problemText() const;
    QVariantList deleteCodeRuns() const;
    bool deleteHasAddress() const;
    QString deleteLabel() const;
    bool deleteEnabled() const;
    QString everywhereRefusedText() const;
    // What keeps the sign-in and the keyring apart (a read not answered yet, a change
    // the keyring did not take or still waits on); empty otherwise, and while the
    // window's signed-out page above says it.
    QString keyringText() const;
    QVariantMap texts() const;
    SignInPanel* signIn() const { return m_signIn; }
    // The open e-mail change, or none.
    EmailChangePanel* emailChange() const { return m_changingEmail ? m_emailChange : nullptr; }
    InlineName* name() const { return m_name; }
    ResendButton* deleteResend() const { return m_deleteResend; }
    QObject* signInObject() const;
    QObject* emailChangeObject() const;
    // The change the panel draws: also the last one while the panel fades out; it goes
    // when the next change starts.
    QObject* shownEmailChangeObject() const;
    QObject* nameObject() const;
    QObject* deleteResendObject() const;
    int running() const;

    // The account card.
    Q_INVOKABLE void askSignOut();
    Q_INVOKABLE void changeEmail();
    // The computers and the confirmation row.
    Q_INVOKABLE void signOutOtherMac(const QString& macID);
    Q_INVOKABLE void askSignOutEverywhere();
    Q_INVOKABLE void cancelConfirm();
    // The confirmation row's title button: closes the row, then acts.
    Q_INVOKABLE void confirmRow();
    Q_INVOKABLE void signOutEverywhere();
    // The deletion.
    Q_INVOKABLE void startDeleting();
    Q_INVOKABLE void cancelDeleting();
    Q_INVOKABLE void continueDeleting();
    Q_INVOKABLE void deleteCodeChanged(const QString& text);
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void clearThisMac();

signals:
    void changed();
    void deleteCodeTextChanged();
    // The keyboard, if it was on the control keyed `from` or inside the part so keyed,
    // goes to the first place keyed in `to` that shows: a sign-out asked for by key lands
    // on its confirmation's "Cancel" ("signOut" to "thisMacCancel", "allMacs" to
    // "allMacsCancel") and a confirmation cancelled goes back to the button that asked;
    // the sign-in panel ("signIn") signed in hands it to the name ("nameHeading"), the
    // e-mail change panel ("emailChange") closing to "Change" ("changeEmail"), the
    // account's parts ("signedIn") to the deleted page's "Quit Vesk" ("quit"); the
    // deletion's entry ("deleteEntry") to its explain step's "Cancel" ("explainCancel"),
    // that step ("explainStep") to the code step's first control after its code field
    // ("deleteResend", else "codeCancel"), and a cancelled step ("deleteSteps") back to
    // the entry.
    void keyboardMoves(const QString& from, const QStringList& to);

private:
    void storeChanged();
    void setDeleting(std::optional<DeleteStep> step);
    void setDeleteCode(const QString& code);
    void emailChangeDone(const std::optional<QString>& address);
    QCoro::Task<> signOutEverywhereTask();
    QCoro::Task<> deleteTask(QString code);

    QPointer<AccountStore> m_account;
    QPointer<AppState> m_state;
    const Clock& m_clock;
    Opener& m_opener;
    AppCatalog& m_catalog;
    std::function<void()> m_clearThisMac;
    std::function<void()> m_quit;
    std::function<bool()> m_signInTakesKeyboard;
    std::function<bool()> m_signedOutPageAbove;
    bool m_wide = false;
    std::optional<Confirm> m_confirm;
    bool m_changingEmail = false;
    std::optional<QString> m_emailChangedTo;
    std::optional<DeleteStep> m_deleting;
    QString m_deleteCode;
    bool m_everywhereRefused = false;
    // The face shown at the last change, to tell which part took the place of which.
    QString m_face;
    SignInPanel* m_signIn = nullptr;
    EmailChangePanel* m_emailChange = nullptr;
    InlineName* m_name = nullptr;
    ResendButton* m_deleteResend = nullptr;
    AccountTasks m_tasks;
};

} // namespace vesk

#pragma once

#include "views/account/AccountTasks.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace vesk {

class AccountStore;
class AppState;

// The setup's signed-in panel: the name the program calls the user by (kept in the
// preferences, sent to the profile on Return), who is signed in, and a way to sign out
// and start with another account.
class YoureInPanel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString signedInAs READ signedInAs NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    YoureInPanel(AccountStore& account, AppState& state, QObject* parent = nullptr);

    QString name() const;
    // Every edit is saved at once.
    void setName(const QString& name);
    QString signedInAs() const;
    QVariantMap texts() const;
    int running() const { return m_tasks.running(); }

    // The panel came on screen: an empty first name is filled from the profile's first word.
    Q_INVOKABLE void appeared();
    // Return in the field: the name as it stands goes to the profile.
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void useDifferentAccount();

signals:
    void changed();

private:
    QPointer<AccountStore> m_account;
    QPointer<AppState> m_state;
    AccountTasks m_tasks;
};

} // namespace vesk

#pragma once

#include "backend/AccountMac.h"
#include "backend/AccountProfile.h"
#include "backend/AuthClient.h"
#include "backend/AuthError.h"
#include "backend/AuthSession.h"
#include "platform/SecretStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace vesk {

class ComputerName;
class Delays;
class Keyring;
class KeychainWatch;
class RandomSource;
class RefreshFlight;
class Runtime;
class WakeObserver;
class WebAuth;

// The user's account on the hosted backend: the sign-in stage, the session and its
// upkeep, this computer's row on the account's list, the profile and the list of
// computers, and the account actions. Lives on the main thread; its operations are
// coroutines that suspend there while the network works. Every field below announces
// each assignment through its signal.
class AccountStore final : public QObject {
    Q_OBJECT
    // The published fields, for the views: records as maps (keys are the field names,
    // dates ISO-8601 texts), a missing value as null. The session shows who is signed
    // in and until when; its tokens never leave the store this way.
    Q_PROPERTY(QVariantMap stage READ stageValue NOTIFY stageChanged)
    Q_PROPERTY(QVariant session READ sessionValue NOTIFY sessionChanged)
    Q_PROPERTY(QVariant profile READ profileValue NOTIFY profileChanged)
    Q_PROPERTY(QVariantList macs READ macsValue NOTIFY macsChanged)
    Q_PROPERTY(QVariant problem READ problemValue NOTIFY problemChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool justDeleted READ justDeleted NOTIFY justDeletedChanged)
    Q_PROPERTY(QString newEmail READ newEmailText NOTIFY newEmailChanged)
    Q_PROPERTY(QDateTime codeSentAt READ codeSentAtOrInvalid NOTIFY codeSentAtChanged)
    Q_PROPERTY(bool gitHubWaiting READ gitHubSignInPending NOTIFY gitHubWaitingChanged)
    Q_PROPERTY(bool keyringWaiting READ keyringWaiting NOTIFY keyringWaitingChanged)
    Q_PROPERTY(QString keeping READ keepingName NOTIFY keepingChanged)

public:
    using Profile = AccountProfile;
    using Mac = AccountMac;

    struct Stage {
        enum class Kind { codeSent, signedOut, signedIn };
        Kind kind = Kind::signedOut;
        QString email; // only for codeSent: the trimmed, lower-case address

        static Stage signedOut() { return {Kind::signedOut, {}}; }
        static Stage signedIn() { return {Kind::signedIn, {}}; }
        static Stage codeSent(const QString& email) { return {Kind::codeSent, email}; }
        bool operator==(const Stage& o) const { return kind == o.kind && (kind != Kind::codeSent || email == o.email); }
    };

    struct Services {
        Runtime& runtime;
        SecretStore& secrets;
        RandomSource& random;
        WebAuth& webAuth;
        const ComputerName& computerName;
        WakeObserver* wake = nullptr; // none: no wake notices
        // None: what the keychain could not do is tried again only at heartbeats and wakes.
        KeychainWatch* keychainWatch = nullptr;
        // The wait before a change the keychain has not answered is told; none: a timer.
        Delays* delays = nullptr;
    };

    // Whether the keychain holds what this run holds: the session signed in now, or no
    // session after a sign-out. Its calls never hold up the main thread, so a sign-in
    // stands at once, and the keychain catches up.
    enum class Keeping {
        kept,    // it does, or the keychain has answered every change so far
        waiting, // a change has waited on the keychain for a while (its unlock prompt)
        failed,  // the keychain refused the last change or could not be reached
    };

    // Reads the stored session; sends nothing. start() begins the heartbeats.
    AccountStore(Services services, BackendConfig config, QObject* parent = nullptr);
    ~AccountStore() override;

    // The one store of the run, once the app has made it.
    static AccountStore* shared();
    static void setShared(AccountStore* store);

    // Observes waking from sleep, starts the hourly timer and the first heartbeat;
    // finishes first what an earlier run could not finish in the keychain.
    void start();

    // The user opened something that needs the keychain (the account page): it may ask
    // for its unlock again, and what it could not read or keep is tried now.
    void keychainWanted();
    // At the end of the run: the keychain changes asked and not answered yet get up to
    // `bound` to finish; what is still owed then stays written in the run's defaults for
    // the next start, which finishes it before it takes what the keychain holds. With
    // `takeAnswers` the answers that came are taken in (not where the run ends from
    // inside its event loop, as on a broken display).
    void finishKeychain(std::chrono::milliseconds bound, bool takeAnswers = true);

    // Published fields.
    const Stage& stage() const { return m_stage; }
    const std::optional<AuthSession>& session() const { return m_session; }
    const std::optional<Profile>& profile() const { return m_profile; }
    const QList<Mac>& macs() const { return m_macs; }
    const std::optional<AuthError>& problem() const { return m_problem; }
    bool busy() const { return m_busy; }
    const std::optional<QDateTime>& codeSentAt() const { return m_codeSentAt; }
    bool justDeleted() const { return m_justDeleted; }
    const std::optional<QString>& newEmail() const { return m_newEmail; }
    const AuthClient& client() const { return m_client; }
    // True until the keychain has told whether a session is stored: the store shows
    // signed out meanwhile (a locked keyring, a keyring that does not answer).
    bool keyringWaiting() const { return m_keyringWaiting; }
    Keeping keeping() const { return m_keeping; }
    // "kept", "waiting" or "failed".
    QString keepingName() const;
    // The keychain as the store calls it, for the AI client's model key.
    const std::shared_ptr<Keyring>& keyring() const { return m_keyring; }
    // The same as the properties give them to the views.
    QVariantMap stageValue() const;
    QVariant sessionValue() const;
    QVariant profileValue() const;
    QVariantList macsValue() const;
    QVariant problemValue() const;

    // One or two upper-case letters for the account, or "·".
    QString initials() const;
    // The same from the profile's name and the session's address (empty without one).
    static QString initialsFor(const std::optional<QString>& name, const QString& email);

    // Keeping the session.
    QCoro::Task<std::optional<QString>> validAccessToken();
    QCoro::Task<> handleUnauthorized();
    void signOutLocally();
    // Always ends signed out on this computer. True unless signing out everywhere was
    // asked and the backend did not confirm it.
    QCoro::Task<bool> signOut(bool everywhere);

    // This computer on the account.
    QString macID();
    QCoro::Task<> heartbeat();
    QCoro::Task<> registerThisMac();
    const QTimer& heartbeatTimer() const { return m_timer; }

    // Sign-in by e-mail code.
    QCoro::Task<> sendCode(QString typedAddress);
    QCoro::Task<> verifyCode(QString typedCode);
    void adoptSession(const AuthSession& session);
    void startOver();
    // A problem a view found before asking anything (an address that is not one):
    // shown like the store's own.
    void reportProblem(const AuthError& problem) { setProblem(problem); }

    // Profile, computers and e-mail change.
    QCoro::Task<> loadAccount();
    QCoro::Task<> changeEmail(QString typedAddress);
    QCoro::Task<bool> confirmEmailChange(QString typedCode);
    void cancelEmailChange();

    // Sign-in with GitHub in the system browser. The browser's answer arrives as a
    // "tolm://auth" address through handleAuthCallback; a browser never says that it
    // was closed, so the user cancels with cancelGitHubSignIn, and an attempt nobody
    // answered lapses after kGitHubAttemptSeconds. A second click opens a second page
    // while the first stays open in the browser: the answer of either is exchanged with
    // its own attempt's verifier, and the first answer ends the waiting.
    void signInWithGitHub();
    // True when the address was taken as the answer of a pending attempt.
    bool handleAuthCallback(const QUrl& callback);
    void cancelGitHubSignIn();
    bool gitHubSignInPending() const;

    // Account actions.
    QCoro::Task<> signOutMac(Mac mac);
    QCoro::Task<> saveProfile(std::optional<QString> name, std::optional<QString> callMe,
                              std::optional<QString> workKind);
    QCoro::Task<> requestDeleteCode();
    QCoro::Task<bool> deleteAccount(QString typedCode);

    // Coroutines started by the store itself (heartbeats, the work after a sign-in) and
    // keychain calls that have not ended yet.
    int runningTasks() const;

    static constexpr int kRefreshMarginSeconds = 120;
    static constexpr int kGitHubAttemptSeconds = 600;
    // The browser pages of GitHub sign-ins still waiting that are kept (the newest).
    static constexpr int kGitHubAttemptsKept = 4;
    static constexpr int kHeartbeatIntervalMs = 3600 * 1000;
    // How long a change may wait on the keychain before the store says it is waiting.
    static constexpr double kKeychainPatienceSeconds = 1.5;
    // The pause after a try the keychain did not answer well, doubled with each one in a
    // row up to the longest: tries the program makes by itself (a change told by the
    // keychain, a heartbeat, a wake) wait for it.
    static constexpr double kKeychainPauseSeconds = 1;
    static constexpr double kKeychainLongestPauseSeconds = 60;
    // How long the end of the run waits for a keychain change still under way.
    static constexpr std::chrono::milliseconds kKeychainEndBound{3000};
    // The run's defaults key of what the keychain still owes: "forget" (a sign-out it did
    // not finish), or "user:" and the id of the user signed in last (a sign-in it did not
    // keep). No secret is ever written there.
    static inline const QString kKeychainOwedKey = QStringLiteral("tolm.keychainOwed");

signals:
    void stageChanged();
    void sessionChanged();
    void profileChanged();
    void macsChanged();
    void problemChanged();
    void busyChanged();
    void codeSentAtChanged();
    void justDeletedChanged();
    void newEmailChanged();
    void gitHubWaitingChanged();
    void keyringWaitingChanged();
    void keepingChanged();

private:
    enum class Refresh { fresh, refused, later };
    struct RefreshOutcome {
        Refresh kind = Refresh::later;
        std::optional<AuthSession> session;
    };
    QCoro::Task<RefreshOutcome> refreshSession(AuthSession session);
    QCoro::Task<> afterSignIn();
    QCoro::Task<> finishGitHubSignIn(QUrl callback, QStringList verifiers);
    // The pending browser sign-ins, oldest first: the verifier each answer must be
    // exchanged with, and when it began (monotonic milliseconds).
    struct GitHubAttempt {
        QString verifier;
        qint64 startedMs = 0;
    };
    void setGitHubAttempts(QList<GitHubAttempt> attempts);
    void finishSignOut(bool everywhere, const std::optional<AuthError>& globalFailure);
    void launch(QCoro::Task<> task);
    void startHeartbeat();
    void readKeychain();
    void keychainRead(const SecretStore::Reading& reading);
    // Has the keychain hold this session, or none.
    void keep(std::optional<AuthSession> session);
    void kept(int change, const SecretStore::Change& result);
    void stopPatience();
    void setKeeping(Keeping keeping);
    // The keychain may answer now what it could not before: what it owes is tried again,
    // one call at a time and not before the pause after a failed try.
    void keychainChanged();
    // Whether a read or a change is still to be tried again, and whether one is under way.
    bool keychainOwesTry() const { return m_keyringWaiting || m_keeping == Keeping::failed; }
    bool keychainBusy() const { return m_keyringReading || m_keepAnswered != m_keepChange; }
    void tryKeychainAgain();
    // A read or a change answered: well, or not (the pause before the next try grows).
    void keychainAnswered(bool well);
    void stopKeychainPause();
    // What an earlier run left owed to the keychain.
    struct Owed {
        bool forget = false;
        QString userID; // the user signed in last, when not forget
        bool any() const { return forget || !userID.isEmpty(); }
    };
    Owed owed() const;
    void setOwed(const std::optional<AuthSession>& wish);
    void clearOwed();
    // Whether a session the keychain holds may be taken, after what the last run owed.
    static bool owedAllows(const Owed& owed, const std::optional<AuthSession>& stored);
    bool sameUser(const QString& userID) const { return m_session && m_session->userID == userID; }

    void setStage(const Stage& stage);
    void setSession(std::optional<AuthSession> session);
    void setProfile(std::optional<Profile> profile);
    void setMacs(QList<Mac> macs);
    void setProblem(std::optional<AuthError> problem);
    void setBusy(bool busy);
    void setCodeSentAt(std::optional<QDateTime> at);
    void setJustDeleted(bool deleted);
    void setNewEmail(std::optional<QString> email);
    QString newEmailText() const { return m_newEmail.value_or(QString()); }
    QDateTime codeSentAtOrInvalid() const { return m_codeSentAt.value_or(QDateTime()); }

    bool onList(const QString& userID);
    void setOnList(const QString& userID, bool on);

    Runtime& m_runtime;
    SecretStore& m_secrets;
    RandomSource& m_random;
    WebAuth& m_webAuth;
    const ComputerName& m_computerName;
    QPointer<WakeObserver> m_wake;

    Stage m_stage;
    std::optional<AuthSession> m_session;
    std::optional<Profile> m_profile;
    QList<Mac> m_macs;
    std::optional<AuthError> m_problem;
    bool m_busy = false;
    std::optional<QDateTime> m_codeSentAt;
    bool m_justDeleted = false;
    AuthClient m_client;
    QList<GitHubAttempt> m_gitHubAttempts;
    // Tells the views when the newest attempt lapses.
    QTimer m_gitHubLapse;
    std::optional<QString> m_newEmail;
    std::shared_ptr<RefreshFlight> m_refreshing;
    std::optional<QString> m_macID;
    QTimer m_timer;
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
    bool m_keyringWaiting = false;
    bool m_keyringReading = false;
    std::shared_ptr<Keyring> m_keyring;
    QPointer<KeychainWatch> m_keychainWatch;
    Keeping m_keeping = Keeping::kept;
    // What the keychain is to hold, and the number of the last change asked of it.
    std::optional<AuthSession> m_keepWish;
    int m_keepChange = 0;
    int m_keepAnswered = 0; // the last change the keychain answered
    // At start: what the keychain owes from an earlier run is finished before anything
    // it holds is taken.
    bool m_finishOwed = false;
    // The tries the program makes by itself: failed ones in a row, the pause after the
    // last, and whether the keychain told of a change meanwhile.
    int m_keychainFailures = 0;
    bool m_keychainPausing = false;
    bool m_keychainAgain = false;
    quint64 m_keychainPause = 0; // the pending delay, or 0
    QTimer m_keychainPauseTimer; // without injected delays
    // The last problem of a read and of a change written to the debug log: a problem
    // that comes again is not written again until it changes.
    QString m_readProblem;
    QString m_keepProblem;
    Delays* m_delays = nullptr;
    quint64 m_patience = 0; // the pending delay, or 0
    QTimer m_patienceTimer; // without injected delays
};

} // namespace vesk

#pragma once

#include "model/Preferences.h"
#include "platform/RunningApp.h"
#include "seeing/AppPicker.h"
#include "seeing/InstalledApps.h"
#include "views/account/AccountTasks.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"
#include "views/setup/SetupSteps.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AccountStore;
class AppCatalog;
class ClaudeClient;
class AppState;
class Clock;
class Delays;
class Opener;
class Runtime;
class SeeingLayer;
class ThreadStore;

// The first-run setup's state: the step shown, the skip question, the accessibility
// switch polled once a second, and the footer and page that follow from them and
// the stores. A new one is made each time the setup window is shown; only the step
// reached outlives it (savedStep), for the rest of the run.
class SetupView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 step READ step NOTIFY changed)
    Q_PROPERTY(double shownStep READ shownStepValue NOTIFY changed)
    Q_PROPERTY(int shownLast READ shownLastValue CONSTANT)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString page READ pageName NOTIFY changed)
    Q_PROPERTY(bool askingSkip READ askingSkip NOTIFY changed)
    Q_PROPERTY(bool accessibility READ accessibility NOTIFY changed)
    Q_PROPERTY(bool accessRequestFailed READ accessRequestFailed NOTIFY changed)
    Q_PROPERTY(bool awaitingCode READ awaitingCode NOTIFY changed)
    Q_PROPERTY(QVariantMap footer READ footerValue NOTIFY changed)
    // Where the keyboard goes as a page comes (SetupSteps::keyboardPlaces).
    Q_PROPERTY(QStringList keyboardPlaces READ keyboardPlaces NOTIFY changed)
    Q_PROPERTY(QString workdayProblem READ workdayProblemText NOTIFY changed)
    Q_PROPERTY(bool runsFromDownload READ runsFromDownload CONSTANT)
    Q_PROPERTY(QVariantList days READ daysValue NOTIFY changed)
    Q_PROPERTY(QStringList times READ times CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY changed)
    Q_PROPERTY(QString stopTime READ stopTime WRITE setStopTime NOTIFY changed)
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY changed)
    Q_PROPERTY(QString workdaySentence READ workdaySentence NOTIFY changed)
    Q_PROPERTY(QObject* signInPanel READ signInPanelObject NOTIFY panelsChanged)
    Q_PROPERTY(QObject* youreInPanel READ youreInPanelObject NOTIFY panelsChanged)
    Q_PROPERTY(QObject* picker READ pickerObject NOTIFY panelsChanged)
    Q_PROPERTY(QObject* seeing READ seeingObject CONSTANT)
    Q_PROPERTY(QObject* threads READ threadsObject CONSTANT)
    Q_PROPERTY(QVariantList aiApps READ aiAppsValue CONSTANT)
    Q_PROPERTY(double maxStepHeight READ maxStepHeight CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // The accessibility step's line about a browser that hides its pages, and its
    // button; empty: none.
    Q_PROPERTY(QString browserLine READ browserLine NOTIFY changed)
    Q_PROPERTY(QString browserButton READ browserButton NOTIFY changed)

public:
    struct AIApp {
        QString id;
        QString name;
    };
    struct Services {
        Runtime& runtime;
        AppState& state;
        SeeingLayer& seeing;
        ThreadStore& threads;
        AccountStore* account; // none: nobody can sign in
        Delays& delays;
        // For the sign-in panel.
        const Clock& clock;
        Opener* opener;
        AppCatalog* catalog; // also lists the apps of the apps page
        // Whether other applications' windows can be read now (the session's switch).
        std::function<bool()> trusted;
        // Asks for the switch; true when it took.
        std::function<bool()> requestAccess;
        std::function<void()> finish;
        std::function<void(const QString& bundleID, const QString& app)> showName;
        // Brings the setup window back to the front.
        std::function<void()> bringToFront;
        // The AI client "Describe my work" asks; none makes its requests fail.
        std::shared_ptr<const ClaudeClient> ai = nullptr;
        // The user's choice that makes a Chromium-family browser show its pages (see
        // SeesTabView::Actions); none: no such choice is offered.
        std::function<std::optional<bool>(const QString&)> pagesShown = {};
        std::function<bool(const QString&, bool)> showPages = {};
        // The running applications; the accessibility step asks the Chromium-family
        // browser among them whether it hides its pages (nothing is noted during the
        // setup, so the observation layer would not find out). None: it is not asked.
        std::function<QList<RunningApp>()> runningApps = {};
    };
    struct Setup {
        SetupSteps::Numbers numbers;
        QList<AIApp> aiApps;
        bool backend = false;                 // the hosted backend is configured
        QString programPath;                  // where the running program lies
        QStringList downloadFolders;          // the download and temporary folders
        std::optional<double> visibleHeight;  // free height of the main screen
    };

    SetupView(Services services, Setup setup, QObject* parent = nullptr);
    ~SetupView() override;

    // The step reached in this run, where the next setup view starts (outside a test copy).
    static qint64 savedStep();
    static void resetSavedStep();

    qint64 step() const { return m_step; }
    double shownStepValue() const { return double(SetupSteps::shownStep(m_step, m_setup.numbers)); }
    int shownLastValue() const { return int(SetupSteps::shownLast(m_setup.numbers)); }
    double fraction() const { return SetupSteps::fraction(m_step, m_setup.numbers); }
    SetupSteps::Page page() const;
    QString pageName() const;
    bool askingSkip() const { return m_askingSkip; }
    bool skipExplained() const { return m_skipExplained; }
    bool accessibility() const { return m_accessibility; }
    bool accessRequestFailed() const { return m_accessRequestFailed; }
    bool talkDefaultsSet() const { return m_talkDefaultsSet; }
    bool awaitingCode() const;
    SetupSteps::Footer footer() const;
    QVariantMap footerValue() const;
    QStringList keyboardPlaces() const { return SetupSteps::keyboardPlaces(footer()); }
    std::optional<QString> workdayProblem() const;
    QString workdayProblemText() const { return workdayProblem().value_or(QString()); }
    bool runsFromDownload() const;
    QVariantList daysValue() const;
    QStringList times() const { return SetupSteps::times(); }
    // The name the program calls the user by, kept in the preferences.
    QString name() const;
    void setName(const QString& name);
    QString startTime() const;
    void setStartTime(const QString& time);
    QString stopTime() const;
    void setStopTime(const QString& time);
    bool openAtLogin() const;
    void setOpenAtLogin(bool on);
    QString workdaySentence() const;
    SignInPanel* signInPanel() const { return m_signIn; }
    YoureInPanel* youreInPanel() const { return m_youreIn; }
    QObject* signInPanelObject() const;
    QObject* youreInPanelObject() const;
    QObject* pickerObject() const;
    QObject* seeingObject() const;
    QObject* threadsObject() const;
    QVariantList aiAppsValue() const;
    double maxStepHeight() const { return SetupSteps::maxStepHeight(m_setup.visibleHeight); }
    QVariantMap texts() const;
    int running() const { return m_tasks.running(); }
    const QTimer& pollTimer() const { return m_timer; }

    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    // `byKey`: the button that goes on was pressed by key (or Return reached it): the
    // page that comes takes the keyboard where `keyboardAfterGoingOn` says.
    Q_INVOKABLE void primaryAction(bool byKey = false);
    // Return in one of the page's own fields (the name): goes on as the footer's button
    // does, and the keyboard, which was in the page, moves as it would from the button.
    Q_INVOKABLE void submitPage();
    // The window's own Return, which reached no control that answers it (the keyboard on
    // the footer, a heading, or a page control that takes no Return: a switch, a time
    // picker): the skip question's "Describe my work", else the button that goes on. The
    // keyboard, wherever in the window it was, goes where `keyboardAfterGoingOn` says.
    Q_INVOKABLE void pressReturn();
    // The skip page's answers.
    Q_INVOKABLE void learnAsIGo();
    Q_INVOKABLE void describeMyWork(bool byKey = false);
    // One tick of the once-a-second poll.
    Q_INVOKABLE void pollAccessibility();
    // "Turn on accessibility": asks the session for its switch.
    Q_INVOKABLE void requestAccessibility();
    QString browserLine() const { return m_browserLine; }
    QString browserButton() const { return m_browserButton; }
    // The browser line's button: makes the browser show its pages, or undoes that.
    Q_INVOKABLE void pressBrowserButton();
    Q_INVOKABLE void toggleWorkday(bool wasSelected, int weekday);
    Q_INVOKABLE void showName(const QString& bundleID, const QString& app);
    // Ends the setup (the describe panel's add button, after its threads are made).
    Q_INVOKABLE void finish();
    // A fresh "Describe my work" for the last page, owned by `owner` (the page item):
    // not compact, and adding its threads ends the setup.
    Q_INVOKABLE QObject* makeDescribe(QObject* owner);

    // Where the keyboard goes from the footer's button that went on as the page it
    // brought comes: while that button stays under its new name (which a screen reader
    // does not speak), the page's heading ("heading:page"), which it does; Return there
    // still goes on and Tab comes into the page; on the last page, which has no heading,
    // its field ("page"), never the button, whose next Return would end the setup. When
    // the button went with the step, the places that start the page (`keyboardPlaces`),
    // never Back while the page offers more: its next Return would go back; on a page
    // that waits for the session's switch, its heading first, as the switch's button
    // would take the next Return.
    QStringList keyboardAfterGoingOn() const;

signals:
    void changed();
    void panelsChanged();
    // The keyboard, if it was on the footer (keyed "footer"), goes to the first of the
    // places keyed `to`: "primary", "describe" and "back" in the footer, "page" the first
    // control of the page, "heading:page" its heading.
    void keyboardMoves(const QString& from, const QStringList& to);

private:
    // The browser line and its button, from the observation layer and the user's choice.
    void readBrowserLine();
    SetupSteps::Situation situation() const;
    void setStep(qint64 step);
    // After a press of the footer by key: the page that came takes the keyboard.
    // `from` keys where the keyboard was: the footer, or the page for one of its fields.
    void wentOn(bool byKey, qint64 stepBefore, bool askingBefore, const QString& from = QStringLiteral("footer"));
    void goOn(bool byKey, const QString& from);
    void setAccessibility(bool on);
    void switchOffChatApps();
    void syncPanels();
    void scheduleChanged();
    void editPrefs(const std::function<void(Preferences&)>& edit);

    Services m_s;
    Setup m_setup;
    qint64 m_step = 0;
    bool m_askingSkip = false;
    bool m_skipExplained = false;
    bool m_accessibility = false;
    bool m_accessRequestFailed = false;
    QString m_browserLine;
    QString m_browserButton;
    QString m_browserNotChanged; // the browser whose entry the last press could not write
    bool m_talkDefaultsSet = false;
    bool m_changePending = false;
    quint64 m_advanceHandle = 0;
    QTimer m_timer;
    QPointer<SignInPanel> m_signIn;
    QPointer<YoureInPanel> m_youreIn;
    QPointer<AppPicker> m_picker;
    std::unique_ptr<InstalledApps> m_installed;
    std::optional<SetupSteps::Page> m_panelPage;
    AccountTasks m_tasks;
};

} // namespace vesk

// The setup view's model over real stores and the loopback stand-in of the backend:
// the whole walk from the welcome page to the end, the accessibility poll with its
// delayed move, the skip question, the workday and apps pages, and the account step
// without a backend.
#include "SetupFixture.h"
#include "model/AppState.h"
#include "model/ThreadStore.h"
#include "seeing/AppLists.h"
#include "seeing/SeeingLayer.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"
#include "views/setup/SetupThread.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vesk;
using namespace vesk::test;

namespace {

QString trailing(const SetupView& v) { return v.footerValue().value(QStringLiteral("trailing")).toString(); }
QString title(const SetupView& v) { return v.footerValue().value(QStringLiteral("title")).toString(); }

} // namespace

TEST_F(SetupFixture, WholeSetupWithABackendFromWelcomeToFinish)
{
    SetupView& v = make(true);
    EXPECT_EQ(v.step(), 0);
    EXPECT_EQ(v.pageName(), QStringLiteral("welcome"));
    EXPECT_EQ(title(v), QStringLiteral("Set up Vesk"));
    EXPECT_TRUE(v.pollTimer().isActive());
    EXPECT_EQ(v.pollTimer().interval(), 1000);

    v.primaryAction();
    EXPECT_EQ(v.pageName(), QStringLiteral("sees"));
    EXPECT_EQ(trailing(v), QStringLiteral("waiting"));
    EXPECT_EQ(SetupView::savedStep(), 1);

    // The switch goes on: 0.8 s after the poll sees it, the sign-in step comes to the front.
    trusted = true;
    v.pollAccessibility();
    EXPECT_EQ(title(v), QStringLiteral("Continue"));
    delays.advance(0.79);
    EXPECT_EQ(v.step(), 1);
    delays.advance(0.01);
    EXPECT_EQ(v.step(), 2);
    EXPECT_EQ(fronts, 1);
    EXPECT_EQ(v.pageName(), QStringLiteral("signIn"));
    ASSERT_NE(v.signInPanel(), nullptr);
    EXPECT_EQ(trailing(v), QStringLiteral("none"));

    // A code is sent and typed: no Back while it is awaited, then the signed-in panel.
    v.signInPanel()->setEmail(QStringLiteral("sam@example.com"));
    v.signInPanel()->submitEmail();
    settle();
    EXPECT_TRUE(v.awaitingCode());
    EXPECT_FALSE(v.footer().back);
    v.signInPanel()->codeChanged(QString::fromStdString(*server.lastCode("sam@example.com")));
    settle();
    EXPECT_EQ(v.pageName(), QStringLiteral("youreIn"));
    ASSERT_NE(v.youreInPanel(), nullptr);
    EXPECT_EQ(title(v), QStringLiteral("Continue"));
    EXPECT_TRUE(v.footer().back);

    v.youreInPanel()->setName(QStringLiteral(" Sam "));
    v.primaryAction();
    settle();
    EXPECT_EQ(v.pageName(), QStringLiteral("workday"));
    ASSERT_TRUE(server.profile(store->session()->userID.toStdString()));
    EXPECT_EQ(server.profile(store->session()->userID.toStdString())->name, std::optional<std::string>(" Sam "));

    v.primaryAction();
    EXPECT_EQ(v.pageName(), QStringLiteral("apps"));
    for (const QString& id : chatApps())
        EXPECT_TRUE(seeing->off().contains(id)) << id.toStdString();

    // From the apps the AI chats are skipped; the last step asks once before skipping.
    v.primaryAction();
    EXPECT_EQ(v.step(), 6);
    EXPECT_EQ(v.pageName(), QStringLiteral("describe"));
    EXPECT_EQ(title(v), QStringLiteral("Skip for now"));
    v.primaryAction();
    EXPECT_EQ(v.pageName(), QStringLiteral("skip"));
    EXPECT_EQ(trailing(v), QStringLiteral("skip"));
    EXPECT_EQ(finishes, 0);
    v.describeMyWork();
    EXPECT_EQ(v.pageName(), QStringLiteral("describe"));
    v.primaryAction();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(SetupView::savedStep(), 6);
}

TEST_F(SetupFixture, WithoutABackendTheAccountStepAsksOnlyForTheName)
{
    make(false);
    SetupView& v = *view;
    v.advance();
    v.advance();
    EXPECT_EQ(v.pageName(), QStringLiteral("nameOnly"));
    EXPECT_EQ(title(v), QStringLiteral("Continue"));
    EXPECT_TRUE(v.footer().back);
    v.setName(QStringLiteral("Sam"));
    v.primaryAction();
    settle();
    EXPECT_EQ(v.pageName(), QStringLiteral("workday"));
    EXPECT_EQ(stateFile()["prefs"].toObject()["firstName"].toString(), QStringLiteral("Sam"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SetupFixture, TheDelayedMoveHappensOnlyWhileTheUserStaysOnTheStep)
{
    SetupView& v = make();
    v.advance();
    // Leaving before the 0.8 s are over: nothing moves later.
    trusted = true;
    v.pollAccessibility();
    v.goBack();
    delays.advance(1);
    EXPECT_EQ(v.step(), 0);
    EXPECT_EQ(fronts, 0);

    // Switched off again: the button comes back, and nothing is scheduled.
    v.advance();
    trusted = false;
    v.pollAccessibility();
    EXPECT_FALSE(v.accessibility());
    EXPECT_EQ(delays.pendingCount(), 0u);
    EXPECT_EQ(trailing(v), QStringLiteral("waiting"));

    // Already allowed when the step is reached: Continue at once, no move by itself.
    trusted = true;
    v.pollAccessibility();
    delays.advance(1);
    EXPECT_EQ(v.step(), 2);
    v.goBack();
    EXPECT_EQ(v.step(), 1);
    EXPECT_EQ(title(v), QStringLiteral("Continue"));
    v.pollAccessibility();
    delays.advance(1);
    EXPECT_EQ(v.step(), 1);
}

TEST_F(SetupFixture, AFailedRequestForTheSwitchOffersContinue)
{
    SetupView& v = make();
    v.advance();
    requestTakes = true;
    v.requestAccessibility();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(trailing(v), QStringLiteral("waiting"));
    requestTakes = false;
    v.requestAccessibility();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(v.accessRequestFailed());
    EXPECT_EQ(trailing(v), QStringLiteral("primary"));
    v.primaryAction();
    EXPECT_EQ(v.step(), 2);
}

TEST_F(SetupFixture, WorkdayPageStoresEachChoiceAtOnce)
{
    t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QStringLiteral("3");
    SetupView& v = make();
    EXPECT_EQ(v.pageName(), QStringLiteral("workday"));

    v.toggleWorkday(true, 2);
    v.toggleWorkday(false, 2);
    QJsonArray days = stateFile()["prefs"].toObject()["workdays"].toArray();
    EXPECT_EQ(days, (QJsonArray{3, 4, 5, 6, 2}));
    EXPECT_TRUE(v.daysValue().first().toMap().value(QStringLiteral("selected")).toBool());

    for (int d : {3, 4, 5, 6, 2})
        v.toggleWorkday(true, d);
    EXPECT_TRUE(stateFile()["prefs"].toObject()["workdays"].toArray().isEmpty());
    EXPECT_EQ(v.workdayProblemText(), QStringLiteral("Pick at least one workday."));
    EXPECT_FALSE(v.footer().enabled);
    v.toggleWorkday(false, 4);
    EXPECT_TRUE(v.footer().enabled);

    v.setStopTime(QStringLiteral("06:00"));
    EXPECT_EQ(stateFile()["prefs"].toObject()["stopTime"].toString(), QStringLiteral("06:00"));
    EXPECT_EQ(v.workdayProblemText(), QStringLiteral("Your day has to end after it starts."));
    EXPECT_FALSE(v.footer().enabled);
    // Return reaches no disabled button.
    v.primaryAction();
    EXPECT_EQ(v.step(), 3);
    v.setStopTime(QStringLiteral("18:00"));
    v.primaryAction();
    EXPECT_EQ(v.step(), 4);
}

TEST_F(SetupFixture, AHandWrittenTimeIsShownAndNeverRewrittenByThePicker)
{
    Preferences p = state->prefs();
    p.startTime = QStringLiteral("09:15");
    state->setPrefs(p);
    t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QStringLiteral("+3");
    SetupView& v = make();
    EXPECT_EQ(v.startTime(), QStringLiteral("09:15"));
    EXPECT_FALSE(v.times().contains(QStringLiteral("09:15")));
    EXPECT_TRUE(v.workdaySentence().startsWith(QStringLiteral("So Vesk knows when to speak: at 09:15 where to start, at 18:00")));
    // A picker with nothing chosen reports an empty choice: nothing is stored.
    v.setStartTime(QString());
    EXPECT_EQ(stateFile()["prefs"].toObject()["startTime"].toString(), QStringLiteral("09:15"));
}

TEST_F(SetupFixture, WaitingForTheSwitchOrACodeReturnDoesNothing)
{
    SetupView& v = make();
    v.advance();
    v.primaryAction(); // no primary button while waiting for the switch
    EXPECT_EQ(v.step(), 1);
    v.advance();
    v.primaryAction(); // nor while signed out on the sign-in step
    EXPECT_EQ(v.step(), 2);
}

TEST_F(SetupFixture, TheAppsPageLeavesTheChatAppsOutOncePerSetupWindow)
{
    t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QStringLiteral("4");
    const QString slack = QStringLiteral("com.tinyspeck.slackmacgap");
    {
        SetupView& v = make();
        EXPECT_TRUE(v.talkDefaultsSet());
        EXPECT_TRUE(seeing->off().contains(slack));
        EXPECT_TRUE(settingsFile()["off"].toArray().contains(slack));
        // The user notes Slack after all; coming back to the page in this window keeps it.
        QSet<QString> off = seeing->off();
        off.remove(slack);
        seeing->setOff(off);
        v.goBack();
        v.advance();
        EXPECT_FALSE(seeing->off().contains(slack));
    }
    // A new setup window leaves it out again.
    make();
    EXPECT_TRUE(seeing->off().contains(slack));
}

TEST_F(SetupFixture, ATestCopyStartsOnTheStepVariableAndOutOfRangeStepsShowTheLastPage)
{
    struct Case {
        const char* variable;
        qint64 step;
        const char* page;
    };
    const Case cases[] = {{"3", 3, "workday"}, {"x", 0, "welcome"}, {"3 ", 0, "welcome"}, {"", 0, "welcome"},
                          {"42", 42, "describe"}, {"-1", -1, "describe"}};
    for (const auto& c : cases) {
        t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QString::fromLatin1(c.variable);
        SetupView& v = make();
        EXPECT_EQ(v.step(), c.step) << c.variable;
        EXPECT_EQ(v.pageName(), QLatin1String(c.page)) << c.variable;
    }
    // The ends of the range stay where they are.
    t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = QStringLiteral("9223372036854775807");
    SetupView& v = make();
    v.primaryAction();
    EXPECT_EQ(v.step(), std::numeric_limits<qint64>::max());
}

TEST(SetupThread, LabelDotsAndReachedStepsFollowTheProgress)
{
    EXPECT_EQ(SetupThread::label(2, 5), QStringLiteral("Step 3 of 6"));
    EXPECT_EQ(SetupThread::label(4.5, 5), QStringLiteral("Step 6 of 6")); // halves away from zero
    EXPECT_EQ(SetupThread::label(4.49, 5), QStringLiteral("Step 5 of 6"));
    EXPECT_EQ(SetupThread::label(5, 6), QStringLiteral("Step 6 of 7"));

    // At rest the current dot is 6, the others 3.5; between two steps both are between.
    EXPECT_DOUBLE_EQ(SetupThread::dotRadius(2, 2), 6);
    EXPECT_DOUBLE_EQ(SetupThread::dotRadius(2, 3), 3.5);
    EXPECT_DOUBLE_EQ(SetupThread::dotRadius(2.5, 3), 4.75);
    EXPECT_TRUE(SetupThread::reached(2, 2));
    EXPECT_TRUE(SetupThread::reached(1.9995, 2));
    EXPECT_FALSE(SetupThread::reached(1.99, 2));

    // Six dots spread over the width less 8 at each end; a line without steps has one segment.
    EXPECT_DOUBLE_EQ(SetupThread::position(0, 576, 5), 8);
    EXPECT_DOUBLE_EQ(SetupThread::position(5, 576, 5), 568);
    EXPECT_DOUBLE_EQ(SetupThread::position(1, 576, 0), 568);
    // The segments wave up, then down.
    EXPECT_LT(SetupThread::segment(0, 576, 22, 5).pointAtPercent(0.5).y(), 11);
    EXPECT_GT(SetupThread::segment(1, 576, 22, 5).pointAtPercent(0.5).y(), 11);
}

// The accessibility step tells of a Chromium-family browser that hides its pages, with
// the same fix as the Sees tab, and follows the observation layer.
TEST_F(SetupFixture, TheAccessibilityStepTellsOfABrowserThatHidesItsPages)
{
    SetupView& v = make();
    v.advance();
    EXPECT_TRUE(v.browserLine().isEmpty());
    EXPECT_TRUE(v.browserButton().isEmpty());

    const QString id = QStringLiteral("org.chromium.Chromium");
    workspace.front = RunningApp{QStringLiteral("Chromium"), id, 210, 8};
    front.setWindow(210, QStringLiteral("Salary talk notes - Chromium"));
    browsers.setFrontTab(id, FrontTabAnswer{QString(), QString(), true});
    pagesFix = false;
    for (int i = 0; i < 10 && !seeing->hiddenPages(); ++i) {
        t.clock.advance(1);
        seeing->tick();
        accessibilityQueue.flush();
        browserQueue.flush();
        for (int j = 0; j < 6; ++j)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(seeing->hiddenPages());
    EXPECT_TRUE(v.browserLine().startsWith(QStringLiteral("Chromium does not show its pages to Vesk")));
    EXPECT_EQ(v.browserButton(), QStringLiteral("Show Chromium's pages to Vesk"));
    v.pressBrowserButton();
    EXPECT_EQ(pagesSwitched, QList<bool>{true});
    EXPECT_EQ(v.browserButton(), QStringLiteral("Undo"));
}

// In a real first run nothing is noted until the setup is done, so the observation
// layer never meets the browser: the accessibility step asks a running Chromium-family
// browser itself, each poll, whether it hides its pages, and shows the line while it
// does, without noting anything.
TEST_F(SetupFixture, TheAccessibilityStepAsksARunningBrowserWithoutNotingIt)
{
    seeing->setOffHours(true); // the setup is not done: nothing is noted
    SetupView& v = make();
    v.advance();
    const QString id = QStringLiteral("org.chromium.Chromium");
    pagesFix = false;
    const auto poll = [&] {
        v.pollAccessibility();
        browserQueue.flush();
        for (int j = 0; j < 6; ++j)
            QCoreApplication::processEvents();
    };
    poll();
    EXPECT_TRUE(v.browserLine().isEmpty()) << "no browser runs";

    // Chromium runs behind the setup window, started before accessibility came on.
    running = {RunningApp{QStringLiteral("Setup"), QStringLiteral("vesk"), 100, 5},
               RunningApp{QStringLiteral("Chromium"), id, 210, 8}};
    browsers.setPagesHidden(id, std::nullopt); // cannot tell yet
    poll();
    EXPECT_TRUE(v.browserLine().isEmpty());
    browsers.setPagesHidden(id, true);
    poll();
    EXPECT_TRUE(v.browserLine().startsWith(QStringLiteral("Chromium does not show its pages to Vesk")))
        << v.browserLine().toStdString();
    EXPECT_EQ(v.browserButton(), QStringLiteral("Show Chromium's pages to Vesk"));
    EXPECT_FALSE(seeing->current()) << "nothing is noted";
    EXPECT_EQ(browsers.frontAsks, 0) << "no page was asked for";

    // Started again through its entry, it shows them: the line keeps the undo only.
    v.pressBrowserButton();
    browsers.setPagesHidden(id, false);
    poll();
    EXPECT_EQ(v.browserLine(), QStringLiteral("Chromium started from your desktop's menu shows its pages to Vesk."));
    // Quit: the line about a browser that hides its pages goes with it.
    pagesFix = false;
    browsers.setPagesHidden(id, true);
    poll();
    ASSERT_FALSE(v.browserLine().isEmpty());
    running.removeLast();
    poll();
    EXPECT_TRUE(v.browserLine().isEmpty());
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("seen"))));
}

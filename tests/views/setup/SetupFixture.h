/*
 * Builds a SetupView over fakes and real stores and hands it callbacks that read and write the
 * fixture's own fields. The constructor makes the seeing layer, the threads and the app state; a
 * test then calls make() for the view, acts on it, and calls settle() before it looks at results
 * of background work. The destructor drains that work and takes the view down before what it
 * refers to.
 */
#pragma once

// A setup model over real stores and the loopback stand-in of the backend, with the
// session's switch, the finish and the name teacher as the test sets them.
#include "backend/StoreFixture.h"
#include "model/AppState.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "views/setup/SetupView.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vesk::test {

struct SetupFixture : StoreFixture {
    FakeWorkspace workspace;
    FakeFrontWindowSource front;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeOpener opener;
    FakeAppCatalog catalog;
    // Both queues are declared before the seeing layer that is given them, so they are also
    // destroyed after it.
    SerialQueue accessibilityQueue{QStringLiteral("tolm.accessibility")};
    SerialQueue browserQueue{QStringLiteral("tolm.browser")};
    std::unique_ptr<SeeingLayer> seeing;
    std::unique_ptr<ThreadStore> threads;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SetupView> view;

    // The callbacks from make() read these when they run, so a test may change them after the view
    // exists.
    bool trusted = false;
    bool requestTakes = true;
    int requests = 0;
    int finishes = 0;
    int fronts = 0;
    QStringList taught;
    // The user's choice that makes Chromium show its pages; none: none can be made.
    std::optional<bool> pagesFix;
    // Each switch made through the view, in order, whichever application it was for.
    QList<bool> pagesSwitched;
    // The running applications the setup may ask about.
    QList<RunningApp> running;

    SetupFixture()
    {
        SetupView::resetSavedStep();
        seeing = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, front, idle, browsers, accessibilityQueue, browserQueue});
        threads = std::make_unique<ThreadStore>(t.rt());
        state = std::make_unique<AppState>(t.rt());
    }
    ~SetupFixture() override
    {
        // settle() uses the view without a check, and a test that never called make() has none.
        if (view)
            settle();
        // The view refers to the state, the threads, the seeing layer and the store, so it goes
        // while they still stand.
        view.reset();
        QCoreApplication::processEvents();
        seeing.reset();
        t.flush();
    }

    SetupView& make(bool backend = true)
    {
        // A second call replaces the view, and a reference from the first call then dangles.
        view = std::make_unique<SetupView>(
            SetupView::Services{t.rt(), *state, *seeing, *threads, store.get(), delays, t.clock, &opener, &catalog,
                                [this] { return trusted; },
                                [this] {
                                    ++requests;
                                    return requestTakes;
                                },
                                [this] { ++finishes; }, [this](const QString& id, const QString&) { taught << id; },
                                [this] { ++fronts; }, nullptr,
                                [this](const QString& id) {
                                    return id == QLatin1String("org.chromium.Chromium") ? pagesFix : std::nullopt;
                                },
                                [this](const QString&, bool on) {
                                    pagesSwitched << on;
                                    // The choice is kept, so the next question about Chromium gets
                                    // the new answer, even where there was none before.
                                    pagesFix = on;
                                    return true;
                                },
                                [this] { return running; }},
            SetupView::Setup{{}, {}, backend, QStringLiteral("/usr/bin/vesk"), {}, std::nullopt});
        return *view;
    }
    void settle()
    {
        // Either panel may be absent. The wait has no time limit: a task that never ends hangs the
        // test here.
        while (view->running() > 0 || store->runningTasks() > 0
               || (view->signInPanel() && view->signInPanel()->running() > 0)
               || (view->youreInPanel() && view->youreInPanel()->running() > 0))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // One more turn for what the last task posted as it ended.
        QCoreApplication::processEvents();
    }
    // Read from disk at each call; text that is not valid JSON gives an empty object.
    QJsonObject stateFile() { return QJsonDocument::fromJson(readFile(t.path("data/state.json"))).object(); }
    QJsonObject settingsFile() { return QJsonDocument::fromJson(readFile(t.path("data/settings.json"))).object(); }
};

} // namespace vesk::test

#pragma once

#include "model/SerialQueue.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "sorting/Brain.h"
#include "sorting/Sorter.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace vesk::test {

// The observation loop and the Brain on the fake platform, driven tick by tick: the
// test puts a window in front and lets the clock run; the dwell timer is fired by
// hand when ten seconds have passed on the clock.
struct MorningFixture {
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeDelays delays{t.clock};
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    std::unique_ptr<SeeingLayer> layer;
    std::unique_ptr<ThreadStore> store;
    std::unique_ptr<Brain> brain;
    // Waits for answers that come back from outside the main thread (the AI stand-in).
    std::function<void()> waitForAnswers = [] {};

    static RunningApp editorApp() { return {QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1}; }
    static RunningApp chromeApp() { return {QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"), 200, 2}; }
    static RunningApp slackApp() { return {QStringLiteral("Slack"), QStringLiteral("com.tinyspeck.slackmacgap"), 300, 3}; }

    explicit MorningFixture(const QDateTime& start)
        : t(start)
    {
        layer = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibility, browser});
        store = std::make_unique<ThreadStore>(t.rt());
    }

    ~MorningFixture()
    {
        brain.reset();
        settle();
        layer.reset();
        t.flush();
    }

    void start(Sorter& sorter)
    {
        brain = std::make_unique<Brain>(t.rt(), *layer, *store, idle, sorter, delays);
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            accessibility.flush();
            browser.flush();
            QCoreApplication::processEvents();
        }
    }

    void show(const RunningApp& app, const QString& title, std::optional<QString> address = std::nullopt)
    {
        workspace.front = app;
        window.setWindow(app.pid, title);
        if (address)
            browsers.setFrontTab(*app.bundleID, FrontTabAnswer{*address, QStringLiteral("normal")});
    }

    void showNothing() { workspace.front.reset(); }

    // Lets `seconds` pass one tick at a time, firing the dwell timer when it is due.
    void run(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            t.clock.advance(1);
            layer->tick();
            settle();
            waitForAnswers();
            settle();
            if (brain->dwelling() && brain->dwelling()->start.secsTo(t.clock.now()) >= Brain::dwell) {
                brain->fireDwell();
                settle();
                waitForAnswers();
                settle();
            }
        }
    }

    // The start of the sighting in front.
    QDateTime frontStart() const { return brain->currentSighting() ? brain->currentSighting()->start : QDateTime(); }
};

} // namespace vesk::test

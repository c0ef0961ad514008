#pragma once

#include "model/SeenEntry.h"
#include "model/SerialQueue.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace vesk::test {

// The observation loop on the fake platform: the test moves the clock and ticks by hand.
struct LoopFixture {
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    std::unique_ptr<SeeingLayer> layer;

    static RunningApp editor() { return {QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1}; }
    static RunningApp chrome() { return {QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"), 200, 2}; }
    static RunningApp notes() { return {QStringLiteral("Notes"), QStringLiteral("org.example.Notes"), 300, 3}; }

    LoopFixture()
    {
        // A browser that tells nothing beyond its window's title and that it is not
        // private unless a test says more.
        browsers.setFrontTab(chrome().bundleID.value(), FrontTabAnswer{QString(), QStringLiteral("normal")});
        make();
    }
    ~LoopFixture()
    {
        layer.reset();
        settle();
    }

    void make()
    {
        layer = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibility, browser});
    }

    // Lets every read and browser answer in flight come back to the main thread.
    void settle()
    {
        for (int i = 0; i < 8; ++i) {
            accessibility.flush();
            browser.flush();
            QCoreApplication::processEvents();
        }
    }

    // Moves the clock, ticks once and lets the results arrive.
    void step(double seconds = 1.0)
    {
        t.clock.advance(seconds);
        layer->tick();
        settle();
    }

    void show(const RunningApp& app, std::optional<QString> title, std::optional<QString> document = std::nullopt)
    {
        workspace.front = app;
        window.setWindow(app.pid, std::move(title), std::move(document));
    }

    std::optional<QString> currentTitle() const
    {
        return layer->current() ? layer->current()->title : std::nullopt;
    }

    QList<SeenEntry> seen()
    {
        QList<SeenEntry> out;
        QFile f(t.rt().dataPath(QStringLiteral("seen/") + QStringLiteral("2026-03-05.jsonl")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (const auto entry = SeenEntry::fromLine(line))
                out.append(*entry);
        return out;
    }
};

} // namespace vesk::test

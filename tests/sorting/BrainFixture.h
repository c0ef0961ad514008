/*
 * Provides the bench on which Brain is tested without a real desktop, real waiting or a real AI.
 * BrainFixture owns the fake platform, the store and the Brain, and its helpers play a user's day:
 * a window is shown, the fake clock is moved, the dwell is fired by hand and queued work is
 * drained. ScriptedSorter stands in for the sorting pipeline; it notes each question and answers
 * from functions a test can replace, at once or after its gate opens. Threads, clock and script
 * are normally set up before start(), because that is when the Brain is made.
 */
#pragma once

#include "model/DayFile.h"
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
#include <QFile>
#include <QMetaMethod>
#include <QObject>
#include <QCoroSignal>

#include <functional>
#include <memory>

namespace vesk::test {

// Opens the answers a scripted sorter holds back.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Emitting it resumes each coroutine that is waiting at that moment; a question asked later
    // with hold still set waits for the next emission.
    void opened();
};

// Counts the signals connected to it by their meta-method (a property's notify signal).
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
    // Connects through meta-methods because a property's notify signal is known only at run time.
    // The slot is looked up by its text signature, so renaming hit() or giving it a parameter
    // breaks the connection without a compile error.
    void listen(QObject* sender, const QMetaMethod& signal)
    {
        QObject::connect(sender, signal, this, metaObject()->method(metaObject()->indexOfSlot("hit()")));
    }
public slots:
    void hit() { ++count; }
};

// A sorting pipeline that answers from a script; answers may be held back until the
// test opens the gate.
class ScriptedSorter final : public Sorter {
public:
    // By default no sighting belongs to a thread, so a test that scripts nothing sees only
    // unsorted places.
    std::function<Match(const Sighting&)> answer = [](const Sighting&) {
        Match m;
        m.how = QStringLiteral("none");
        return m;
    };
    std::function<bool(const Sighting&, const Sighting&)> together = [](const Sighting&, const Sighting&) { return false; };
    std::function<std::optional<QString>(const Candidate&)> join = [](const Candidate&) { return std::nullopt; };
    bool allowed = true;
    // Checked when a question comes in. Setting it back to false does not release answers already
    // held; those need gate.opened().
    bool hold = false;
    Gate gate;

    // These four lists grow together, so the same index in each of them describes one call of
    // match.
    QList<Sighting> matched;
    QList<QList<WorkThread>> openSent;
    QList<QList<QString>> recentSent;
    QList<QList<WorkThread>> closedSent;
    struct TogetherCall {
        Sighting a;
        Sighting b;
        int switches;
    };
    QList<TogetherCall> togetherCalls;
    QList<Candidate> joinCalls;

    // The sighting and lists are taken by value because the coroutine may be suspended at the gate
    // long after the caller's own objects are gone. The call is noted before the wait, so a test
    // can see that a question was asked while its answer is still held.
    QCoro::Task<Match> match(Sighting sighting, QList<WorkThread> open, const RuleBook&, QList<QString> recent,
                             QList<WorkThread> closed) override
    {
        matched.append(sighting);
        openSent.append(open);
        recentSent.append(recent);
        closedSent.append(closed);
        if (hold)
            co_await qCoro(&gate, &Gate::opened);
        // The script runs after the gate, so an answer function replaced during the wait is the
        // one that is used.
        co_return answer(sighting);
    }

    QCoro::Task<bool> askTogether(Sighting a, Sighting b, int switches) override
    {
        togetherCalls.append({a, b, switches});
        if (hold)
            co_await qCoro(&gate, &Gate::opened);
        co_return together(a, b);
    }

    // Only the candidate is noted; the two thread lists are left unnamed and play no part in the
    // scripted reply.
    QCoro::Task<std::optional<QString>> askJoin(Candidate candidate, QList<WorkThread>, QList<WorkThread>) override
    {
        joinCalls.append(candidate);
        if (hold)
            co_await qCoro(&gate, &Gate::opened);
        co_return join(candidate);
    }

    bool mayAsk() const override { return allowed; }
};

inline Match threadMatch(const QString& id, Match::Label label, double confidence, const QString& how)
{
    Match m;
    m.kind = Match::Kind::thread;
    m.threadID = id;
    m.label = label;
    m.confidence = confidence;
    m.how = how;
    return m;
}

// A new thread is by nature a guess, so that kind gets the guessed label; for the other kinds the
// label keeps its default.
inline Match kindMatch(Match::Kind kind, const QString& how, std::optional<QString> newName = std::nullopt)
{
    Match m;
    m.kind = kind;
    m.how = how;
    m.newName = std::move(newName);
    if (kind == Match::Kind::new_)
        m.label = Match::Label::guessed;
    return m;
}

inline WorkThread makeThreadRecord(const QString& id, const QString& title, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = title;
    t.status = status;
    return t;
}

// A Brain over the fake platform with a scripted sorter. The clock, the idle time and
// the dwell timer are moved by hand.
struct BrainFixture {
    // Members are destroyed in reverse order, so the runtime, declared first, outlives all that
    // was built on it. The delays take its clock and must therefore come after it.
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
    ScriptedSorter sorter;
    // The sorter the Brain is made with: the scripted one unless a test hands another.
    Sorter* sorterInUse = nullptr;
    std::unique_ptr<Brain> brain;

    // Builds the layer and the store but not the Brain, which leaves a test time to add threads,
    // set the clock or choose a sorter before start().
    BrainFixture()
    {
        layer = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibility, browser});
        store = std::make_unique<ThreadStore>(t.rt());
    }

    ~BrainFixture()
    {
        // The Brain goes first because it holds references to the layer and the store. Events
        // still queued are then run while the layer exists, and only after that is the layer taken
        // down.
        brain.reset();
        settle();
        layer.reset();
        t.flush();
    }

    void start()
    {
        brain = std::make_unique<Brain>(t.rt(), *layer, *store, idle, sorterInUse ? *sorterInUse : sorter, delays);
        settle();
    }

    void addThreads(const QList<WorkThread>& threads)
    {
        store->setThreads(threads);
        store->save();
    }

    static void settle()
    {
        // Handling one event can queue another, for example when a coroutine resumes, so several
        // passes are made. Six is a fixed number, not a wait until the queue is empty.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    Sighting at(const QString& app, const QString& bundleID, std::optional<QString> title, std::optional<QString> url = std::nullopt)
    {
        Sighting s;
        s.app = app;
        s.bundleID = bundleID;
        s.title = std::move(title);
        s.url = std::move(url);
        // The start is the moment the sighting is made, not when it is shown; one that is used
        // again later needs a new start, as visit() gives it.
        s.start = t.clock.now();
        return s;
    }

    Sighting page(const QString& url, std::optional<QString> title = std::nullopt)
    {
        return at(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"), std::move(title), url);
    }

    Sighting editor(const QString& title)
    {
        return at(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), title);
    }

    // Shows the sighting now and stays on it for `seconds`, sorting it after the dwell
    // when it stays that long; the stay ends with the next see().
    void stay(const Sighting& s, double seconds)
    {
        // The dwell is fired by hand because moving the fake clock does not run a real timer. A
        // stay of 40 seconds with a dwell of 10 moves the clock by 10, sorts, then moves it by the
        // other 30. A stay shorter than the dwell never fires it, and one of exactly that length
        // does.
        brain->see(s);
        if (seconds >= Brain::dwell) {
            t.clock.advance(Brain::dwell);
            brain->fireDwell();
            settle();
            t.clock.advance(seconds - Brain::dwell);
        } else {
            t.clock.advance(seconds);
        }
    }

    // Shows a place at the present time for `seconds`, then leaves it for nothing.
    Sighting visit(Sighting s, double seconds)
    {
        // Works on a copy and returns it with the start that was really used, so a test can
        // compare against it.
        s.start = t.clock.now();
        stay(s, seconds);
        brain->see(std::nullopt);
        return s;
    }

    std::optional<WorkThread> thread(const QString& id) const { return store->threadWithID(id); }

    DayFile dayFile()
    {
        // Reads the file of one fixed day, so it suits only tests whose stays fall on that day.
        return DayFile::decode(readFile(t.rt().dataPath(QStringLiteral("days/2026-03-05.json"))));
    }

    QString debugText()
    {
        // Flushes first so that debug lines still on their way are in the file when it is read.
        t.flush();
        return QString::fromUtf8(readFile(t.rt().dataPath(QStringLiteral("debug.log"))));
    }
};

} // namespace vesk::test

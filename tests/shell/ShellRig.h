#pragma once

#include "FakeScreens.h"

#include "model/AppState.h"
#include "model/SerialQueue.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeAppWindows.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakePowerClock.h"
#include "platform/fake/FakeToolkitEvents.h"
#include "platform/fake/FakeViewCode.h"
#include "platform/fake/FakeWorkspace.h"
#include "shell/AppDelegate.h"
#include "shell/CardPanel.h"
#include "shell/CommandBarPanel.h"
#include "shell/LaunchRequest.h"
#include "sorting/Sorter.h"
#include "views/cards/NoteModel.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWindow>

#include <functional>
#include <memory>

namespace vesk::test {

// Sorts nothing and asks the AI nothing.
class SilentSorter final : public Sorter {
public:
    QCoro::Task<Match> match(Sighting, QList<WorkThread>, const RuleBook&, QList<QString>, QList<WorkThread>) override
    {
        co_return Match{};
    }
    QCoro::Task<bool> askTogether(Sighting, Sighting, int) override { co_return false; }
    QCoro::Task<std::optional<QString>> askJoin(Candidate, QList<WorkThread>, QList<WorkThread>) override
    {
        co_return std::nullopt;
    }
    bool mayAsk() const override { return false; }
};

// The whole program on the fake desktop, in a temporary data folder (a test copy unless
// `normalRun` is called before `start`), with screens set by hand.
struct ShellRig {
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeHotKeys keys;
    FakeLoginItem login;
    FakeDesktopSettings desktop;
    FakeDelays delays{t.clock};
    FakeScreens screens;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    FakeAccessibilityTree tree;
    FakePowerClock power;
    SilentSorter sorter;
    FakeOpener opener;
    FakeAppWindows windows;
    FakeAppCatalog catalog;
    FakeViewCode viewCode;
    FakeToolkitEvents toolkitEvents;
    std::unique_ptr<AppDelegate> delegate;
    QWindow elsewhere; // another application's window, for the keyboard

    ShellRig() = default;
    explicit ShellRig(const QDateTime& start)
        : t(start)
    {
    }
    ~ShellRig()
    {
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.flush();
    }
    void normalRun()
    {
        t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
        t.restart();
    }
    void prefs(const std::function<void(Preferences&)>& edit)
    {
        AppState state(t.rt());
        state.editPrefs(edit);
    }
    AppDelegate& make()
    {
        // A note closed unsaved is kept for the program's run, in one place per process:
        // each delegate made here is a run of its own and starts without one.
        unsavedNoteText().clear();
        unsavedNoteThread().reset();
        delegate = std::make_unique<AppDelegate>(
            t.rt(), AppDelegate::Platform{workspace, window, idle, browsers, keys, login, desktop, delays, screens,
                                          &catalog, accessibility, browser, tree, power, sorter, nullptr, &opener,
                                          &windows, &catalog, &viewCode, &toolkitEvents});
        return *delegate;
    }
    // Set up (or not), started as at login so no window opens by itself.
    AppDelegate& start(bool setupDone = true)
    {
        prefs([&](Preferences& p) {
            p.setupDone = setupDone;
            p.firstThreadShown = true;
            p.morningCard = false; // the tests ask for the cards themselves
        });
        make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
        QCoreApplication::processEvents();
        return *delegate;
    }
    // The test platform gives every shown window the keyboard; on the desktop a card that
    // does not take focus never has it: another application's window takes it back.
    void noKeyboard()
    {
        elsewhere.show();
        elsewhere.requestActivate();
        QCoreApplication::processEvents();
    }
    // The shown item of that name in the panel's card, repeaters' items included.
    static QQuickItem* find(CardPanel& panel, const QString& name)
    {
        if (!panel.panel() || !panel.panel()->card())
            return nullptr;
        QList<QQuickItem*> todo{panel.panel()->card()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    // A place in the editor, reached at `at`.
    static WorkThread::Location editorPlace(const QString& title, const QDateTime& at)
    {
        WorkThread::Location l;
        l.app = QStringLiteral("Editor");
        l.bundleID = QStringLiteral("org.example.Editor");
        l.title = title;
        l.at = at;
        return l;
    }
    QStringList lines()
    {
        t.flush();
        QStringList out;
        for (const QString& line : QString::fromUtf8(readFile(t.rt().dataPath(QStringLiteral("debug.log"))))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << line.section(QLatin1Char(' '), 1);
        return out;
    }
};

} // namespace vesk::test

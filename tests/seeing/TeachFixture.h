#pragma once

#include "model/SerialQueue.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeAppWindows.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/NameTeacher.h"
#include "seeing/TeachModel.h"
#include "seeing/TeachPanel.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace vesk::test {

// An overlay window that only records what happens to it.
struct FakeTeachPanel final : TeachPanel {
    explicit FakeTeachPanel(int& closes)
        : closes(closes)
    {
    }
    void close() override
    {
        if (!closed)
            ++closes;
        closed = true;
    }
    int& closes;
    bool closed = false;
};

// The name teacher on the fake platform: a chat app (pid 4242, "org.example.Chat")
// whose focused window lies at (100, 50), 800 by 600, with the chat's name in a
// heading at (400, 60), a status label without a name in reach and a message field.
struct TeachFixture {
    using Props = FakeAccessibilityTree::Props;
    using Id = FakeAccessibilityTree::Id;

    static constexpr qint64 kPid = 4242;
    static constexpr qint64 kOwnPid = 7;

    TestRuntime t;
    FakeAccessibilityTree tree;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    FakeDelays delays{t.clock};
    FakeWorkspace workspace;
    FakeAppWindows windows;
    FakeAppCatalog catalog;
    int panelsOpened = 0;
    int panelsClosed = 0;
    QList<TeachModel*> models;
    QList<std::pair<QString, NameReader>> saved;
    QStringList said;
    std::unique_ptr<NameTeacher> teacher;
    // Makes the overlay the teacher opens; without it, one that only records.
    std::function<std::unique_ptr<TeachPanel>(TeachModel&)> makePanel;

    Id app = -1;
    Id window = -1;
    Id heading = -1;
    Id blank = -1;
    Id field = -1;

    TeachFixture()
    {
        app = tree.addApplication(kPid, {.role = QStringLiteral("application")});
        window = tree.add(app, {.role = QStringLiteral("frame"), .frame = QRectF(100, 50, 800, 600)});
        tree.setFocusedWindow(app, window);
        heading = tree.add(window, {.role = QStringLiteral("heading"), .value = QStringLiteral("Anna Schmidt"),
                                    .frame = QRectF(400, 60, 200, 20)});
        blank = tree.add(window, {.role = QStringLiteral("panel"), .frame = QRectF(100, 300, 800, 200)});
        field = tree.add(window, {.role = QStringLiteral("text"), .value = QStringLiteral("draft"), .editable = true,
                                  .frame = QRectF(100, 600, 700, 40)});
        windows.list.append(chatWindow());
        makeTeacher();
    }

    ~TeachFixture()
    {
        teacher.reset();
        settle();
    }

    static AppWindow chatWindow() { return {11, kPid, QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), {}}; }

    void makeTeacher(bool overlayPossible = true, double scale = 1.0)
    {
        NameTeacher::Services services{
            .runtime = t.rt(),
            .workspace = workspace,
            .windows = windows,
            .catalog = catalog,
            .tree = tree,
            .accessibilityQueue = accessibility,
            .delays = delays,
            .ownPid = kOwnPid,
            .overlayPossible = overlayPossible,
            .openPanel = [this](TeachModel& model) -> std::unique_ptr<TeachPanel> {
                ++panelsOpened;
                models.append(&model);
                if (makePanel)
                    return makePanel(model);
                return std::make_unique<FakeTeachPanel>(panelsClosed);
            },
            .scaleFor = [scale](const QRectF&) { return scale; },
        };
        teacher = std::make_unique<NameTeacher>(std::move(services));
        teacher->save = [this](const QString& id, const NameReader& r) { saved.append({id, r}); };
        teacher->say = [this](const QString& text) { said.append(text); };
    }

    // Lets every accessibility answer in flight come back to the main thread.
    void settle()
    {
        for (int i = 0; i < 8; ++i) {
            accessibility.flush();
            QCoreApplication::processEvents();
        }
    }

    void wait(double seconds)
    {
        delays.advance(seconds);
        settle();
    }

    // Teaches the chat app and waits until its overlay is open.
    TeachModel* open()
    {
        teacher->teach(QStringLiteral("org.example.Chat"), QStringLiteral("Chat"));
        wait(NameTeacher::kRaiseDelay);
        return teacher->model();
    }

    void setFrame(Id id, QRectF frame)
    {
        Props p = tree.props(id);
        p.frame = frame;
        tree.set(id, p);
    }
};

} // namespace vesk::test

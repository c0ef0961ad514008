#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/linux/AtspiFrontWindowSource.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(AtspiFrontWindowSource, AddsTheDocumentTheApplicationNames)
{
    struct Case {
        const char* what;
        std::optional<QString> windowSystemDocument;
        bool treeTrusted;
        bool appHasTree;
        std::optional<QString> document;
    };
    const Case cases[] = {
        {"the tree names it", std::nullopt, true, true, s("file:///home/u/plan.odt")},
        {"the window system already knows one", s("file:///a.txt"), true, true, s("file:///a.txt")},
        {"accessibility switched off", std::nullopt, false, true, std::nullopt},
        {"the application shows no tree", std::nullopt, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeFrontWindowSource windows;
        windows.setWindow(70, s("Plan"), c.windowSystemDocument);
        FakeAccessibilityTree tree;
        tree.trusted = c.treeTrusted;
        if (c.appHasTree) {
            const auto app = tree.addApplication(70);
            const auto window = tree.add(app, {.role = s("frame"), .document = s("file:///home/u/plan.odt")});
            tree.setFocusedWindow(app, window);
        }
        AtspiFrontWindowSource source(windows, tree);
        const RunningApp app{s("Writer"), s("org.example.Writer"), 70, 9};
        EXPECT_EQ(source.focusedWindow(app), (WindowTexts{s("Plan"), c.document})) << c.what;
    }
}

// An application that quits while its window is read leaves the window system's name and
// no document, whichever call it went at (the application, its window, the document).
TEST(AtspiFrontWindowSource, AnApplicationThatGoesDuringTheReadGivesNoDocument)
{
    for (int afterCalls = 0; afterCalls < 3; ++afterCalls) {
        SCOPED_TRACE(afterCalls);
        FakeFrontWindowSource windows;
        windows.setWindow(70, s("Plan"), std::nullopt);
        FakeAccessibilityTree tree;
        const auto app = tree.addApplication(70);
        tree.setFocusedWindow(app, tree.add(app, {.role = s("frame"), .document = s("file:///home/u/plan.odt")}));
        AtspiFrontWindowSource source(windows, tree);
        tree.goAway(70, afterCalls);
        const RunningApp writer{s("Writer"), s("org.example.Writer"), 70, 9};
        EXPECT_EQ(source.focusedWindow(writer), (WindowTexts{s("Plan"), std::nullopt}));
    }
}

TEST(AtspiFrontWindowSource, KnowsTheWindowOnlyWhenTheTreeCouldAddNothing)
{
    FakeFrontWindowSource windows;
    windows.setWindow(70, s("Plan"));
    FakeAccessibilityTree tree;
    tree.trusted = false;
    AtspiFrontWindowSource source(windows, tree);
    const RunningApp app{s("Writer"), s("org.example.Writer"), 70, 9};
    EXPECT_EQ(source.knownWindow(app), std::nullopt); // the window system knows nothing
    windows.setKnown(70, WindowTexts{s("Plan"), std::nullopt});
    // The tree's first trust answer may take a while: only a read on the worker waits.
    EXPECT_EQ(source.knownWindow(app), std::nullopt);
    source.focusedWindow(app);
    EXPECT_EQ(source.knownWindow(app), (WindowTexts{s("Plan"), std::nullopt}));
    // Accessibility switched on: the document is the tree's to tell.
    tree.trusted = true;
    EXPECT_EQ(source.knownWindow(app), std::nullopt);
    // A document the window system named already needs nothing from the tree.
    windows.setKnown(70, WindowTexts{s("Plan"), s("file:///a.txt")});
    EXPECT_EQ(source.knownWindow(app), (WindowTexts{s("Plan"), s("file:///a.txt")}));
}

TEST(AtspiFrontWindowSource, TrustIsTheWindowSystemsAndTheTimeOutReachesBoth)
{
    FakeFrontWindowSource windows;
    FakeAccessibilityTree tree;
    tree.trusted = false;
    AtspiFrontWindowSource source(windows, tree);
    EXPECT_TRUE(source.isTrusted());
    windows.trusted = false;
    EXPECT_FALSE(source.isTrusted());
    source.setMessagingTimeout(0.5);
    EXPECT_EQ(windows.timeout, 0.5);
    EXPECT_EQ(tree.timeout, 0.5);
}

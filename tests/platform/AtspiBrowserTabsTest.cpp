#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/linux/AtspiBrowserTabs.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kChrome = s("com.google.Chrome");

// A browser process 500 with one window whose document is `address`.
struct Browser {
    FakeAccessibilityTree tree;
    FakeAccessibilityTree::Id app;
    FakeAccessibilityTree::Id window;

    explicit Browser(std::optional<QString> address, const char* title = "Page - Chromium")
    {
        app = tree.addApplication(500, {.role = s("application")});
        window = tree.add(app, {.role = s("frame"), .title = s(title), .document = std::move(address)});
        tree.setFocusedWindow(app, window);
    }
};

std::optional<qint64> chromeIs500(const QString& bundleID)
{
    return bundleID == kChrome ? std::optional<qint64>(500) : std::nullopt;
}

} // namespace

TEST(AtspiBrowserTabs, TheFrontTabIsTheDocumentOfTheFocusedWindow)
{
    Browser b(s("https://example.org/a?b=1"));
    AtspiBrowserTabs tabs(b.tree, chromeIs500);
    EXPECT_EQ(tabs.frontTab(kChrome), (FrontTabAnswer{s("https://example.org/a?b=1"), QString()}));

    Browser incognito(s("http://127.0.0.1:8000/x"), "Page - Chromium (Incognito)");
    AtspiBrowserTabs privateTabs(incognito.tree, chromeIs500);
    EXPECT_EQ(privateTabs.frontTab(kChrome), (FrontTabAnswer{s("http://127.0.0.1:8000/x"), s("incognito")}));
}

TEST(AtspiBrowserTabs, NoAnswerWithoutProcessWindowOrDocument)
{
    Browser noDocument(std::nullopt);
    EXPECT_FALSE(AtspiBrowserTabs(noDocument.tree, chromeIs500).frontTab(kChrome));

    Browser blank(s("  "));
    EXPECT_FALSE(AtspiBrowserTabs(blank.tree, chromeIs500).frontTab(kChrome));

    Browser noWindow(s("https://example.org"));
    noWindow.tree.setFocusedWindow(noWindow.app, std::nullopt);
    EXPECT_FALSE(AtspiBrowserTabs(noWindow.tree, chromeIs500).frontTab(kChrome));

    Browser running(s("https://example.org"));
    AtspiBrowserTabs tabs(running.tree, chromeIs500);
    EXPECT_FALSE(tabs.frontTab(s("com.brave.Browser"))); // not running
    EXPECT_FALSE(AtspiBrowserTabs(running.tree, {}).frontTab(kChrome));
    // What the trees cannot tell is reported absent, never made up.
    EXPECT_TRUE(tabs.listTabs(kChrome).isEmpty());
    EXPECT_FALSE(tabs.activateTab(kChrome, 1, 1));
}

TEST(AtspiBrowserTabs, PrivateModeComesFromTheTitlesFinalBrackets)
{
    struct Case {
        const char* title;
        const char* mode;
    };
    const Case cases[] = {
        {"News - Chromium (Incognito)", "incognito"},
        {"Nachrichten - Chromium (Inkognito)", "incognito"},
        {"Start - Microsoft Edge (InPrivate)", "private"},
        {"Incognito mode explained - Chromium", ""},
        {"(Incognito) tips - Chromium", ""},
        {"Results (3)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtspiBrowserTabs::modeOfTitle(s(c.title)), s(c.mode)) << c.title;
}

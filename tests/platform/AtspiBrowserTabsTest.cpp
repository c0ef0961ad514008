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
    EXPECT_EQ(tabs.frontTab(kChrome), (FrontTabAnswer{s("https://example.org/a?b=1"), s("normal")}));

}

TEST(AtspiBrowserTabs, AWindowWhoseNameCarriesThePrivateMarkerIsPrivateBeforeItsPageIsAsked)
{
    // Whatever its page does (there, loading, or none yet): the name tells, and the
    // page of a private window is never read.
    for (const std::optional<QString>& page : {std::optional(s("http://127.0.0.1:8000/x")), std::optional(s("")),
                                               std::optional<QString>()}) {
        Browser incognito(page, "Salary talk notes - Chromium (Incognito)");
        AtspiBrowserTabs tabs(incognito.tree, chromeIs500);
        EXPECT_EQ(tabs.frontTab(kChrome), (FrontTabAnswer{QString(), s("incognito")}));
        EXPECT_EQ(incognito.tree.documentCalls.load(), 0);
    }
}

TEST(AtspiBrowserTabs, NoAnswerWithoutProcessOrWindow)
{
    // A window that is not private and shows no page yet tells just that.
    Browser noDocument(std::nullopt);
    EXPECT_EQ(AtspiBrowserTabs(noDocument.tree, chromeIs500).frontTab(kChrome), (FrontTabAnswer{QString(), s("normal")}));
    Browser blank(s("  "));
    EXPECT_EQ(AtspiBrowserTabs(blank.tree, chromeIs500).frontTab(kChrome), (FrontTabAnswer{QString(), s("normal")}));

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

// A browser that quits while its window is read (its last window closed, the short-lived
// second process of a hand-over) gives no answer for that read, whatever step it went at;
// in particular a page is never reported without the window name that says whether the
// window is private.
TEST(AtspiBrowserTabs, ABrowserThatGoesDuringTheReadGivesNoAnswer)
{
    // The calls of one read of a private window: the application, its focused window,
    // the window's name (its document is not asked).
    for (int afterCalls = 0; afterCalls < 3; ++afterCalls) {
        SCOPED_TRACE(afterCalls);
        Browser b(s("https://bank.example/statement"), "Statement - Chromium (Incognito)");
        AtspiBrowserTabs tabs(b.tree, chromeIs500);
        b.tree.goAway(500, afterCalls);
        EXPECT_FALSE(tabs.frontTab(kChrome));
        EXPECT_FALSE(tabs.frontTab(kChrome)) << "a browser that has gone stays gone";
    }
}

TEST(AtspiBrowserTabs, PrivateModeComesFromTheBrowsersMarkerInTheWindowName)
{
    // Each family's own marker (every form and language: privateWindowMode).
    const QString firefox = s("org.mozilla.firefox");
    const auto firefoxIs500 = [&](const QString& bundleID) {
        return bundleID == firefox ? std::optional<qint64>(500) : std::nullopt;
    };
    Browser normal(s("https://example.org/a"), "Page \u2014 Mozilla Firefox");
    EXPECT_EQ(AtspiBrowserTabs(normal.tree, firefoxIs500).frontTab(firefox),
              (FrontTabAnswer{s("https://example.org/a"), s("normal")}));
    Browser priv(s("https://example.org/a"), "Page \u2014 Navigation priv\u00e9e de Mozilla Firefox");
    EXPECT_EQ(AtspiBrowserTabs(priv.tree, firefoxIs500).frontTab(firefox), (FrontTabAnswer{QString(), s("private")}));
    Browser inkognito(s("https://example.org/a"), "Seite - Chromium (Inkognito)");
    EXPECT_EQ(AtspiBrowserTabs(inkognito.tree, chromeIs500).frontTab(kChrome), (FrontTabAnswer{QString(), s("incognito")}));
}

TEST(AtspiBrowserTabs, ABrowserWithoutATreeIsToldOnceAfterAWhile)
{
    FakeAccessibilityTree tree; // the browser, process 500, shows no tree
    qint64 now = 0;
    QStringList told;
    AtspiBrowserTabs tabs(
        tree, chromeIs500, [&](const QString& line) { told.append(line); }, [&] { return now; });

    // A browser just started shows its tree a moment later: until then it cannot tell.
    EXPECT_FALSE(tabs.frontTab(kChrome));
    now += AtspiBrowserTabs::kNoTreeNoticeMs - 1;
    EXPECT_FALSE(tabs.frontTab(kChrome));
    EXPECT_TRUE(told.isEmpty());
    // Past the wait it hides its pages, for good, and the log says so.
    const FrontTabAnswer hidden{QString(), QString(), true};
    now += 1;
    EXPECT_EQ(tabs.frontTab(kChrome), hidden);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(kChrome + s(" shows no accessibility tree"))) << told[0].toStdString();
    now += 60000;
    EXPECT_EQ(tabs.frontTab(kChrome), hidden);
    EXPECT_EQ(told.size(), 1) << "once";

    // Without accessibility no application shows one: nothing to tell about the browser.
    FakeAccessibilityTree off;
    off.trusted = false;
    AtspiBrowserTabs offTabs(
        off, chromeIs500, [&](const QString& line) { told.append(line); }, [&] { return now; });
    EXPECT_EQ(offTabs.frontTab(kChrome), hidden);
    now += 2 * AtspiBrowserTabs::kNoTreeNoticeMs;
    offTabs.frontTab(kChrome);
    EXPECT_EQ(told.size(), 1);

    // A tree that shows up in time, or a browser started again, starts the wait afresh.
    FakeAccessibilityTree later;
    qint64 pid = 500;
    AtspiBrowserTabs laterTabs(
        later, [&](const QString&) { return std::optional<qint64>(pid); },
        [&](const QString& line) { told.append(line); }, [&] { return now; });
    laterTabs.frontTab(kChrome);
    now += AtspiBrowserTabs::kNoTreeNoticeMs - 1;
    pid = 501;
    laterTabs.frontTab(kChrome);
    now += AtspiBrowserTabs::kNoTreeNoticeMs - 1;
    laterTabs.frontTab(kChrome);
    const auto app = later.addApplication(501, {.role = s("application")});
    later.setFocusedWindow(
        app, later.add(app, {.role = s("frame"), .title = s("Example - Chromium"), .document = s("https://example.org")}));
    EXPECT_TRUE(laterTabs.frontTab(kChrome));
    EXPECT_EQ(told.size(), 1);
}

// Chromium started without its pages' accessibility shows its windows, named, but never a
// page: after a while of reads in a row without one it counts as hiding its pages (the
// window's name still tells whether it is private), until a page shows again.
TEST(AtspiBrowserTabs, WindowsThatNeverShowAPageHideThePagesAfterAWhile)
{
    Browser b(std::nullopt, "Budget review - Chromium");
    qint64 now = 0;
    QStringList told;
    AtspiBrowserTabs tabs(
        b.tree, chromeIs500, [&](const QString& line) { told.append(line); }, [&] { return now; });
    const FrontTabAnswer loading{QString(), s("normal")};
    const FrontTabAnswer hidden{QString(), s("normal"), true};

    // Read every few seconds while in front (each answer is kept 5 s): a page that is
    // loading is not yet hidden.
    for (; now < AtspiBrowserTabs::kNoTreeNoticeMs; now += 5000)
        EXPECT_EQ(tabs.frontTab(kChrome), loading) << now;
    EXPECT_EQ(tabs.frontTab(kChrome), hidden);
    now += 1000;
    EXPECT_EQ(tabs.frontTab(kChrome), hidden);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(kChrome + s(" shows its windows but no pages"))) << told[0].toStdString();

    // A private window is told by its name all the same, and says nothing new of the pages.
    const auto show = [&](const char* title, std::optional<QString> page) {
        b.tree.set(b.window, {.role = s("frame"), .title = s(title), .document = std::move(page)});
    };
    show("Salary talk notes - Chromium (Incognito)", std::nullopt);
    EXPECT_EQ(tabs.frontTab(kChrome), (FrontTabAnswer{QString(), s("incognito"), true}));

    // A page that shows ends it; a long while elsewhere between two reads starts the
    // wait again.
    show("Budget review - Chromium", s("https://example.org/budget"));
    EXPECT_EQ(tabs.frontTab(kChrome), (FrontTabAnswer{s("https://example.org/budget"), s("normal")}));
    show("Budget review - Chromium", std::nullopt);
    for (int read = 0; read < 6; ++read, now += 1000)
        EXPECT_EQ(tabs.frontTab(kChrome), loading);
    now += 60000;
    for (int read = 0; read < 6; ++read, now += 1000)
        EXPECT_EQ(tabs.frontTab(kChrome), loading) << "a new run after the gap";
    // A browser found hiding its pages stays so through a while elsewhere.
    for (int read = 0; read < 3; ++read, now += 5000)
        tabs.frontTab(kChrome);
    ASSERT_EQ(tabs.frontTab(kChrome), hidden);
    now += 60000;
    EXPECT_EQ(tabs.frontTab(kChrome), hidden);
    EXPECT_EQ(told.size(), 1) << "once";
}

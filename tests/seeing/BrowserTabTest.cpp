#include "model/SerialQueue.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/linux/NoBrowserTabs.h"
#include "seeing/BrowserTab.h"
#include "seeing/OpenAddress.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct UrlCase {
    const char* raw;
    const char* stored; // nullptr: nothing
};

QString q(const char* s) { return QString::fromUtf8(s); }

const UrlCase kWebAddresses[] = {
    {"HTTPS://Docs.Example.COM/#frag", "Docs.Example.COM"},
    {"  https://example.com/a/  \n", "example.com/a"},
    {"https://example.com/a//", "example.com/a/"},
    {"https://example.com?x=1", "example.com"},
    {"https://example.com:8443/a?b=c", "example.com/a"},
    {"https://user:secret@example.com/a", "example.com/a"},
    {"https://example.com/a%20b/%C3%A9", "example.com/a b/\u00e9"},
    {"https://example.com/100%25/x%7Bx%7D", "example.com/100%/x{x}"},
    {"https://www.example.com/docs/", "www.example.com/docs"},
    // characters browsers leave unescaped do not lose the page
    {"https://a.com/search?q=a|b&f[x]={1}#^top", "a.com/search"},
    {"https://a.com/p|q/[1]", "a.com/p|q/[1]"},
    // text that begins with "//" and a host counts as https
    {"//example.com/a/", "example.com/a"},
    // local and numeric hosts keep how they are reached
    {"http://localhost:3000/app/", "http://localhost:3000/app"},
    {"http://192.168.1.20/admin?x=1#y", "http://192.168.1.20/admin"},
    {"https://printer.local/status", "https://printer.local/status"},
    {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
    {"HTTP://localhost:/x", "http://localhost/x"},
    {"https://[::1]:8080/x/", "https://[::1]:8080/x"},
    {"http://[fe80::1]/", "http://[fe80::1]"},
    // nothing for other schemes, text without a host, or malformed text
    {"about:blank", nullptr},
    {"file:///home/anna/a.txt", nullptr},
    {"chrome://settings", nullptr},
    {"example.com/path", nullptr},
    {"localhost:3000/app", nullptr},
    {"https:example.com", nullptr},
    {"https://", nullptr},
    {"https:///path", nullptr},
    {"", nullptr},
    {"  \n ", nullptr},
    {"https://exa mple.com/", nullptr},
    {"https://example.com/a b", nullptr},
    {"https://example.com/a\"b", nullptr},
    {"https://example.com/?q=<x>", nullptr},
    {"https://ex[a]mple.com/", nullptr},
    {"https://example.com/%zz", nullptr},
    {"https://[::1/x", nullptr},
    {"https://example.com:99999/", nullptr},
    {"https://example.com:80a/", nullptr},
};

const UrlCase kListedPages[] = {
    // the table's order, unlisted keys dropped
    {"https://www.youtube.com/watch?feature=share&list=PL_1&v=abc-DEF", "www.youtube.com/watch?v=abc-DEF&list=PL_1"},
    {"https://m.youtube.com/watch/?v=x1", "m.youtube.com/watch?v=x1"},
    {"https://music.youtube.com/watch?list=L&v=V", "music.youtube.com/watch?v=V&list=L"},
    {"https://youtube.com/playlist?v=z&list=PL", "youtube.com/playlist?list=PL"},
    {"https://news.ycombinator.com/item?id=123&p=2", "news.ycombinator.com/item?id=123"},
    // the path is compared in lower case, the "www." test is not
    {"https://youtube.com/Watch?v=a", "youtube.com/Watch?v=a"},
    {"https://WWW.youtube.com/watch?v=a", "WWW.youtube.com/watch"},
    // the first item of a name counts; values that could be anything are dropped
    {"https://youtube.com/watch?v=one&v=two", "youtube.com/watch?v=one"},
    {"https://youtube.com/watch?v=a.b&list=ok", "youtube.com/watch?list=ok"},
    {"https://youtube.com/watch?v=%C3%A9", "youtube.com/watch"},
    {"https://youtube.com/watch?v=&list", "youtube.com/watch"},
    {"https://youtube.com/watch?V=a", "youtube.com/watch"},
    {"https://example.com/watch?v=a", "example.com/watch"},
};

} // namespace

TEST(NormalizeURL, KeepsHostAndPathOfWebAddresses)
{
    const auto& cases = kWebAddresses;
    for (const UrlCase& c : cases) {
        const auto stored = BrowserTab::normalizeURL(q(c.raw));
        if (c.stored) {
            EXPECT_EQ(stored, q(c.stored)) << c.raw;
        } else {
            EXPECT_FALSE(stored) << c.raw << " gave " << stored.value_or(QString()).toStdString();
        }
    }
}

TEST(NormalizeURL, KeepsOnlyTheQueryKeysThatIdentifyAListedPage)
{
    const QString long64(64, u'a');
    const QString long65(65, u'a');
    const auto& cases = kListedPages;
    for (const UrlCase& c : cases)
        EXPECT_EQ(BrowserTab::normalizeURL(q(c.raw)), q(c.stored)) << c.raw;

    EXPECT_EQ(BrowserTab::normalizeURL(QStringLiteral("https://youtube.com/watch?v=") + long64),
              QStringLiteral("youtube.com/watch?v=") + long64);
    EXPECT_EQ(BrowserTab::normalizeURL(QStringLiteral("https://youtube.com/watch?v=") + long65), QStringLiteral("youtube.com/watch"));
    EXPECT_EQ(BrowserTab::keptQuery(q("youtube.com"), q("/watch"), {}), QString());
}

TEST(NormalizeURL, EveryStoredAddressOpensAgainAsTheSamePage)
{
    QList<UrlCase> all(std::begin(kWebAddresses), std::end(kWebAddresses));
    all.append(QList<UrlCase>(std::begin(kListedPages), std::end(kListedPages)));
    for (const UrlCase& c : all) {
        if (!c.stored)
            continue;
        const auto url = openableAddress(q(c.stored));
        ASSERT_TRUE(url) << c.stored;
        // The address opened is the one stored (hosts are not case-sensitive), and the
        // browser's own form of it is a web address again.
        const QString stored = q(c.stored);
        const QString expected = stored.startsWith(QLatin1String("http")) ? stored : QStringLiteral("https://") + stored;
        const QString opened = QUrl::fromPercentEncoding(url->toString(QUrl::FullyEncoded).toUtf8());
        EXPECT_EQ(opened.compare(expected, Qt::CaseInsensitive), 0) << c.stored << " opened as " << opened.toStdString();
        EXPECT_TRUE(BrowserTab::normalizeURL(url->toString(QUrl::FullyEncoded))) << c.stored;
    }
    EXPECT_EQ(openableAddress(q("example.com/a b/x"))->toString(QUrl::FullyEncoded), q("https://example.com/a%20b/x"));
    EXPECT_EQ(openableAddress(q("a.com/p|q/[1]"))->toString(QUrl::FullyEncoded), q("https://a.com/p%7Cq/%5B1%5D"));
    EXPECT_EQ(openableAddress(q("http://localhost:3000/a b"))->toString(QUrl::FullyEncoded), q("http://localhost:3000/a%20b"));
}

TEST(BrowserScripts, AreBuiltLineForLine)
{
    EXPECT_EQ(BrowserTab::frontTabScript(q("com.google.Chrome"), BrowserTab::Family::chromium),
              q("tell application id \"com.google.Chrome\"\n"
                "    with timeout of 1 second\n"
                "        if (count of windows) is 0 then return \"\"\n"
                "        set theURL to URL of active tab of front window\n"
                "        set theMode to mode of front window\n"
                "        return theURL & \"\\n\" & theMode\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_EQ(BrowserTab::frontTabScript(q("com.apple.Safari"), BrowserTab::Family::safari),
              q("tell application id \"com.apple.Safari\"\n"
                "    with timeout of 1 second\n"
                "        if (count of documents) is 0 then return \"\"\n"
                "        return URL of front document\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_EQ(BrowserTab::tabListScript(q("com.brave.Browser")),
              q("tell application id \"com.brave.Browser\"\n"
                "    with timeout of 2 seconds\n"
                "        return URL of every tab of every window\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_EQ(BrowserTab::fallbackTabListScript(q("com.apple.Safari")),
              q("tell application id \"com.apple.Safari\"\n"
                "    with timeout of 2 seconds\n"
                "        set out to \"\"\n"
                "        set wi to 0\n"
                "        repeat with w in windows\n"
                "            set wi to wi + 1\n"
                "            set ti to 0\n"
                "            repeat with t in tabs of w\n"
                "                set ti to ti + 1\n"
                "                set out to out & wi & \"\t\" & ti & \"\t\" & (URL of t) & \"\n\"\n"
                "            end repeat\n"
                "        end repeat\n"
                "        return out\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_EQ(BrowserTab::activationScript(q("com.google.Chrome"), BrowserTab::Family::chromium, 2, 14),
              q("tell application id \"com.google.Chrome\"\n"
                "    with timeout of 2 seconds\n"
                "        set active tab index of window 2 to 14\n"
                "        set index of window 2 to 1\n"
                "        activate\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_EQ(BrowserTab::activationScript(q("com.apple.Safari"), BrowserTab::Family::safari, 3, 1),
              q("tell application id \"com.apple.Safari\"\n"
                "    with timeout of 2 seconds\n"
                "        set current tab of window 3 to tab 1 of window 3\n"
                "        set index of window 3 to 1\n"
                "        activate\n"
                "    end timeout\n"
                "end tell"));
    EXPECT_FALSE(BrowserTab::frontTabScript(q("x"), BrowserTab::Family::chromium).endsWith(u'\n'));
}

TEST(BrowserTabs, FallbackListingKeepsOnlyWellFormedLines)
{
    const auto listing = BrowserTab::parseFallbackListing(
        q("2\t3\thttps://a.com/x\tmore text\n\n1\t1\thttps://b.com\nx\t1\thttps://c.com\n1\t2\n1\t2\t\n1\ty\thttps://d.com\n"));
    const QList<ListedTab> expected{{2, 3, q("https://a.com/x\tmore text")}, {1, 1, q("https://b.com")}, {1, 2, QString()}};
    EXPECT_EQ(listing, expected);
}

TEST(BrowserTabs, ChoosesTheExactTabBeforeAPrefixAndTheEarlierOfEquals)
{
    struct Case {
        const char* name;
        QList<ListedTab> listing;
        const char* address;
        std::optional<std::pair<int, int>> chosen;
    };
    const Case cases[] = {
        {"earlier window wins a tie", {{1, 4, q("https://a.com/x")}, {2, 1, q("https://a.com/x/")}}, "a.com/x", std::pair{1, 4}},
        {"later exact beats earlier prefix", {{1, 1, q("https://a.com/x/more")}, {3, 2, q("https://a.com/x")}}, "a.com/x", std::pair{3, 2}},
        {"a prefix is better than nothing", {{1, 1, q("https://b.com")}, {1, 2, q("https://a.com/x/y")}}, "a.com/x", std::pair{1, 2}},
        {"unreadable tabs are skipped", {{1, 1, q("about:blank")}, {1, 2, q("https://b.com")}}, "a.com", std::nullopt},
        {"empty listing", {}, "a.com", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto chosen = BrowserTab::chooseTab(c.listing, q(c.address));
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(std::pair(chosen->window, chosen->tab), *c.chosen) << c.name;
        }
    }
}

TEST(BrowserTabs, FrontTabIsNormalisedAndPrivateByMode)
{
    FakeBrowserTabs backend;
    backend.setFrontTab(q("com.google.Chrome"), FrontTabAnswer{q("https://a.com/x/"), q("Incognito")});
    backend.setFrontTab(q("com.brave.Browser"), FrontTabAnswer{q("https://a.com/x"), q("normal")});
    backend.setFrontTab(q("com.apple.Safari"), FrontTabAnswer{q("https://a.com/x"), QString()});
    backend.setFrontTab(q("com.vivaldi.Vivaldi"), FrontTabAnswer{q("chrome://newtab"), q("normal")});
    backend.setFrontTab(q("org.mozilla.firefox"), FrontTabAnswer{q("https://a.com/y#code=1"), QString()});
    backend.setFrontTab(q("io.gitlab.librewolf-community"), FrontTabAnswer{q("https://a.com/y"), q("private")});
    backend.setFrontTab(q("org.gnome.Epiphany"), FrontTabAnswer{q("https://a.com"), QString()});

    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("com.google.Chrome")), (BrowserTab::Tab{QString(), true}));
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("com.brave.Browser")), (BrowserTab::Tab{q("a.com/x"), false}));
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("com.apple.Safari")), (BrowserTab::Tab{q("a.com/x"), false}));
    // A browser's own page has no address to keep, but the answer still tells.
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("com.vivaldi.Vivaldi")), (BrowserTab::Tab{QString(), false}));
    EXPECT_FALSE(BrowserTab::readFrontTab(backend, q("com.microsoft.edgemac"))); // no answer
    // A Chromium-family answer that cannot name the window's mode (only the title was
    // seen) cannot tell whether the window is private: it tells nothing, whatever page
    // it names; the Firefox family marks private windows in their titles and tells.
    for (const FrontTabAnswer& blind : {FrontTabAnswer{}, FrontTabAnswer{q("https://a.com/x"), QString()},
                                        FrontTabAnswer{QString(), q("  "), true}}) {
        backend.setFrontTab(q("org.chromium.Chromium"), blind);
        EXPECT_EQ(BrowserTab::readFront(backend, q("org.chromium.Chromium")),
                  (BrowserTab::Front{std::nullopt, blind.pagesHidden}));
    }
    // A private window is private whatever its page; no address of it is kept.
    backend.setFrontTab(q("company.thebrowser.Browser"), FrontTabAnswer{QString(), q("incognito")});
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("company.thebrowser.Browser")), (BrowserTab::Tab{QString(), true}));
    backend.setFrontTab(q("company.thebrowser.Browser"), FrontTabAnswer{q("chrome://newtab"), q("incognito")});
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("company.thebrowser.Browser")), (BrowserTab::Tab{QString(), true}));
    // Firefox and its rebuilds are the second family on Linux, and can tell a private window.
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("org.mozilla.firefox")), (BrowserTab::Tab{q("a.com/y"), false}));
    EXPECT_EQ(BrowserTab::readFrontTab(backend, q("io.gitlab.librewolf-community")), (BrowserTab::Tab{QString(), true}));
    backend.setFrontTab(q("org.mozilla.firefox"), FrontTabAnswer{QString(), QString(), true});
    EXPECT_EQ(BrowserTab::readFront(backend, q("org.mozilla.firefox")), (BrowserTab::Front{BrowserTab::Tab{}, true}));
    const int asked = backend.frontAsks;
    EXPECT_FALSE(BrowserTab::readFrontTab(backend, q("org.gnome.Epiphany"))); // not a family whose tabs are read
    EXPECT_EQ(backend.frontAsks, asked);
}

TEST(BrowserTabs, AnswersArriveOnTheMainThread)
{
    FakeBrowserTabs backend;
    SerialQueue queue(QStringLiteral("tolm.browser"));
    BrowserTab tabs(backend, queue);
    QObject receiver;
    backend.setFrontTab(q("com.google.Chrome"), FrontTabAnswer{q("https://a.com/x"), q("normal")});
    backend.setTabs(q("com.google.Chrome"), {{1, 1, q("https://b.com")}, {2, 5, q("https://a.com/x/")}});

    std::optional<std::optional<BrowserTab::Tab>> front;
    std::optional<bool> activated;
    std::optional<bool> refused;
    tabs.frontTab(q("com.google.Chrome"), &receiver, [&](BrowserTab::Front answer) { front = answer.tab; });
    tabs.activateTab(q("a.com/x"), q("com.google.Chrome"), &receiver, [&](bool ok) { activated = ok; });
    tabs.activateTab(q("a.com/x"), q("org.gnome.Epiphany"), &receiver, [&](bool ok) { refused = ok; });
    queue.flush();
    EXPECT_FALSE(front) << "never synchronously";
    EXPECT_FALSE(refused);
    QCoreApplication::processEvents();
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, (BrowserTab::Tab{q("a.com/x"), false}));
    EXPECT_EQ(activated, true);
    EXPECT_EQ(refused, false);
    EXPECT_EQ(backend.listAsks, 1);
    const auto done = backend.activated();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].second, std::pair(2, 5));

    // No matching tab: no activation; a gone receiver hears nothing.
    bool called = false;
    tabs.activateTab(q("c.com"), q("com.google.Chrome"), &receiver, [&](bool ok) { activated = ok; });
    {
        QObject gone;
        tabs.frontTab(q("com.google.Chrome"), &gone, [&](BrowserTab::Front) { called = true; });
    }
    queue.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(activated, false);
    EXPECT_FALSE(called);
    EXPECT_EQ(backend.activated().size(), 1);
}

TEST(BrowserTabs, WithoutABackEndNothingIsToldOrActivated)
{
    NoBrowserTabs none;
    EXPECT_FALSE(BrowserTab::readFrontTab(none, q("com.google.Chrome")));
    EXPECT_FALSE(BrowserTab::selectTab(none, q("a.com/x"), q("com.google.Chrome")));
}

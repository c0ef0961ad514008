/*
 * Checks the static Matcher rules that classify an address or a title and those that tie a window
 * to a thread, then the line that placeDescription builds. Most tests walk a table that sets near
 * misses beside hits, so a rule that becomes too loose fails as surely as one that becomes too
 * strict. The tests share only the small builders below and can run in any order.
 */
#include "sorting/Matcher.h"
#include "sorting/PlaceDescription.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A null pointer becomes a missing value, while an empty literal becomes a present but empty
// string.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

// The app is the same in each sighting, so results differ only through title and address.
Sighting window(const char* title, const char* url = nullptr)
{
    Sighting s;
    s.app = QStringLiteral("Google Chrome");
    s.bundleID = QStringLiteral("com.google.Chrome");
    s.title = opt(title);
    s.url = opt(url);
    return s;
}

WorkThread thread(const char* title, QList<QString> hints = {})
{
    WorkThread t;
    t.id = QStringLiteral("t");
    t.title = QString::fromUtf8(title);
    t.hints = std::move(hints);
    return t;
}

struct AddressCase {
    const char* address;
    bool expected;
};

} // namespace

TEST(Matcher, FeedPages)
{
    const AddressCase cases[] = {
        {"linkedin.com/feed/", true},
        {"www.linkedin.com/feed/update/urn:li:activity:1", false},
        {"linkedin.com/feed?trk=nav", false}, // not cut at "?"
        {"HTTPS://WWW.LinkedIn.com/Jobs", true},
        {"youtube.com/shorts/abc123", true},
        {"youtube.com/feed/subscriptions", true},
        {"youtube.com/watch?v=abc", false},
        {"https://m.youtube.com", true},
        {"m.facebook.com/watch", true},
        {"reddit.com/r/popular", true},
        {"reddit.com/r/cpp", false},
        {"x.com/home", true},
        {"x.com/someone/status/1", false},
        {"bsky.app", true},
        {"bsky.app/profile/someone", false},
        {"http://news.ycombinator.com/", true},
        {"example.com", false},
        {"", false},
        {"///", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::isFeedPage(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(Matcher, NewsSites)
{
    const AddressCase cases[] = {
        {"spiegel.de/politik/x", true},
        {"www.spiegel.de", true},
        {"https://edition.cnn.com/world", true},
        {"HTTP://WWW.BBC.CO.UK/news", true},
        {"notspiegel.de/x", false},
        {"spiegel.de.example.com/x", false},
        {"example.com/spiegel.de", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::isNewsSite(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(Matcher, SearchPages)
{
    // Google and Bing need the search path, so maps and images are left out. The DuckDuckGo and
    // Startpage rows match at the root.
    const AddressCase cases[] = {
        {"google.com/search?q=acme", true},
        {"www.google.de/search?q=acme", true},
        {"https://www.google.co.uk/search", true},
        {"google.com/maps/place/x", false},
        {"google.com", false},
        {"docs.google.com/search", false},
        {"bing.com/search?q=1", true},
        {"bing.com/images", false},
        {"duckduckgo.com/?q=acme", true},
        {"https://www.startpage.com", true},
        {"example.com/search?q=1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::isSearchPage(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(Matcher, BankHosts)
{
    // Two rules meet here. Full hosts match at a dot, so "banking.dkb.de" passes and "xdkb.de"
    // fails; names such as "volksbank" also match inside a longer host, as in
    // "meine-volksbank-mitte.de".
    const AddressCase cases[] = {
        {"www.dkb.de", true},
        {"banking.dkb.de", true},
        {"xdkb.de", false},
        {"meine-volksbank-mitte.de", true},
        {"www.sparkasse-hannover.de", true},
        {"raiffeisen.ch", true},
        {"chase.com", true},
        {"secure.chase.com", true},
        {"mychase.com", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::isBankHost(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(Matcher, SensitivePages)
{
    // Either the address or the title is enough. Path words must be whole segments, so "loginhelp"
    // fails, and a settings word counts only after "settings": "settings/tokens" passes,
    // "tokens/settings" doesn't. Host prefixes must start the host, which rules out
    // "mylogin.example.com". Titles are matched more loosely, by a phrase anywhere in them, so
    // even a page about login design is sensitive.
    const struct {
        const char* address;
        const char* title;
        bool sensitive;
    } cases[] = {
        {"github.com/settings/tokens", nullptr, true},
        {"example.com/tokens/settings", nullptr, false},
        {"example.com/settings/profile", nullptr, false},
        {nullptr, "Sign-in to your account", true},
        {nullptr, "Sign_in", true},
        {"login.example.com/x", nullptr, true},
        {"mylogin.example.com/x", nullptr, false},
        {"accounts.google.com", nullptr, true},
        {"https://login.example.com", nullptr, true}, // with a scheme
        {"example.com/login?next=/", nullptr, true},
        {"example.com/page?next=/login", nullptr, false}, // the query is no path
        {"example.com/loginhelp", nullptr, false},
        {"example.com/user/api-keys", nullptr, true},
        {"login", nullptr, false},
        {"www.sparkasse-koeln.de/de/home.html", nullptr, true},
        {"example.com/docs", "Online-Banking", true},
        {"example.com/docs", "Profile & Security", true},
        {"example.com/docs", "Passwordless login design", true},
        {"example.com/docs", "Design review", false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::isSensitivePage(opt(c.address), opt(c.title)), c.sensitive)
            << (c.address ? c.address : "-") << " | " << (c.title ? c.title : "-");
}

TEST(Matcher, MeaningfulHints)
{
    // App names, stop words and bare numbers can't tell one thread from another and are dropped,
    // also when padded with spaces or written in Arabic-Indic digits. What survives keeps its
    // order and spelling.
    EXPECT_EQ(Matcher::meaningfulHints({"gmail", "Q3", "2024", "the plan", "invoice client acme", " Slack ", "Acme",
                                        "\u0663\u0664\u0665\u0666", "Stra\u00dfe", "Google Docs", "x", "v2 q3"}),
              (QList<QString>{"invoice client acme", "Acme", "Stra\u00dfe"}));
    EXPECT_TRUE(Matcher::meaningfulHints({}).isEmpty());
}

TEST(Matcher, MentionsThreadByTitleWordsAndHints)
{
    // The title leaves "acme" as a key, because "Launch plan" alone is no mention. Keys match
    // whole words in any letter case, so "ACME" passes and "Acmeville" fails.
    const auto acme = thread("Acme launch plan", {"orbit", "gmail"});
    const struct {
        const char* title;
        const char* url;
        bool mentioned;
    } cases[] = {
        {"ACME \u2013 Q3 review", nullptr, true},
        {"Launch plan", nullptr, false},          // stop words only
        {"Docs", "orbit.example.com/x", true},    // a hint in the address
        {"Acmeville", nullptr, false},
        {"Gmail", "mail.google.com", false},      // an app name is no key
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::mentionsThread(window(c.title, c.url), acme), c.mentioned)
            << (c.title ? c.title : "-");

    // An underscore joins a word and a dot ends it: "api_gateway.py" holds the key "api_gateway",
    // while "api gateway" is two other words.
    const auto code = thread("api_gateway Figma 2024");
    EXPECT_TRUE(Matcher::mentionsThread(window("api_gateway.py"), code));
    EXPECT_FALSE(Matcher::mentionsThread(window("api gateway"), code));
    EXPECT_FALSE(Matcher::mentionsThread(window("Figma 2024"), code));
}

TEST(Matcher, LeanedOnRecentPlaces)
{
    const auto acme = thread("Acme launch");
    // The thread title stands after the arrow. A match means that the window gives no sign of the
    // thread itself, and only a recent place could have suggested it.
    const QList<QString> recent{QStringLiteral("Chrome \u00b7 Pricing \u2192 Acme launch")};
    EXPECT_TRUE(Matcher::leanedOnRecent(window("Quarterly numbers"), acme, recent));
    EXPECT_FALSE(Matcher::leanedOnRecent(window("Acme pricing"), acme, recent)); // the window names it itself
    EXPECT_FALSE(Matcher::leanedOnRecent(window("Quarterly numbers"), acme, {}));
    // The text after the arrow must equal the title, so extra words before or after it don't
    // count.
    EXPECT_FALSE(Matcher::leanedOnRecent(window("Quarterly numbers"), acme,
                                         {QStringLiteral("Chrome \u00b7 x \u2192 Big Acme launch")}));
    EXPECT_FALSE(Matcher::leanedOnRecent(window("Quarterly numbers"), acme,
                                         {QStringLiteral("Chrome \u00b7 x \u2192 Acme launch (old)")}));
}

TEST(Matcher, TablesHoldTheirRows)
{
    // These counts are fixed on purpose: adding or removing a row in a table means changing its
    // number here too.
    EXPECT_EQ(Matcher::appNames().size(), 31);
    EXPECT_EQ(Matcher::stopWords().size(), 115);
    EXPECT_EQ(Matcher::newsHosts().size(), 33);
    EXPECT_EQ(Matcher::feedPaths().size(), 11);
    for (auto it = Matcher::feedPaths().cbegin(); it != Matcher::feedPaths().cend(); ++it)
        EXPECT_TRUE(it->contains(QString())) << it.key().toStdString();
    EXPECT_EQ(Matcher::loginHostPrefixes().size(), 11);
    EXPECT_EQ(Matcher::sensitivePathWords().size(), 28);
    EXPECT_EQ(Matcher::sensitiveSettingsWords().size(), 11);
    EXPECT_EQ(Matcher::sensitiveTitlePhrases().size(), 23);
    EXPECT_EQ(Matcher::bankHosts().size(), 24);
}

TEST(PlaceDescription, LineOfAppWindowAndAddress)
{
    // The counter and the app suffix leave the title: "Plan (3) - Google Chrome" becomes "Plan". A
    // part that ends up empty is left out of the line together with its label.
    const struct {
        const char* title;
        const char* address;
        const char* window;
        const char* line;
    } cases[] = {
        {"Plan (3) - Google Chrome", "docs.example.com/d/1", "Plan",
         "Chrome \u00b7 window \"Plan\" \u00b7 address docs.example.com/d/1"},
        {"Plan", nullptr, "Plan", "Chrome \u00b7 window \"Plan\""},
        {" - Google Chrome", "example.com", "", "Chrome \u00b7 address example.com"},
        {nullptr, "", "", "Chrome"},
        {nullptr, nullptr, "", "Chrome"},
    };
    for (const auto& c : cases) {
        const auto d = placeDescription(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"),
                                        opt(c.title), opt(c.address));
        EXPECT_EQ(d.app, QStringLiteral("Chrome"));
        EXPECT_EQ(d.window, QString::fromUtf8(c.window)) << c.line;
        // The address field is a plain string, so a missing address is expected back as an empty
        // one.
        EXPECT_EQ(d.address, QString::fromUtf8(c.address ? c.address : "")) << c.line;
        EXPECT_EQ(d.line, QString::fromUtf8(c.line));
    }
}

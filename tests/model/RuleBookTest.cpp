/*
 * Checks two static functions of RuleBook with tables: placeKey turns a window's address and title
 * into a lower-case key, and isTitledSite tells for which addresses the title belongs in that key.
 */
#include "model/RuleBook.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A null pointer means no value and "" an empty one, so the tables can test both.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

} // namespace

TEST(RuleBook, PlaceKeys)
{
    // On a titled page the title joins the key after a middle dot, while youtube.com/watch?v=abc
    // is specific enough alone. Without an address the lower-cased title is the key.
    const struct {
        const char* title;
        const char* url;
        const char* key;
    } cases[] = {
        {"A", "Docs.Example.com/X", "docs.example.com/x"},
        {"B", "docs.example.com/x", "docs.example.com/x"}, // other sites: one key per address
        {"Show HN: Foo", "news.ycombinator.com/item", "news.ycombinator.com/item \u00b7 show hn: foo"},
        {"Video", "www.youtube.com/watch", "www.youtube.com/watch \u00b7 video"},
        {"Video", "youtube.com/watch?v=abc", "youtube.com/watch?v=abc"},
        {"Offer", "mail.google.com/mail/u/0/#inbox/abc", "mail.google.com/mail/u/0/#inbox/abc \u00b7 offer"},
        {"", "news.ycombinator.com/item", "news.ycombinator.com/item"},
        {nullptr, "news.ycombinator.com/item", "news.ycombinator.com/item"},
        {"Budget (3) - Google Chrome", nullptr, "budget (3) - google chrome"}, // the title is not cleaned
        {nullptr, nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        Sighting s;
        s.bundleID = QStringLiteral("com.google.Chrome");
        s.title = opt(c.title);
        s.url = opt(c.url);
        EXPECT_EQ(RuleBook::placeKey(s), QString::fromUtf8(c.key)) << (c.title ? c.title : "-");
    }
}

TEST(RuleBook, TitledSites)
{
    // Pages must match exactly, so a trailing slash or a query fails. Mail hosts match with any
    // path, but not as the front part of a longer host name.
    const struct {
        const char* address;
        bool titled;
    } cases[] = {
        {"youtube.com/watch", true},
        {"www.youtube.com/playlist", true},
        {"music.youtube.com/watch", true},
        {"youtube.com/watch/", false},
        {"youtube.com/watch?v=1", false},
        {"mail.google.com", true},
        {"www.mail.google.com/mail/u/0", true},
        {"outlook.office.com/mail/inbox", true},
        {"mail.google.com.example.com/x", false},
        {"example.com", false},
        {"", false},
        {"/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleBook::isTitledSite(QString::fromUtf8(c.address)), c.titled) << c.address;
    EXPECT_EQ(RuleBook::titledPages().size(), 5);
    EXPECT_EQ(RuleBook::webMailHosts().size(), 7);
}

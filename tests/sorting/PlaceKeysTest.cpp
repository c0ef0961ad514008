/*
 * Fixes how a window or a statistics key becomes a candidate key, which windows may stand for a
 * thread, how a thread is named from a title, and which titles are mailboxes. Both key functions
 * must give the same form: the same Google document yields "site:docs.google.com/document/d/1abc"
 * from a live window and from statistics, so the two can be matched. Each test is a table of
 * literal rows without shared state.
 */
#include "sorting/PlaceKeys.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Keeps a missing title apart from an empty one, a difference that decides the result in
// ThreadNamesFromTitles.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

// Takes both app name and bundle ID because the rules use them differently: keys carry the bundle
// ID, while thread names can fall back to the app name.
Sighting window(const char* app, const char* bundleID, const char* title, const char* url = nullptr)
{
    Sighting s;
    s.app = QString::fromUtf8(app);
    s.bundleID = QString::fromUtf8(bundleID);
    s.title = opt(title);
    s.url = opt(url);
    return s;
}

// The word before the first colon of the expected key shows which rule won.
struct KeyCase {
    const char* bundleID;
    const char* title;
    const char* url;
    const char* key;
};

} // namespace

TEST(PlaceKeys, CandidateKeys)
{
    // The order of the rules matters. An invoice title wins over any address shown, then mail
    // subjects, then the address, then a folder or page from the title, and the app alone comes
    // last. For "Re: Offer - Team - Gmail" the last part goes first, then the reply prefix, which
    // leaves "offer - team". On github.com "acme" is no path word, so it ends the key and the
    // repository is dropped. Subjects, sites and titles are lower-cased, but the bundle ID keeps
    // its case.
    const KeyCase cases[] = {
        // one conversation in a mail app, whatever reply chain stands before the subject
        {"com.apple.mail", "Q3 Budget", nullptr, "mail:q3 budget"},
        {"com.apple.mail", "Re: AW[2]: Fwd: Q3 Budget", nullptr, "mail:q3 budget"},
        {"com.microsoft.Outlook", " RE:Q3 Budget\t", nullptr, "mail:q3 budget"},
        {"com.readdle.smartemail-Mac", "sv : TR[12] :  Q3 Budget", nullptr, "mail:q3 budget"},
        {"com.apple.mail", "Fw:Fwd:WG:Antw: Q3 Budget", nullptr, "mail:q3 budget"},
        {"com.apple.mail", "Reply: Q3 Budget", nullptr, "mail:reply: q3 budget"},
        {"com.apple.mail", nullptr, nullptr, "app:com.apple.mail"},
        // web mail: only the part after the last " - " goes
        {"com.google.Chrome", "Re: Offer - Team - Gmail", "mail.google.com/mail/u/0/#inbox/abc", "mail:offer - team"},
        {"com.google.Chrome", "Offer", "https://Mail.Google.com/mail", "mail:offer"},
        {"com.google.Chrome", nullptr, "mail.google.com/mail/u/0", "site:mail.google.com/mail"},
        // sites: path words kept, the first other segment ends the key
        {"com.google.Chrome", "Plan", "docs.google.com/document/d/1AbC/edit", "site:docs.google.com/document/d/1abc"},
        {"com.google.Chrome", "PR", "https://github.com/acme/repo/pull/1", "site:github.com/acme"},
        {"com.google.Chrome", "Home", "example.com", "site:example.com"},
        {"com.google.Chrome", "Home", "https://Example.com/", "site:example.com"},
        {"com.google.Chrome", "Chat", "gemini.google.com/app/ABC123/x", "site:gemini.google.com/app/abc123"},
        {"com.google.Chrome", "App", "example.com/app/x", "site:example.com/app"},
        // an address without segments falls back to the title rules
        {"com.microsoft.VSCode", "main.cpp \u2014 vesk", "", "folder:com.microsoft.VSCode:vesk"},
        {"com.microsoft.VSCode", "main.cpp \u2014 vesk", "https://", "folder:com.microsoft.VSCode:vesk"},
        // folders: separators tried in order, each from the end
        {"com.microsoft.VSCode", "a - b \u2014 Vesk ", nullptr, "folder:com.microsoft.VSCode:vesk"},
        {"com.microsoft.VSCode", "a \u2014 b - c", nullptr, "folder:com.microsoft.VSCode:b - c"},
        {"com.apple.TextEdit", "x \u2013 Y", nullptr, "folder:com.apple.TextEdit:y"},
        {"com.apple.Notes", "Shopping List", nullptr, "page:com.apple.Notes:shopping list"},
        {"com.apple.Notes", "a-b", nullptr, "page:com.apple.Notes:a-b"},
        {"com.apple.Notes", nullptr, nullptr, "app:com.apple.Notes"},
        // invoices, whatever the address
        {"com.google.Chrome", "Invoice 12", "example.com/x", "billing:invoices"},
        {"com.google.Chrome", "Receipt", "dashboard.stripe.com/invoices/in_1", "billing:invoices"},
    };
    // The app name is the same dummy in each row, which shows that these keys don't depend on it.
    for (const auto& c : cases)
        EXPECT_EQ(candidateKey(window("App", c.bundleID, c.title, c.url)), QString::fromUtf8(c.key))
            << (c.title ? c.title : "-") << " | " << (c.url ? c.url : "-");
}

TEST(PlaceKeys, CandidateKeyOfStatisticsKey)
{
    // The key is split at its first bar into bundle ID and place, so "com.apple.Notes|a|b" keeps
    // "a|b" as its title. With no bar, or with nothing on one side of it, the text comes back
    // unchanged. For Gmail the title follows " · " and gives the subject: "re: offer - team -
    // gmail" becomes "offer - team". A dot doesn't make a place an address by itself, as "v1.2" in
    // Notes stays a page.
    const struct {
        const char* statsKey;
        const char* key;
    } cases[] = {
        {"no bar here", "no bar here"},
        {"|docs.google.com/d/1", "|docs.google.com/d/1"},
        {"com.google.Chrome|", "com.google.Chrome|"},
        {"com.google.Chrome|docs.google.com/document/d/1abc/edit", "site:docs.google.com/document/d/1abc"},
        {"com.google.Chrome|example.com", "site:example.com"},
        {"com.google.Chrome|mail.google.com/mail/u/0 \u00b7 re: offer - team - gmail", "mail:offer - team"},
        // " · " on a site that is not titled is part of the address
        {"com.google.Chrome|example.com/a \u00b7 b", "site:example.com/a \u00b7 b"},
        {"com.microsoft.VSCode|main.cpp \u2014 vesk", "folder:com.microsoft.VSCode:vesk"},
        {"com.apple.Notes|shopping list", "page:com.apple.Notes:shopping list"},
        {"com.apple.Notes|v1.2", "page:com.apple.Notes:v1.2"},
        // a mail app's place is a subject, never an address
        {"com.apple.mail|re: shop.de order", "mail:shop.de order"},
        {"com.apple.Notes|a|b", "page:com.apple.Notes:a|b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidateKeyOfStatsKey(QString::fromUtf8(c.statsKey)), QString::fromUtf8(c.key)) << c.statsKey;
}

TEST(PlaceKeys, ThreadablePlaces)
{
    // Finder and System Settings are refused whatever the title says. Without a title an address
    // needs a path: "example.com/x" passes, "example.com" doesn't. A path also rescues a general
    // title such as "Home", but not a mailbox, so "Inbox (3)" is refused even at a Gmail address
    // with a path. A title that only repeats the app, in full or as "chrome", names no work, and
    // one of blanks counts for nothing.
    const struct {
        const char* app;
        const char* bundleID;
        const char* title;
        const char* url;
        bool threadable;
    } cases[] = {
        {"Finder", "com.apple.finder", "Acme contracts", nullptr, false},
        {"System Settings", "com.apple.systempreferences", "Wi-Fi", nullptr, false},
        {"Notes", "com.apple.Notes", nullptr, nullptr, false},
        {"Google Chrome", "com.google.Chrome", nullptr, "example.com", false},
        {"Google Chrome", "com.google.Chrome", nullptr, "example.com/x", true},
        {"Mail", "com.apple.mail", "Inbox (3)", nullptr, false},
        {"Google Chrome", "com.google.Chrome", "Inbox (3)", "mail.google.com/mail/u/0", false},
        {"Google Chrome", "com.google.Chrome", "Q3 plan", "docs.google.com/d/1", true},
        {"Google Chrome", "com.google.Chrome", "Home", "docs.google.com/d/1", true},
        {"Google Chrome", "com.google.Chrome", "Home", "example.com", false},
        {"Google Chrome", "com.google.Chrome", "Google Chrome", nullptr, false},
        {"Google Chrome", "com.google.Chrome", "chrome", nullptr, false},
        {"Google Chrome", "com.google.Chrome", "New Tab - Google Chrome", nullptr, false},
        {"Finder2", "com.example.files", "Downloads", nullptr, false},
        {"Notes", "com.apple.Notes", "  ", nullptr, false},
        {"Notes", "com.apple.Notes", "Acme launch", nullptr, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isThreadablePlace(window(c.app, c.bundleID, c.title, c.url)), c.threadable)
            << c.app << " | " << (c.title ? c.title : "-") << " | " << (c.url ? c.url : "-");
}

TEST(PlaceKeys, ThreadNamesFromTitles)
{
    // Unlike keys, names keep their letter case. Reply prefixes go only in the mail app, so "Re:
    // Plan" stays whole in Chrome, and the mail subject also keeps its " — draft" part. Elsewhere
    // trailing site and app parts are cut, and an ellipsis at the end is removed. A missing title
    // falls back to the address and then to the app name, but an empty title is still a title and
    // gives an empty name.
    const struct {
        const char* app;
        const char* bundleID;
        const char* title;
        const char* url;
        const char* name;
    } cases[] = {
        {"Mail", "com.apple.mail", "Re: Fwd: Offer for Acme \u2014 draft\u2026", nullptr, "Offer for Acme \u2014 draft"},
        {"Google Chrome", "com.google.Chrome", "Acme pitch - Google Docs - Google Chrome", nullptr, "Acme pitch"},
        // separators are tried in their order, not by position
        {"Google Chrome", "com.google.Chrome", "Team | Acme pitch - Docs", nullptr, "Team | Acme pitch"},
        {"Numbers", "com.apple.iWork.Numbers", "Budget\u2026 \u2014 Numbers", nullptr, "Budget"},
        {"Google Chrome", "com.google.Chrome", "Re: Plan", nullptr, "Re: Plan"},
        {"Google Chrome", "com.google.Chrome", nullptr, "example.com/x", "example.com/x"},
        {"Notes", "com.apple.Notes", nullptr, nullptr, "Notes"},
        {"Notes", "com.apple.Notes", "", "example.com", ""},
        {"Mail", "com.apple.mail", "", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(threadNameFromTitle(window(c.app, c.bundleID, c.title, c.url)), QString::fromUtf8(c.name))
            << (c.title ? c.title : "-");
}

TEST(PlaceKeys, MailboxTitles)
{
    // A folder name must be the whole title, or be followed by a counter or by a dash with spaces
    // around it. "Inbox(3)" therefore passes, while "Inbox-zero" and "Inbox zero" are ordinary
    // titles. Letter case is ignored, and German folder names count too. The plural is accepted
    // only as "All Inboxes".
    const struct {
        const char* title;
        bool mailbox;
    } cases[] = {
        {"Inbox", true},
        {"INBOX", true},
        {"Inbox (3)", true},
        {"Inbox(3)", true},
        {"Inbox - anna@example.com", true},
        {"Sent Mail \u2013 Work", true},
        {"Posteingang \u2014 Privat", true},
        {"Entw\u00fcrfe (2)", true},
        {"All Inboxes", true},
        {"Inbox zero", false},
        {"Inboxes", false},
        {"My inbox", false},
        {"Inbox-zero", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMailboxTitle(QString::fromUtf8(c.title)), c.mailbox) << c.title;
}

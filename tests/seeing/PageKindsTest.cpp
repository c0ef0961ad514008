#include "model/Sighting.h"
#include "seeing/PageKinds.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

Sighting window(const char* bundleID, std::optional<QString> title, std::optional<QString> url = std::nullopt)
{
    Sighting s;
    s.app = QStringLiteral("App");
    s.bundleID = QString::fromLatin1(bundleID);
    s.title = std::move(title);
    s.url = std::move(url);
    return s;
}

std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

} // namespace

TEST(PageKinds, MailInbox)
{
    const struct {
        const char* bundleID;
        const char* title;
        bool inbox;
    } cases[] = {
        {"com.apple.mail", "Inbox", true},
        {"com.apple.mail", "Inbox (42)", true},
        {"com.microsoft.Outlook", "Inbox - anna@work.example", true},
        {"com.readdle.smartemail-Mac", "All Inboxes \u2014 3 unread", true},
        {"com.apple.mail", "Posteingang (2)", true},
        {"com.apple.mail", "Entw\u00fcrfe", true},
        {"com.apple.mail", "Sent(4)", true},
        {"com.apple.mail", "Archive \u2013 Work", true},
        {"com.apple.mail", "Work \u2014 1,204 messages", true},
        {"com.apple.mail", "Work \u2014 1 MESSAGE", true},
        {"com.apple.mail", "Arbeit \u2014 12.345 Nachrichten", true},
        {"com.microsoft.Outlook", "Werk \u2014 7 berichten", true},
        // a mailbox name followed by other words is a message
        {"com.apple.mail", "Inbox zero tips", false},
        {"com.apple.mail", "Sent the contract", false},
        {"com.apple.mail", "Re: draft", false},
        // a count glued to letters is no count
        {"com.apple.mail", "Build v2 messages", false},
        {"com.apple.mail", "12messages", false},
        // other apps, and no title
        {"com.superhuman.electron", "Inbox", false},
        {"com.google.Chrome", "Work \u2014 1,204 messages", false},
        {"com.apple.mail", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMailInbox(window(c.bundleID, opt(c.title))), c.inbox) << c.bundleID << " " << (c.title ? c.title : "-");
}

TEST(PageKinds, InvoicePage)
{
    const struct {
        const char* title;
        const char* url;
        bool invoice;
    } cases[] = {
        {"Your invoices", nullptr, true},
        {"Invoice #2024-118 from Acme", nullptr, true},
        {"Credit note for order 7", nullptr, true},
        {"Rechnung Nr. 55", nullptr, true},
        {"Invoicer setup", nullptr, false},
        {"Preinvoice", nullptr, false},
        {nullptr, nullptr, false},
        {"Receipt", "invoice.stripe.com/i/acct_1/test", true},
        {"Receipt", "www.invoice.stripe.com/i/x", true},
        {"Receipt", "dashboard.stripe.com/invoices/in_1", true},
        {"Receipt", "DASHBOARD.stripe.com/Invoices", true},
        {"Customers", "dashboard.stripe.com/customers", false},
        {"Customers", "dashboard.stripe.com/test/invoices", false},
        // an address with a scheme is the same page
        {"Receipt", "https://invoice.stripe.com/i/acct_1/test", true},
        {"Receipt", "HTTPS://www.dashboard.stripe.com/invoices/in_1", true},
        {"Customers", "https://dashboard.stripe.com/customers", false},
        // the title still counts when the address is no invoice address
        {"Invoice 12", "example.com/billing", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInvoicePage(window("com.google.Chrome", opt(c.title), opt(c.url))), c.invoice)
            << (c.title ? c.title : "-") << " " << (c.url ? c.url : "-");
}

TEST(PageKinds, FinanceThread)
{
    const struct {
        const char* title;
        QList<QString> hints;
        bool finance;
    } cases[] = {
        {"Quarterly taxes", {}, true},
        {"Acme", {"vat", "q3"}, true},
        {"Buchhaltung 2025", {}, true},
        {"Website launch", {"ADMIN panel"}, true},
        {"Taxi receipts", {}, false},
        {"Acme", {"bookshelf"}, false},
        {"Design review", {}, false},
    };
    for (const auto& c : cases) {
        WorkThread t;
        t.title = QString::fromUtf8(c.title);
        t.hints = c.hints;
        EXPECT_EQ(isFinanceThread(t), c.finance) << c.title;
    }
}

TEST(PageKinds, HostOfAndListedHosts)
{
    const struct {
        const char* address;
        const char* host;
    } hosts[] = {
        {"www.example.com/path/page?q=1", "example.com"},
        {"https://www.example.com:8443/x", "example.com:8443"},
        {"http://user@Example.COM/a", "user@example.com"},
        {"//news.example.org//a", "news.example.org"},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : hosts)
        EXPECT_EQ(hostOf(QString::fromUtf8(c.address)), QString::fromUtf8(c.host)) << c.address;

    const QList<QString> listed{QStringLiteral("medium.com")};
    EXPECT_TRUE(hostIsListed(QStringLiteral("medium.com/@a/post"), listed));
    EXPECT_TRUE(hostIsListed(QStringLiteral("blog.medium.com/post"), listed));
    EXPECT_TRUE(hostIsListed(QStringLiteral("https://www.medium.com"), listed));
    EXPECT_FALSE(hostIsListed(QStringLiteral("notmedium.com/post"), listed));
    EXPECT_FALSE(hostIsListed(QStringLiteral("medium.com.evil.example/post"), listed));
}

TEST(PageKinds, ReadingAndMediaAddresses)
{
    const struct {
        const char* address;
        bool reading;
        bool mediaOrReading;
    } cases[] = {
        {"news.ycombinator.com/item?id=1", true, true},
        {"www.reddit.com/r/cpp", true, true},
        {"old.reddit.com/r/cpp", true, true},
        {"acme.substack.com/p/the-launch", true, true},
        {"app.substack.com/p/the-launch", false, false},
        {"acme.substack.com/archive", false, false},
        {"youtube.com/watch?v=abc", true, true},
        {"m.youtube.com/watch?v=abc", true, true},
        {"https://www.youtube.com/watch?v=abc", true, true},
        {"HTTP://m.youtube.com/watch?v=abc", true, true},
        {"https://youtube.com/@channel", false, true},
        {"https://acme.substack.com/p/the-launch", true, true},
        {"youtube.com/@channel", false, true},
        {"studio.youtube.com/channel/x", false, false},
        {"open.spotify.com/track/1", false, true},
        {"www.spiegel.de/politik", true, true},
        {"https://www.theguardian.com/world", true, true},
        {"docs.example.com/d/1", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isReadingAddress(QString::fromUtf8(c.address)), c.reading) << c.address;
        EXPECT_EQ(isMediaOrReadingAddress(QString::fromUtf8(c.address)), c.mediaOrReading) << c.address;
    }
    EXPECT_FALSE(isReadingAddress(std::nullopt));
    EXPECT_FALSE(isMediaOrReadingAddress(std::nullopt));
}

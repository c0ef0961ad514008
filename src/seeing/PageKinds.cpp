#include "seeing/PageKinds.h"

#include "sorting/Matcher.h"
#include "sorting/PlaceKeys.h"
#include "sorting/Words.h"

#include <QRegularExpression>

namespace vesk {

const QSet<QString>& mailInboxApps()
{
    static const QSet<QString> s{QStringLiteral("com.apple.mail"), QStringLiteral("com.microsoft.Outlook"),
                                 QStringLiteral("com.readdle.smartemail-Mac")};
    return s;
}

const QList<QString>& invoiceWords()
{
    static const QList<QString> l{
        QStringLiteral("invoice"), QStringLiteral("invoices"), QStringLiteral("rechnung"),
        QStringLiteral("rechnungen"), QStringLiteral("factuur"), QStringLiteral("facturen"),
        QStringLiteral("facture"), QStringLiteral("factures"), QStringLiteral("factura"),
        QStringLiteral("credit note"),
    };
    return l;
}

// Broader than invoiceWords: general words such as "admin" or "books" are tested here against a
// thread's title and hints, not against page titles.
const QList<QString>& financeWords()
{
    static const QList<QString> l{
        QStringLiteral("invoice"),    QStringLiteral("invoices"), QStringLiteral("invoicing"),
        QStringLiteral("billing"),    QStringLiteral("bookkeeping"), QStringLiteral("accounting"),
        QStringLiteral("accounts"),   QStringLiteral("admin"),    QStringLiteral("tax"),
        QStringLiteral("taxes"),      QStringLiteral("vat"),      QStringLiteral("finance"),
        QStringLiteral("finances"),   QStringLiteral("expenses"), QStringLiteral("payroll"),
        QStringLiteral("rechnung"),   QStringLiteral("rechnungen"), QStringLiteral("buchhaltung"),
        QStringLiteral("steuer"),     QStringLiteral("steuern"),  QStringLiteral("books"),
    };
    return l;
}

// An entry may include a path to narrow the match: "dashboard.stripe.com/invoices/x" qualifies,
// "dashboard.stripe.com/payments" does not.
const QList<QString>& invoiceAddressPrefixes()
{
    // A payment service's hosted invoice pages and the invoice list of its dashboard.
    static const QList<QString> l{QStringLiteral("invoice.stripe.com"),
                                  QStringLiteral("dashboard.stripe.com/invoices")};
    return l;
}

// Being on one of these hosts is not enough for isReadingAddress, which also wants a post's "/p/"
// in the address.
const QList<QString>& newsletterHosts()
{
    static const QList<QString> l{QStringLiteral("substack.com"), QStringLiteral("beehiiv.com")};
    return l;
}

// "news.google.com" is listed in full because a bare "google.com" would take in its other
// subdomains, such as mail.
const QList<QString>& readingHosts()
{
    static const QList<QString> l{
        QStringLiteral("news.ycombinator.com"), QStringLiteral("reddit.com"), QStringLiteral("twitter.com"),
        QStringLiteral("x.com"), QStringLiteral("lobste.rs"), QStringLiteral("medium.com"),
        QStringLiteral("news.google.com"),
    };
    return l;
}

const QList<QString>& mediaHosts()
{
    static const QList<QString> l{
        QStringLiteral("youtube.com"), QStringLiteral("youtu.be"), QStringLiteral("tiktok.com"),
        QStringLiteral("twitch.tv"), QStringLiteral("netflix.com"), QStringLiteral("open.spotify.com"),
        QStringLiteral("music.apple.com"), QStringLiteral("soundcloud.com"), QStringLiteral("9gag.com"),
    };
    return l;
}

const QList<QString>& watchPagePrefixes()
{
    static const QList<QString> l{QStringLiteral("youtube.com/watch"), QStringLiteral("m.youtube.com/watch")};
    return l;
}

bool isMailInbox(const Sighting& sighting)
{
    if (!mailInboxApps().contains(sighting.bundleID) || !sighting.title)
        return false;
    if (isMailboxTitle(*sighting.title))
        return true;
    // Finds a message count such as "1,204 messages" or "12 berichten"; the digits may contain
    // commas, points or apostrophes. The word without a number does not count. The pattern is
    // built and optimized once, on first use.
    static const QRegularExpression count = [] {
        QRegularExpression r(QStringLiteral("\\b\\d[\\d,.']*\\s+(messages?|nachrichten|berichten)\\b"),
                             QRegularExpression::UseUnicodePropertiesOption);
        r.optimize();
        return r;
    }();
    return sighting.title->toLower().contains(count);
}

bool isInvoicePage(const Sighting& sighting)
{
    if (sighting.url) {
        const QString lower = sighting.url->toLower();
        QString a = text::dropScheme(lower).toString();
        if (a.startsWith(QLatin1String("www.")))
            a.remove(0, 4);
        for (const auto& prefix : invoiceAddressPrefixes())
            if (a.startsWith(prefix))
                return true;
    }
    // An address that matches no prefix does not rule the page out; the title can still decide. A
    // missing title counts as empty.
    const QString title = sighting.title.value_or(QString()).toLower();
    for (const auto& word : invoiceWords())
        if (Matcher::containsWord(word, title))
            return true;
    return false;
}

bool isFinanceThread(const WorkThread& thread)
{
    // Blanks between the parts keep neighbouring words separate: "VAT" and "2024" become "vat
    // 2024", not "vat2024".
    const QString text = (thread.title + QLatin1Char(' ') + thread.hints.join(QLatin1Char(' '))).toLower();
    for (const auto& word : financeWords())
        if (Matcher::containsWord(word, text))
            return true;
    return false;
}

QString hostOf(const QString& address)
{
    const QString lower = address.toLower();
    QStringView host;
    for (const auto piece : text::dropScheme(lower).tokenize(u'/', Qt::SkipEmptyParts)) {
        host = piece;
        break;
    }
    if (host.startsWith(u"www."))
        host = host.mid(4);
    return host.toString();
}

bool hostIsListed(const QString& address, const QList<QString>& hosts)
{
    const QString host = hostOf(address);
    // The character before the ending must be a dot. "old.reddit.com" matches "reddit.com", but
    // "netflix.com" does not match "x.com", because an "i" stands there. The size check keeps the
    // index from going below zero.
    for (const auto& listed : hosts)
        if (host == listed || (host.endsWith(listed) && host.size() > listed.size()
                               && host[host.size() - listed.size() - 1] == QLatin1Char('.')))
            return true;
    return false;
}

bool isReadingAddress(const std::optional<QString>& address)
{
    if (!address)
        return false;
    const QString lower = address->toLower();
    QString a = text::dropScheme(lower).toString();
    if (a.isEmpty())
        return false;
    if (a.startsWith(QLatin1String("www.")))
        a.remove(0, 4);
    // "name.substack.com/p/title" is a post to read; the same host without "/p/" is not, nor is
    // anything on a host starting with "app.".
    const bool newsletterPost = hostIsListed(a, newsletterHosts()) && a.contains(QLatin1String("/p/"))
        && !hostOf(a).startsWith(QLatin1String("app."));
    if (newsletterPost || hostIsListed(a, readingHosts()))
        return true;
    for (const auto& prefix : watchPagePrefixes())
        if (a.startsWith(prefix))
            return true;
    return Matcher::isNewsSite(a);
}

bool isMediaOrReadingAddress(const std::optional<QString>& address)
{
    if (!address || address->isEmpty())
        return false;
    // A "studio." host is where media is managed rather than watched, so it is not accepted here
    // but still goes through the reading check.
    if (hostIsListed(*address, mediaHosts()) && !hostOf(*address).startsWith(QLatin1String("studio.")))
        return true;
    return isReadingAddress(address);
}

} // namespace vesk

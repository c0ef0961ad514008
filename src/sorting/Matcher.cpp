/*
 * Judges web addresses, window titles and threads by fixed word and host lists: whether a page is
 * news, a feed, a search result, a bank or otherwise sensitive, and whether a sighting names a
 * thread. The page checks lower-case the address, cut it into host and path pieces and look these
 * up in the lists. The thread checks drop app names and everyday words first, then search the
 * sighting's title and address for what is left. Nothing is kept between calls except the lists,
 * each built on first use, and their entries must be lower case to match.
 */
#include "sorting/Matcher.h"

#include "sorting/Words.h"

#include <algorithm>

namespace vesk {

namespace {

QSet<QString> wordSet(const char* const* words, std::size_t n)
{
    QSet<QString> s;
    s.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i)
        s.insert(QString::fromUtf8(words[i]));
    return s;
}

// N comes from the array itself, so a list can grow without a count to keep in step.
template <std::size_t N>
QSet<QString> wordSet(const char* const (&words)[N])
{
    return wordSet(words, N);
}

// True when the host is a member of the set or ends with "." and a member.
bool hostOrParentIn(QStringView host, const QSet<QString>& hosts)
{
    // Cuts one label off the front per round: "edition.cnn.com" fails, then "cnn.com" matches.
    // Because cuts fall only on dots, "notcnn.com" does not match "cnn.com".
    QStringView h = host;
    while (!h.isEmpty()) {
        if (hosts.contains(h.toString()))
            return true;
        const qsizetype dot = h.indexOf(u'.');
        if (dot < 0)
            break;
        h = h.mid(dot + 1);
    }
    return false;
}

QString firstPiece(QStringView s)
{
    // Returns in the first round, so only the first non-empty piece counts: "bbc.com/sport" gives
    // "bbc.com". An empty text, or one of slashes only, gives an empty string.
    for (const auto piece : s.tokenize(u'/', Qt::SkipEmptyParts))
        return piece.toString();
    return {};
}

bool isKeyWord(const QString& w)
{
    // Expects a lower-case word, since the stop words are lower case. "acme" passes; "ab" is too
    // short, "2024" is only numbers and "launch" is a stop word.
    return text::characterCount(w) >= 3 && !text::isOnlyNumbers(w) && !Matcher::stopWords().contains(w);
}

// Shared by the feed table and the special case in isFeedPage, which must name the same host.
const QString kVideoHost = QStringLiteral("youtube.com");

// One search engine is known by its name and a dot (all its country domains) ...
const QString kSearchHostPrefix = QStringLiteral("google.");
// ... three more by their exact hosts; on all four only "/search" pages are result pages.
const QSet<QString>& searchHosts()
{
    static const QSet<QString> s{QStringLiteral("bing.com"), QStringLiteral("search.yahoo.com"),
                                 QStringLiteral("ecosia.org")};
    return s;
}
// Privacy-minded engines: every page counts.
const QSet<QString>& privateSearchHosts()
{
    static const QSet<QString> s{QStringLiteral("duckduckgo.com"), QStringLiteral("startpage.com"),
                                 QStringLiteral("search.brave.com")};
    return s;
}

} // namespace

// Names that say which app or site is open but not which thread. meaningfulHints compares a whole
// trimmed hint with them, so entries of two words work there; mentionsThread compares single title
// words.
const QSet<QString>& Matcher::appNames()
{
    static const char* const words[] = {
        "amazon", "google docs", "linkedin", "instagram", "facebook", "twitter", "x", "youtube",
        "tiktok", "reddit", "threads", "bluesky", "buffer", "google", "gmail", "chrome", "safari",
        "notion", "figma", "slack", "github", "chatgpt", "claude", "whatsapp", "mail", "outlook",
        "medium", "substack",
        // The document, file-storage and app-store sites of one search company.
        "docs.google", "drive.google", "play.google",
    };
    static const QSet<QString> s = wordSet(words);
    return s;
}

// Words too common to tell one thread from another. Adding one weakens matching on thread titles
// and drops those hints that have no other key word.
const QSet<QString>& Matcher::stopWords()
{
    static const char* const words[] = {
        // months
        "january", "february", "march", "april", "may", "june", "july", "august", "september",
        "october", "november", "december",
        // month abbreviations
        "jan", "feb", "mar", "apr", "jun", "jul", "aug", "sep", "sept", "oct", "nov", "dec",
        // weekdays
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
        // time words
        "today", "tomorrow", "week", "weeks", "day", "days", "time", "month", "year",
        // document and work words
        "page", "pages", "copy", "draft", "drafts", "launch", "issue", "issues", "notes", "note",
        "private", "release", "support", "read", "setup", "comments", "posts", "post", "members",
        "replies", "send", "update", "updates", "plan", "plans", "tiers", "review", "call", "calls",
        "meeting", "docs", "doc", "design", "site", "website", "code", "data", "report", "project",
        "work", "team", "client", "clients", "content", "script", "final", "new", "first", "next",
        "main", "home", "overview", "dashboard", "settings", "list", "board", "task", "tasks", "ideas",
        "idea", "links", "edit", "edits", "version", "brief", "email", "emails", "invoice", "invoices",
        "contract", "outline",
        // short function words
        "the", "and", "for", "with",
    };
    static const QSet<QString> s = wordSet(words);
    return s;
}

// isNewsSite also accepts subdomains of these hosts, so an entry should be as narrow as needed:
// "news.google.com" leaves the other pages of "google.com" out.
const QSet<QString>& Matcher::newsHosts()
{
    static const char* const hosts[] = {
        // German-language newspapers, magazines, portals and public broadcasters
        "spiegel.de", "zeit.de", "faz.net", "sueddeutsche.de", "welt.de", "bild.de", "tagesschau.de",
        "zdf.de", "n-tv.de", "stern.de", "focus.de", "handelsblatt.com", "tagesspiegel.de",
        "t-online.de", "taz.de", "fr.de", "heise.de", "deutschlandfunk.de", "derstandard.at",
        // English-language newspapers, broadcasters, agencies, tabloids, aggregators and portals
        "nytimes.com", "theguardian.com", "bbc.co.uk", "bbc.com", "cnn.com", "reuters.com",
        "apnews.com", "washingtonpost.com", "wsj.com", "ft.com", "dailymail.co.uk", "thesun.co.uk",
        "news.google.com", "news.yahoo.com",
    };
    static const QSet<QString> s = wordSet(hosts);
    return s;
}

const QHash<QString, QSet<QString>>& Matcher::feedPaths()
{
    static const QHash<QString, QSet<QString>> m{
        {QStringLiteral("linkedin.com"),
         {QString(), QStringLiteral("feed"), QStringLiteral("mynetwork"), QStringLiteral("notifications"),
          QStringLiteral("jobs")}},
        {QStringLiteral("instagram.com"), {QString(), QStringLiteral("explore"), QStringLiteral("reels")}},
        {QStringLiteral("facebook.com"), {QString(), QStringLiteral("watch"), QStringLiteral("reel")}},
        {QStringLiteral("x.com"),
         {QString(), QStringLiteral("home"), QStringLiteral("explore"), QStringLiteral("notifications")}},
        {QStringLiteral("twitter.com"),
         {QString(), QStringLiteral("home"), QStringLiteral("explore"), QStringLiteral("notifications")}},
        {kVideoHost, {QString(), QStringLiteral("feed"), QStringLiteral("shorts")}},
        {QStringLiteral("reddit.com"), {QString(), QStringLiteral("r/popular"), QStringLiteral("r/all")}},
        {QStringLiteral("tiktok.com"), {QString(), QStringLiteral("foryou"), QStringLiteral("following")}},
        {QStringLiteral("threads.net"), {QString()}},
        {QStringLiteral("bsky.app"), {QString()}},
        {QStringLiteral("news.ycombinator.com"), {QString()}},
    };
    return m;
}

// Compared with the start of the host. The closing dot matters: "auth.example.com" matches,
// "author.com" does not.
const QList<QString>& Matcher::loginHostPrefixes()
{
    static const QList<QString> l{
        QStringLiteral("login."),  QStringLiteral("auth."),   QStringLiteral("accounts."),
        QStringLiteral("account."), QStringLiteral("myaccount."), QStringLiteral("appleid."),
        QStringLiteral("signin."), QStringLiteral("signon."), QStringLiteral("sso."),
        QStringLiteral("id."),     QStringLiteral("secure."),
    };
    return l;
}

// Compared with whole path pieces, so "auth" catches "/auth/start" but not "/authors".
const QSet<QString>& Matcher::sensitivePathWords()
{
    static const char* const words[] = {
        "login", "signin", "sign-in", "sign_in", "signup", "auth", "oauth", "sso", "mfa", "2fa",
        "two-factor", "verify", "password", "passwords", "api_keys", "api-keys", "apikeys", "security",
        "billing", "payment-methods", "secrets", "credentials", "ssh", "gpg", "environment-variables",
        "access-tokens", "personal-access-tokens", "api-tokens",
    };
    static const QSet<QString> s = wordSet(words);
    return s;
}

// Too ambiguous to count anywhere in a path; isSensitivePage accepts them only directly after a
// "settings" piece.
const QSet<QString>& Matcher::sensitiveSettingsWords()
{
    static const char* const words[] = {
        "tokens", "keys", "api", "billing", "payments", "payment", "security", "secrets", "variables",
        "env", "credentials",
    };
    static const QSet<QString> s = wordSet(words);
    return s;
}

// Searched as plain substrings of a lower-case title whose hyphens and underscores have become
// blanks. A phrase written here with a hyphen could never match; "two factor" already covers
// "Two-Factor".
const QList<QString>& Matcher::sensitiveTitlePhrases()
{
    static const QList<QString> l = [] {
        QList<QString> out;
        for (const char* p : {"sign in", "log in", "login", "two factor", "2 step", "verification code",
                              "multi factor", "password", "api keys", "api key", "access tokens", "& security",
                              "and security", "billing", "payment method", "credentials", "secrets",
                              "ssh and gpg keys", "environment variables", "users and access",
                              "manage access", "online banking", "onlinebanking"})
            out.append(QString::fromUtf8(p));
        return out;
    }();
    return l;
}

// Looked up through hostOrParentIn, so subdomains count too, while "shopping.de" is not taken for
// "ing.de".
const QSet<QString>& Matcher::bankHosts()
{
    static const char* const hosts[] = {
        // German
        "deutsche-bank.de", "commerzbank.de", "comdirect.de", "dkb.de", "ing.de", "n26.com",
        "consorsbank.de", "postbank.de", "hypovereinsbank.de", "qonto.com",
        // British
        "barclays.co.uk", "hsbc.co.uk", "lloydsbank.com", "natwest.com", "santander.co.uk",
        "monzo.com", "starlingbank.com",
        // American
        "chase.com", "bankofamerica.com", "wellsfargo.com", "americanexpress.com", "schwab.com",
        "paypal.com", "wise.com",
    };
    static const QSet<QString> s = wordSet(hosts);
    return s;
}

// Finds the word only where no letter or digit touches it. Only the word is lower-cased here, so
// the caller must pass a text that is already lower case.
bool Matcher::containsWord(const QString& word, const QString& text)
{
    const QString w = text::trimBlanks(word.toLower());
    // An empty word would be found at once without moving the search on, and the loop might never
    // end.
    if (w.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(w, from);
        if (at < 0)
            return false;
        const qsizetype end = at + w.size();
        // For "art" in "start art now" the hit at 2 is refused because of the "t" before it; the
        // search goes on from 5 and accepts the hit at 6.
        if (!QChar::isLetterOrNumber(text::codePointBefore(text, at))
            && !QChar::isLetterOrNumber(text::codePointAt(text, end)))
            return true;
        from = end;
    }
}

bool Matcher::isNewsSite(const QString& address)
{
    const QString lower = address.toLower();
    return hostOrParentIn(firstPiece(text::dropScheme(lower)), newsHosts());
}

bool Matcher::isFeedPage(const QString& address)
{
    // Kept in a named variable because the views below point into it.
    const QString lower = address.toLower();
    QStringView s(lower);
    if (s.startsWith(u"https://"))
        s = s.mid(8);
    if (s.startsWith(u"http://"))
        s = s.mid(7);
    const auto parts = text::pathPieces(s);
    if (parts.isEmpty())
        return false;
    QStringView host = parts[0];
    if (host.startsWith(u"www."))
        host = host.mid(4);
    if (host.startsWith(u"m."))
        host = host.mid(2);
    const auto it = feedPaths().constFind(host.toString());
    if (it == feedPaths().constEnd())
        return false;
    if (parts.size() == 1)
        return it->contains(QString());
    // On this host whatever follows these two pieces still counts, so "youtube.com/shorts/abc" is
    // a feed page. Elsewhere the third piece joins the path: "linkedin.com/feed/update" becomes
    // "feed/update" and is not in the table.
    if (host == kVideoHost && (parts[1] == u"feed" || parts[1] == u"shorts"))
        return true;
    QString path = parts[1].toString();
    // Pieces after the third are ignored, so "reddit.com/r/popular/top" is still looked up as
    // "r/popular".
    if (parts.size() > 2)
        path += QLatin1Char('/') + parts[2].toString();
    return it->contains(path);
}

bool Matcher::isSearchPage(const QString& address)
{
    QString s = text::dropScheme(address.toLower()).toString();
    s.remove(QStringLiteral("www."));
    const QString host = firstPiece(s);
    // What follows the host, found by position because firstPiece skips leading slashes.
    // "google.de/search?q=x" leaves "/search?q=x" and counts; "google.de/maps" leaves "/maps" and
    // does not.
    const QStringView rest = host.isEmpty() ? QStringView(s) : QStringView(s).mid(s.indexOf(host) + host.size());
    if ((host.startsWith(kSearchHostPrefix) || searchHosts().contains(host)) && rest.startsWith(u"/search"))
        return true;
    return privateSearchHosts().contains(host);
}

// Expects a lower-case host, as isSensitivePage passes it; the comparisons do not fold case.
bool Matcher::isBankHost(const QString& host)
{
    QStringView h(host);
    if (h.startsWith(u"www."))
        h = h.mid(4);
    // These group names count anywhere in the host, since many separate banks carry them in hosts
    // of their own that no list of exact names would cover.
    for (const char16_t* group : {u"sparkasse", u"volksbank", u"raiffeisen"})
        if (h.contains(QStringView(group)))
            return true;
    return hostOrParentIn(h, bankHosts());
}

// One hit is enough: the start of the host, a bank, a path piece or a phrase in the title. An
// absent address or title is treated as empty, so the other one can still decide.
bool Matcher::isSensitivePage(const std::optional<QString>& address, const std::optional<QString>& title)
{
    const QString lowerAddress = address.value_or(QString()).toLower();
    // Addresses are normally stored without a scheme; one that has it is judged by its host all the same.
    const QStringView a = text::dropScheme(lowerAddress);
    QString t = title.value_or(QString()).toLower();
    // Brings the title into the form in which sensitiveTitlePhrases are written.
    t.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));

    const QString host = firstPiece(a);
    for (const auto& prefix : loginHostPrefixes())
        if (host.startsWith(prefix))
            return true;
    if (isBankHost(host))
        return true;

    const qsizetype query = a.indexOf(u'?');
    // The query is cut off first, so words in it do not count: "example.com/list?next=/login" is
    // judged as "example.com/list".
    auto parts = text::pathPieces(query < 0 ? a : a.left(query));
    // Starts at 1 because piece 0 is the host, which was judged above.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (sensitivePathWords().contains(parts[i].toString()))
            return true;
        // "example.com/acme/settings/keys" is sensitive, "example.com/acme/keys" is not. The bound
        // check keeps a closing "settings" from reading past the end.
        if (parts[i] == u"settings" && i + 1 < parts.size()
            && sensitiveSettingsWords().contains(parts[i + 1].toString()))
            return true;
    }
    for (const auto& phrase : sensitiveTitlePhrases())
        if (t.contains(phrase))
            return true;
    return false;
}

// Keeps the hints that can point to a thread, in their order and original spelling. "Slack" goes
// as an app name and "launch plan" goes because both words are stop words; "Acme launch" stays
// whole thanks to "acme".
QList<QString> Matcher::meaningfulHints(const QList<QString>& hints)
{
    QList<QString> kept;
    for (const auto& hint : hints) {
        const QString lower = hint.toLower();
        if (appNames().contains(text::trimBlanks(lower)))
            continue;
        const auto words = splitWords(lower);
        if (std::any_of(words.cbegin(), words.cend(), isKeyWord))
            kept.append(hint);
    }
    return kept;
}

// True when one key word of the thread's title, or one whole meaningful hint, stands in the
// sighting's title or address. For a thread titled "Acme launch" the word "acme" is enough, while
// "launch" alone is not.
bool Matcher::mentionsThread(const Sighting& sighting, const WorkThread& thread)
{
    // The blank keeps the title's last word and the address's first one apart; joined together,
    // neither would pass the whole-word test. Lower case is what containsWord needs.
    const QString searched =
        (sighting.title.value_or(QString()) + QLatin1Char(' ') + sighting.url.value_or(QString())).toLower();
    for (const auto& w : splitIdentifierWords(thread.title.toLower()))
        if (isKeyWord(w) && !appNames().contains(w) && containsWord(w, searched))
            return true;
    // A hint is searched as one phrase, not word by word, so its words must stand together in the
    // same order.
    for (const auto& hint : meaningfulHints(thread.hints))
        if (containsWord(hint, searched))
            return true;
    return false;
}

// Tells whether a match to this thread had only the recent lines to go on: one of them ends in the
// thread's title and the sighting itself does not mention the thread. With no such line the answer
// is false.
bool Matcher::leanedOnRecent(const Sighting& sighting, const WorkThread& thread, const QList<QString>& recent)
{
    // The arrow is part of the comparison, so a thread titled "plan" is not found in a line that
    // ends in "→ big plan".
    const QString ending = QStringLiteral(" \u2192 ") + thread.title;
    for (const auto& line : recent)
        if (line.endsWith(ending))
            return !mentionsThread(sighting, thread);
    return false;
}

} // namespace vesk

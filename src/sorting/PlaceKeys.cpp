/*
 * Derives the text keys that group places into candidates, and judges whether a place can carry a
 * thread and what that thread would be called. A key starts with its kind, such as "mail:",
 * "site:" or "folder:", and the first kind that fits wins. Keys from statistics are turned back
 * into a sighting and sent through the same function, so both routes group alike. Mail subjects
 * lose their reply prefixes for keys and names alike, which keeps a conversation together.
 */
#include "sorting/PlaceKeys.h"

#include "model/RuleBook.h"
#include "seeing/FrontWindow.h"
#include "seeing/PageKinds.h"
#include "sorting/TitleTables.h"
#include "sorting/Words.h"
#include "texts/PlaceTexts.h"

#include <QRegularExpression>

#include <array>

namespace vesk {

namespace {

// One or more reply or forward prefixes ("Re: AW[2]: Fwd:") at the start of a subject.
QString withoutReplyPrefixes(const QString& subject)
{
    // Built once, on first use. The outer group repeats, so "Re: AW[2]: Fwd: Plan" becomes "Plan"
    // in one pass; a colon is required, so "Report" keeps its "Re".
    static const QRegularExpression re = [] {
        QRegularExpression r(QStringLiteral("^((re|fwd?|aw|wg|antw|sv|vs|tr)\\s*(\\[\\d+\\])?\\s*:\\s*)+"),
                             QRegularExpression::CaseInsensitiveOption
                                 | QRegularExpression::UseUnicodePropertiesOption);
        r.optimize();
        return r;
    }();
    QString s = subject;
    return s.remove(re);
}

QString mailSubject(const QString& title)
{
    // The inner trim is needed because the pattern is anchored at the start: a leading blank would
    // keep "Re:" from matching. Lower case makes "Plan" and "plan" one key.
    return text::trimBlanks(withoutReplyPrefixes(text::trimBlanks(title))).toLower();
}

// The order counts: candidateKey takes the first separator in this list that occurs in the title,
// not the one furthest right.
constexpr std::array<QStringView, 3> kFolderSeparators{u" \u2014 ", u" - ", u" \u2013 "};
constexpr std::array<QStringView, 5> kNameSeparators{u" - ", u" \u2013 ", u" \u2014 ", u" | ", u" \u00b7 "};
constexpr std::array<QStringView, 5> kMailboxSuffixes{u" - ", u" \u2013 ", u" \u2014 ", u" (", u"("};

const QSet<QString>& mailboxNames()
{
    static const QSet<QString> s{
        QStringLiteral("inbox"),   QStringLiteral("all inboxes"), QStringLiteral("drafts"),
        QStringLiteral("sent"),    QStringLiteral("sent mail"),   QStringLiteral("starred"),
        QStringLiteral("archive"), QStringLiteral("spam"),        QStringLiteral("trash"),
        QStringLiteral("outbox"),  QStringLiteral("posteingang"), QStringLiteral("entw\u00fcrfe"),
        QStringLiteral("gesendet"),
    };
    return s;
}

bool hasTitle(const Sighting& s) { return s.title && !s.title->isEmpty(); }

qsizetype pieceCount(const QString& address) { return text::pathPieces(address).size(); }

} // namespace

// The tests run from the most specific to the most general. A mail window without a title falls
// through to the address and app forms.
QString candidateKey(const Sighting& sighting)
{
    // Invoice pages share one key whatever their site or app, so they gather in a single
    // candidate.
    if (isInvoicePage(sighting))
        return QStringLiteral("billing:invoices");
    const bool mailApp = mailInboxApps().contains(sighting.bundleID);
    if (mailApp && hasTitle(sighting))
        return QStringLiteral("mail:") + mailSubject(*sighting.title);

    if (sighting.url) {
        const auto segments = text::pathPieces(text::dropScheme(*sighting.url));
        if (!segments.isEmpty()) {
            const QString host = segments[0].toString().toLower();
            // Webmail titles end in a part that is not the subject. Only the text after the last "
            // - " is cut: "Re: Offer - Mail" gives "mail:offer", the same key a mail app's "Offer"
            // gets.
            if (webmailHosts().contains(host) && hasTitle(sighting)) {
                QString subject = *sighting.title;
                const qsizetype dash = subject.lastIndexOf(QLatin1String(" - "));
                if (dash >= 0)
                    subject.truncate(dash);
                return QStringLiteral("mail:") + mailSubject(subject);
            }
            const auto hostWords = hostPathWords().constFind(host);
            // A path word says little by itself, so the key goes on to the segment after it. If
            // "d" is such a word, example.com/d/42/edit gives "site:example.com/d/42"; if not, the
            // key stops at "site:example.com/d".
            const auto isPathWord = [&](const QString& w) {
                return idPathWords().contains(w) || (hostWords != hostPathWords().constEnd() && hostWords->contains(w));
            };
            QString key = QStringLiteral("site:") + host;
            for (qsizetype i = 1; i < segments.size(); ++i) {
                const QString segment = segments[i].toString().toLower();
                key += QLatin1Char('/') + segment;
                if (!isPathWord(segment))
                    break;
            }
            return key;
        }
    }

    if (!sighting.title)
        return QStringLiteral("app:") + sighting.bundleID;
    const QString& title = *sighting.title;
    // The text after the last separator is taken as the folder, so "a.txt — Work" and "b.txt —
    // Work" share a key ending in "work". Without a separator the whole title is the key.
    for (const auto separator : kFolderSeparators) {
        const qsizetype at = title.lastIndexOf(separator);
        if (at >= 0)
            return QStringLiteral("folder:") + sighting.bundleID + QLatin1Char(':')
                + text::trimBlanks(QStringView(title).mid(at + separator.size()).toString().toLower());
    }
    return QStringLiteral("page:") + sighting.bundleID + QLatin1Char(':') + title.toLower();
}

// Splits "bundle|rest" at the first bar and rebuilds a sighting from it. A key without a bar, or
// with nothing before or after it, is returned unchanged.
QString candidateKeyOfStatsKey(const QString& statsKey)
{
    const qsizetype bar = statsKey.indexOf(QLatin1Char('|'));
    if (bar <= 0 || bar == statsKey.size() - 1)
        return statsKey;
    const QString bundleID = statsKey.left(bar);
    QString rest = statsKey.mid(bar + 1);

    std::optional<QString> title;
    const qsizetype dot = rest.indexOf(QStringLiteral(" \u00b7 "));
    // For sites known to be kept with their title, the part after the dot is the title; 3 is the
    // length of the separator with its blanks. Elsewhere the dot stays part of the text.
    if (dot >= 0 && RuleBook::isTitledSite(rest.left(dot))) {
        title = rest.mid(dot + 3);
        rest.truncate(dot);
    }

    // The statistics key does not say whether it holds a title or an address, so its shape
    // decides. "example.org/a" passes as an address, "Report 1.2" does not because of the blank.
    // The empty test must precede rest[0].
    const bool looksLikeAddress =
        (rest.contains(QLatin1Char('.')) && !rest.contains(QLatin1Char(' ')) && !rest.isEmpty()
         && rest[0].isLetter() && rest.contains(QLatin1Char('/')))
        || rest.contains(QLatin1String(".com")) || rest.contains(QLatin1String(".de"))
        || rest.contains(QLatin1String(".app"));
    // A mail app's text is a subject even when it mentions something like "shop.com".
    const bool isAddress = !mailInboxApps().contains(bundleID) && looksLikeAddress;

    Sighting s;
    s.bundleID = bundleID;
    if (isAddress) {
        s.url = rest;
        s.title = title;
    } else {
        s.title = rest;
    }
    return candidateKey(s);
}

// Without a title the address alone decides and needs at least two pieces. With one, an address
// that long is enough, unless the title is a mailbox.
bool isThreadablePlace(const Sighting& sighting)
{
    if (utilityApps().contains(sighting.bundleID))
        return false;
    if (!sighting.title)
        return sighting.url && pieceCount(*sighting.url) >= 2;
    // Tested before the address, so a webmail inbox is refused however long its path is.
    if (isMailboxTitle(*sighting.title))
        return false;
    if (sighting.url && pieceCount(*sighting.url) >= 2)
        return true;
    // With no address to go by, the title must say more than the app's short or full name and must
    // not be a generic one.
    const QString t = text::trimBlanks(FrontWindow::cleanTitle(*sighting.title)).toLower();
    return !t.isEmpty() && t != shortAppName(sighting.app, sighting.bundleID).toLower()
        && t != sighting.app.toLower() && !genericTitles().contains(t);
}

// Unlike the keys, a name keeps its upper and lower case. Without a title the address is used, and
// without that the app name.
QString threadNameFromTitle(const Sighting& sighting)
{
    static const QString ellipsis(QChar(0x2026));
    // A mail subject is kept whole: "Offer - Berlin" is not cut at the dash as other titles are.
    if (mailInboxApps().contains(sighting.bundleID) && hasTitle(sighting))
        return text::trimBlanks(withoutReplyPrefixes(text::trimBlanks(*sighting.title))).remove(ellipsis);

    QString base = sighting.title ? FrontWindow::cleanTitle(*sighting.title)
                                  : sighting.url ? *sighting.url
                                                 : sighting.app;
    base = text::trimBlanks(base.remove(ellipsis));
    // The first separator in the list that occurs wins, cut at its first occurrence: "Plan | Draft
    // - Site" becomes "Plan | Draft", because " - " is tried before " | ".
    for (const auto separator : kNameSeparators) {
        const qsizetype at = base.indexOf(separator);
        if (at >= 0)
            return base.left(at);
    }
    return base;
}

bool isMailboxTitle(const QString& title)
{
    const QString t = title.toLower();
    if (mailboxNames().contains(t))
        return true;
    // Accepts a mailbox name followed by a count or an account: "Inbox (3)" is lower-cased and cut
    // before " (" to "inbox". The bare "(" covers "Inbox(3)".
    for (const auto suffix : kMailboxSuffixes) {
        // The name is what stands before the first occurrence of the suffix.
        for (qsizetype at = t.indexOf(suffix); at >= 0; at = t.indexOf(suffix, at + 1))
            if (mailboxNames().contains(t.left(at)))
                return true;
    }
    return false;
}

} // namespace vesk

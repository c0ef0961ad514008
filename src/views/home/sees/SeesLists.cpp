#include "views/home/sees/SeesLists.h"

#include "seeing/AppLists.h"
#include "texts/Sentences.h"
#include "texts/PlaceTexts.h"

#include <QSet>

#include <algorithm>

namespace vesk::SeesLists {

namespace {

// Only spaces and tabs count as padding of a typed site.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto pad = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && pad(text.at(start)))
        ++start;
    while (end > start && pad(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void dropPrefix(QString& text, QLatin1StringView prefix)
{
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
}

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace

std::optional<QString> skipSiteHost(const QString& typed)
{
    QString text = trimSpacesAndTabs(typed).toLower();
    // Each prefix once, in this order: "http://https://…" keeps its "https:".
    dropPrefix(text, QLatin1StringView("https://"));
    dropPrefix(text, QLatin1StringView("http://"));
    dropPrefix(text, QLatin1StringView("www."));
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString host = pieces.isEmpty() ? QString() : pieces.first();
    if (!host.contains(QLatin1Char('.')) || host.contains(QLatin1Char(' ')))
        return std::nullopt;
    return host;
}

std::optional<QStringList> withSkipSite(const QStringList& sites, const QString& typed)
{
    const auto host = skipSiteHost(typed);
    if (!host || sites.contains(*host))
        return std::nullopt;
    QStringList next = sites;
    next.append(*host);
    return next;
}

QStringList withoutSkipSite(const QStringList& sites, const QString& site)
{
    QStringList next = sites;
    next.removeAll(site);
    return next;
}

QStringList shownSkipSites(const QStringList& sites)
{
    QSet<QString> web;
    for (const WebApp& app : webAppNames())
        web.insert(app.host);
    QStringList shown;
    for (const QString& site : sites)
        if (!web.contains(site))
            shown.append(site);
    return shown;
}

bool canAddSite(const QString& typed)
{
    return !trimSpacesAndTabs(typed).isEmpty();
}

QString sitePlaceholder()
{
    return QStringLiteral("Add a site, for example shop.example.com");
}

QString rawReaderName(const QString& bundleID, const QMap<QString, QString>& hidesNames,
                      const QMap<QString, NameReader>& readers)
{
    if (const auto found = hidesNames.constFind(bundleID); found != hidesNames.constEnd())
        return *found;
    if (const auto reader = readers.constFind(bundleID); reader != readers.constEnd())
        return reader->app;
    return bundleID;
}

bool readerAppOrder(const QString& a, const QString& b, const QMap<QString, QString>& hidesNames,
                    const QMap<QString, NameReader>& readers)
{
    return rawReaderName(a, hidesNames, readers) < rawReaderName(b, hidesNames, readers);
}

QStringList readerApps(const QMap<QString, QString>& hidesNames, const QMap<QString, NameReader>& readers)
{
    QSet<QString> aiChats;
    for (const ChatApp& app : aiChatApps())
        aiChats.insert(app.bundleID);
    QStringList ids;
    for (auto it = hidesNames.keyBegin(); it != hidesNames.keyEnd(); ++it)
        if (!aiChats.contains(*it))
            ids.append(*it);
    for (auto it = readers.keyBegin(); it != readers.keyEnd(); ++it)
        if (!aiChats.contains(*it) && !hidesNames.contains(*it))
            ids.append(*it);
    // Equal full names have no order of their own; the stable sort keeps them by id.
    std::sort(ids.begin(), ids.end());
    std::stable_sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
        return readerAppOrder(a, b, hidesNames, readers);
    });
    return ids;
}

ReaderRow readerAppRow(const QString& bundleID, const QMap<QString, QString>& hidesNames,
                       const QMap<QString, NameReader>& readers, const QMap<QString, QString>& lastNames)
{
    ReaderRow row;
    row.bundleID = bundleID;
    row.name = shortAppName(rawReaderName(bundleID, hidesNames, readers), bundleID);
    const QString word = chatOrNoteWord(bundleID);
    row.switchLabel = QStringLiteral("Remember the title in ") + row.name;
    row.stopName = QStringLiteral("Stop remembering the title in ") + row.name;
    const auto reader = readers.constFind(bundleID);
    row.taught = reader != readers.constEnd();
    if (!row.taught) {
        row.subtitle = row.name + QStringLiteral(" doesn't show which ") + word
            + QStringLiteral(" is open, so Vesk can't tell them apart.");
        row.pointLabel = QStringLiteral("Point at the ") + word + QStringLiteral(" title");
        row.pointName = row.pointLabel + QStringLiteral(" in ") + row.name;
        return row;
    }
    row.on = reader->on;
    std::optional<QString> name = reader->example;
    if (const auto last = lastNames.constFind(bundleID); last != lastNames.constEnd())
        name = *last;
    row.subtitle = remembersTitleText(bundleID, name);
    row.pointLabel = QStringLiteral("Point again");
    row.pointName = QStringLiteral("Point again at the title in ") + row.name;
    return row;
}

QString pointHelp()
{
    return QStringLiteral("Vesk remembers only the one title you point at, while this app is in front. Never the messages.");
}

QString switchHelp()
{
    return QStringLiteral("Remember this title or not");
}

QString stopHelp()
{
    return QStringLiteral("Stop remembering this title");
}

LeftAloneList leftAloneList(const QList<Rule>& rules, bool all)
{
    LeftAloneList list;
    const bool long_ = rules.size() > kLeftAloneShown;
    list.shown = all || !long_ ? rules : rules.mid(0, kLeftAloneShown);
    if (long_)
        list.button = all ? QStringLiteral("Show fewer") : QStringLiteral("See all ") + QString::number(rules.size());
    return list;
}

QString leftAloneLabel(const Rule& rule)
{
    if (rule.place == QLatin1String("*"))
        return isolated(shortAppName(rule.bundleID, rule.bundleID));
    return isolated(rule.place);
}

LogOpening logOpening(bool todaysLogExists)
{
    return todaysLogExists ? LogOpening::file : LogOpening::seenFolder;
}

bool logLineWide(double width, double textWidth, double forgetWidth, double showWidth)
{
    constexpr double spacing = 16;
    constexpr double minGap = 8;
    return textWidth + spacing + minGap + spacing + forgetWidth + spacing + showWidth <= width;
}

std::optional<BrowserLine> browserLine(const QString& name, bool hidden, std::optional<bool> fix, bool couldNotChange)
{
    const QString why = QStringLiteral("%1 does not show its pages to Vesk, so their addresses stay unknown and a "
                                       "window that cannot be told private is not noted.")
                            .arg(name);
    const QString byHand = QStringLiteral(" Start it with --force-renderer-accessibility to let Vesk read them.");
    // The undo could not write the entry back: it still adds the flag.
    const QString notBack = couldNotChange ? QStringLiteral(" Vesk could not change its menu entry back.") : QString();
    if (hidden && !fix)
        return BrowserLine{why + byHand, QString()};
    if (hidden && !*fix)
        return BrowserLine{couldNotChange ? why + QStringLiteral(" Vesk could not change the menu entry that starts it.")
                                                + byHand
                                          : why,
                           QStringLiteral("Show %1's pages to Vesk").arg(name)};
    if (hidden)
        return BrowserLine{QStringLiteral("%1 shows its pages to Vesk once you quit it and start it again from your "
                                          "desktop's menu.")
                                   .arg(name)
                               + notBack,
                           QStringLiteral("Undo")};
    if (fix && *fix)
        return BrowserLine{QStringLiteral("%1 started from your desktop's menu shows its pages to Vesk.").arg(name) + notBack,
                           QStringLiteral("Undo")};
    return std::nullopt;
}

QString browserName(const QString& bundleID)
{
    static const QMap<QString, QString> names{
        {QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium")},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome")},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave")},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Microsoft Edge")},
        {QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("Vivaldi")},
        {QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc")},
    };
    return names.value(bundleID, bundleID);
}

} // namespace vesk::SeesLists

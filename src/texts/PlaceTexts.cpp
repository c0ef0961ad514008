#include "texts/PlaceTexts.h"

#include "model/LocalCalendar.h"
#include "seeing/FrontWindow.h"
#include "texts/Sentences.h"

#include <QHash>
#include <QLocale>
#include <QUrl>

namespace vesk {

namespace {

const QHash<QString, QString>& shortAppNamesByBundleID()
{
    static const QHash<QString, QString> m{
        {QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code")},
        {QStringLiteral("com.microsoft.VSCodeInsiders"), QStringLiteral("VS Code")},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome")},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Edge")},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave")},
        {QStringLiteral("com.openai.codex"), QStringLiteral("ChatGPT")},
        {QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude")},
    };
    return m;
}

const QHash<QString, QString>& shortAppNamesByName()
{
    static const QHash<QString, QString> m{
        {QStringLiteral("Code"), QStringLiteral("VS Code")},
        {QStringLiteral("Google Chrome"), QStringLiteral("Chrome")},
        {QStringLiteral("Microsoft Edge"), QStringLiteral("Edge")},
        {QStringLiteral("Brave Browser"), QStringLiteral("Brave")},
    };
    return m;
}

QString isolated(const QString& detail)
{
    return QChar(0x2068) + detail + QChar(0x2069);
}

QString withoutWww(const QString& host)
{
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

// Formats follow the user's current locale and the local time zone at each call.
QString formatted(const QDateTime& moment, QStringView format)
{
    return QLocale().toString(moment.toLocalTime(), format);
}

} // namespace

QString shortAppName(const QString& app, const std::optional<QString>& bundleID)
{
    if (bundleID) {
        const auto it = shortAppNamesByBundleID().constFind(*bundleID);
        if (it != shortAppNamesByBundleID().constEnd())
            return *it;
    }
    return shortAppNamesByName().value(app, app);
}

QString durationText(qint64 seconds)
{
    if (seconds < 3600)
        return QString::number(std::max<qint64>(seconds / 60, 1)) + QStringLiteral(" min");
    return QString::number(seconds / 3600) + QStringLiteral(" h ")
        + QStringLiteral("%1").arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> placeName(const std::optional<QString>& title, const std::optional<QString>& address)
{
    if (title) {
        const QString cleaned = FrontWindow::cleanTitle(*title);
        if (!cleaned.isEmpty())
            return cleaned;
    }
    if (!address || address->isEmpty())
        return std::nullopt;
    const QUrl url(address->contains(QLatin1String("://")) ? *address : QStringLiteral("https://") + *address,
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return *address;
    return withoutWww(url.host());
}

std::optional<QString> WorkThread::Location::label() const
{
    if (title) {
        const QString cleaned = FrontWindow::cleanTitle(*title);
        if (!cleaned.isEmpty())
            return cleaned;
    }
    if (url && !url->isEmpty())
        return *url;
    return std::nullopt;
}

QString placeText(const WorkThread::Location& location, const std::optional<QString>& bundleID)
{
    const QString app = shortAppName(location.app, bundleID ? bundleID : location.bundleID);
    const auto detail = location.label();
    return detail ? app + QStringLiteral(" \u00b7 ") + isolated(*detail) : app;
}

PlaceLineTexts placeLineTexts(const WorkThread::Location& location, const std::optional<QString>& bundleID,
                              const std::optional<QString>& time)
{
    PlaceLineTexts out;
    out.bundleID = bundleID.value_or(location.bundleID.value_or(QString()));
    out.tooltip = placeText(location, bundleID);
    out.text = time ? out.tooltip + QStringLiteral(" \u00b7 ") + *time : out.tooltip;
    return out;
}

QString entryPlaceLabel(const EntryPlace& entry)
{
    if (entry.title && !entry.title->isEmpty())
        return *entry.title;
    if (entry.url) {
        // No scheme is added here: an address stored without one yields no host.
        const QUrl url(*entry.url, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            return withoutWww(url.host());
    }
    return shortAppName(entry.app, entry.bundleID);
}

QString entryPlaceLabel(const DayEntry& entry)
{
    return entryPlaceLabel(EntryPlace{entry.app, entry.bundleID, entry.title, entry.url});
}

WorkThread::Location DayEntry::location() const
{
    WorkThread::Location l;
    l.app = app;
    l.bundleID = bundleID;
    l.title = title;
    l.url = url;
    l.at = start;
    return l;
}

QString DayEntry::tabKey() const
{
    // QString::toLower is the default Unicode mapping, the same in every locale.
    return entryPlaceLabel(*this).toLower();
}

QString clockText(const QDateTime& moment) { return formatted(moment, u"HH:mm"); }

QString rowTimeText(const std::optional<QDateTime>& date, const QDateTime& now)
{
    return rowTimeText(date, LocalCalendar(now));
}

QString rowTimeText(const std::optional<QDateTime>& date, const LocalCalendar& calendar)
{
    if (!date)
        return {};
    if (date->secsTo(calendar.now()) < 120)
        return QStringLiteral("now");
    const QDateTime local = calendar.wallClock(*date);
    const QDate day = local.date();
    if (day == calendar.today())
        return QLocale().toString(local, u"HH:mm");
    if (day == calendar.today().addDays(-1))
        return QStringLiteral("yesterday");
    const QDateTime& sixDaysAgo = calendar.sixDaysAgo();
    if (sixDaysAgo.isValid() && *date > sixDaysAgo)
        return QLocale().toString(local, u"ddd");
    return QLocale().toString(local, u"d MMM");
}

std::optional<QString> rememberingLine(const std::optional<Sighting>& currentSighting,
                                       const std::optional<EntryPlace>& lastEntryToday)
{
    if (currentSighting)
        return rememberingText(currentSighting->app, currentSighting->bundleID,
                               placeName(currentSighting->title, currentSighting->url));
    if (lastEntryToday)
        return rememberingText(lastEntryToday->app, lastEntryToday->bundleID,
                               placeName(lastEntryToday->title, lastEntryToday->url));
    return std::nullopt;
}

QString tabsTooltip(const QList<QString>& names)
{
    if (names.isEmpty())
        return {};
    QString text = names.mid(0, 10).join(QLatin1Char('\n'));
    if (names.size() > 10)
        text += QStringLiteral("\nand ") + QString::number(names.size() - 10) + QStringLiteral(" more");
    return text;
}

} // namespace vesk

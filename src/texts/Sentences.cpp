#include "texts/Sentences.h"

#include "TextBuildSettings.h"
#include "model/DayKey.h"
#include "texts/PlaceTexts.h"

#include <QLocale>

namespace vesk {

namespace {

constexpr qint64 kSixDays = 518400;

QString isolated(const QString& name)
{
    return QChar(0x2068) + name + QChar(0x2069);
}

QString formatted(const QDateTime& date, const QString& pattern)
{
    return QLocale().toString(date.toLocalTime(), pattern);
}

QString counted(int count, const QString& noun)
{
    return QString::number(count) + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

bool isToday(const QDateTime& date, const QDateTime& now)
{
    return date.toLocalTime().date() == now.toLocalTime().date();
}

bool isYesterday(const QDateTime& date, const QDateTime& now)
{
    return date.toLocalTime().date() == now.toLocalTime().date().addDays(-1);
}

// Fewer than six days of elapsed time between the date and now (a later date counts too).
bool withinSixDays(const QDateTime& date, const QDateTime& now)
{
    return date.secsTo(now) < kSixDays;
}

} // namespace

QString supportEmail()
{
    return QStringLiteral(VESK_SUPPORT_EMAIL);
}

QString appShortVersion()
{
    return QStringLiteral(VESK_VERSION);
}

std::optional<QUrl> feedbackMailURL()
{
    return feedbackMailURL(supportEmail(), appShortVersion());
}

std::optional<QUrl> feedbackMailURL(const QString& supportAddress, const QString& version)
{
    if (supportAddress.isEmpty())
        return std::nullopt;
    const QUrl url(QStringLiteral("mailto:") + supportAddress + QStringLiteral("?subject=Vesk%20beta%20feedback%20") +
                   version, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString lastSeenText(const QDateTime& date, const QDateTime& now)
{
    if (date.secsTo(now) < 600)
        return QStringLiteral("Active now");
    if (isToday(date, now))
        return QStringLiteral("Last seen today");
    return QStringLiteral("Last seen ") + formatted(date, QStringLiteral("d MMM"));
}

QString signedInSinceText(const QDateTime& date)
{
    return QStringLiteral("Signed in since ") + formatted(date, QStringLiteral("d MMM"));
}

QString versionText()
{
    return versionText(appShortVersion());
}

QString versionText(const std::optional<QString>& version)
{
    return QStringLiteral("Vesk ") + version.value_or(QString());
}

QString relativeDayText(const QDateTime& date, const QDateTime& now)
{
    if (isToday(date, now))
        return QStringLiteral("today");
    if (isYesterday(date, now))
        return QStringLiteral("yesterday");
    return formatted(date, withinSixDays(date, now) ? QStringLiteral("dddd") : QStringLiteral("d MMM"));
}

QString closedWhenText(const WorkThread& thread, const QDateTime& now)
{
    if (!thread.closedAt)
        return QStringLiteral("Closed ");
    return QStringLiteral("Closed ") + relativeDayText(*thread.closedAt, now);
}

QString leftItText(const QDateTime& date, const QDateTime& now)
{
    if (isToday(date, now))
        return QStringLiteral("You left it at ") + clockText(date);
    if (isYesterday(date, now))
        return QStringLiteral("You left it yesterday at ") + clockText(date);
    // Six calendar days back from now, at the same local time of day.
    const QDateTime localNow = now.toLocalTime();
    const QDateTime sixDaysAgo = localNow.addDays(-6);
    if (sixDaysAgo.isValid() && date > sixDaysAgo)
        return QStringLiteral("You left it on ") + formatted(date, QStringLiteral("dddd"));
    return QStringLiteral("You left it on ") + formatted(date, QStringLiteral("d MMMM"));
}

QString dayHeaderText(int count, const QDateTime& now)
{
    const QString day = formatted(now.addSecs(-kDayStartOffsetSeconds), QStringLiteral("dddd d MMMM"));
    if (count == 0)
        return day;
    return day + QStringLiteral(" \u00B7 ") + counted(count, QStringLiteral(" thread"));
}

QString countPhrase(int count, const QString& prefix, const QString& noun)
{
    return prefix + counted(count, noun);
}

QString showAllText(int count)
{
    return countPhrase(count, QStringLiteral("Show all "), QStringLiteral(" window"));
}

QString foldedIntoText(int count)
{
    return countPhrase(count, QStringLiteral("folded into "), QStringLiteral(" thread"));
}

QString sinceText(const QDateTime& date, const QDateTime& now)
{
    return QStringLiteral("Since ") +
           formatted(date, withinSixDays(date, now) ? QStringLiteral("dddd") : QStringLiteral("d MMM"));
}

QString chatOrNoteWord(const QString& bundleID)
{
    static const QStringList chats = {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.codex"),
                                      QStringLiteral("com.anthropic.claudefordesktop"),
                                      QStringLiteral("ai.perplexity.mac")};
    static const QStringList notes = {QStringLiteral("com.momenta.agenda.macos"), QStringLiteral("notion.id"),
                                      QStringLiteral("md.obsidian"), QStringLiteral("net.shinyfrog.bear"),
                                      QStringLiteral("com.lukilabs.lukiapp"), QStringLiteral("com.apple.Notes")};
    if (chats.contains(bundleID))
        return QStringLiteral("chat");
    if (notes.contains(bundleID))
        return QStringLiteral("note");
    return QStringLiteral("chat or note");
}

QString remembersTitleText(const QString& bundleID, const std::optional<QString>& lastName)
{
    QString text = QStringLiteral("Remembers the ") + chatOrNoteWord(bundleID) + QStringLiteral(" title you pointed at");
    if (lastName)
        text += QStringLiteral(" \u00B7 last: ") + *lastName;
    return text;
}

QString destinationText(const std::optional<QString>& threadTitle, const std::optional<QString>& newName)
{
    if (threadTitle)
        return QStringLiteral("\u2192 ") + *threadTitle;
    if (newName && !newName->isEmpty())
        return QStringLiteral("\u2192 New: ") + *newName;
    return QStringLiteral("\u2192 Not in a thread yet");
}

QString unansweredRequestsText(int count, const QString& clock)
{
    const QString head = count == 1 ? QStringLiteral("1 request got no answer back")
                                    : QString::number(count) + QStringLiteral(" requests got no answer back");
    return head + QStringLiteral(", last at ") + clock + QStringLiteral(". Nothing was sorted from them.");
}

QString sentTimesText(int count, const QString& clock)
{
    return QStringLiteral("sent ") + QString::number(count) + QStringLiteral(" times today, first at ") + clock;
}

QString windowLineText(const std::optional<Sighting>& sighting)
{
    if (!sighting)
        return {};
    QString text = QStringLiteral("Window: ") + shortAppName(sighting->app, sighting->bundleID);
    // A title is used when there is one, even an empty one; the address only without a title.
    const std::optional<QString> shown = sighting->title ? sighting->title : sighting->url;
    if (shown && !shown->isEmpty())
        text += QStringLiteral(" \u00B7 ") + isolated(*shown);
    return text;
}

QString threadsYouWereInText(int count, bool thisWeek)
{
    return (thisWeek ? QStringLiteral("This week") : QStringLiteral("Today")) + QStringLiteral(" you were in ") +
           counted(count, QStringLiteral(" thread")) + QStringLiteral(".");
}

QString whereYouPickUpText(const std::optional<QString>& dayName)
{
    QString text = QStringLiteral("Where you pick up");
    if (dayName)
        text += QStringLiteral(" on ") + *dayName;
    return text;
}

QString moreCountText(int count, bool thisWeek)
{
    return QString::number(count) + QStringLiteral(" more ") +
           (thisWeek ? QStringLiteral("this week") : QStringLiteral("today"));
}

QString youPickUpText(const std::optional<QString>& dayName)
{
    QString text = QStringLiteral("You pick up");
    if (dayName)
        text += QStringLiteral(" on ") + *dayName;
    return text + QStringLiteral(" with ");
}

std::optional<QString> heavyDayMorningNote(const std::optional<QString>& feeling, const std::optional<QString>& dayName)
{
    if (feeling != QStringLiteral("heavy"))
        return std::nullopt;
    const QString whose = dayName ? *dayName + QStringLiteral("'s") : QStringLiteral("Tomorrow's");
    return whose + QStringLiteral(" morning card will show one thread, nothing else.");
}

QString closedItText(const QDateTime& date, const QDateTime& now)
{
    if (isToday(date, now))
        return QStringLiteral("You closed it today.");
    if (isYesterday(date, now))
        return QStringLiteral("You closed it yesterday.");
    return QStringLiteral("You closed it on ") +
           formatted(date, withinSixDays(date, now) ? QStringLiteral("dddd") : QStringLiteral("d MMMM")) +
           QStringLiteral(".");
}

QString rememberingText(const QString& app, const QString& bundleID, const std::optional<QString>& place)
{
    if (place)
        return QStringLiteral("Remembering ") + isolated(*place);
    return QStringLiteral("Remembering ") + shortAppName(app, bundleID);
}

QString tooManyTriesText(const QString& supportAddress)
{
    QString text = QStringLiteral(
        "Sign-in is busy, or several codes were asked for. Wait a few minutes, then send a new code.");
    if (!supportAddress.isEmpty())
        text += QStringLiteral(" If it still stops you, write to ") + supportAddress + QStringLiteral(".");
    return text;
}

} // namespace vesk

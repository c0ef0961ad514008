/*
 * Supplies the wording and the thread selection for two start cards, as free functions that keep
 * no state of their own. Where a function returns an optional, the empty result tells the card to
 * leave that part out, not that something failed. The Card argument picks between the morning and
 * the after-break form, and app names pass through shortAppName so that rows and buttons name an
 * app alike.
 */
#include "views/cards/StartBlocks.h"

#include "texts/PlaceTexts.h"

namespace vesk::StartBlocks {

QString pickUpLabel(const QString& appName)
{
    if (appName.isEmpty())
        return QStringLiteral("Pick up");
    return QStringLiteral("Pick up in ") + appName;
}

QString listTitle(Card card)
{
    return card == Card::morning ? QStringLiteral("Also open") : QStringLiteral("Also today");
}

QList<WorkThread> listThreads(Card card, const QList<WorkThread>& threads)
{
    // The first thread is already the large pick-up block, so the morning list skips it: three
    // threads A, B, C give B and C, and a single thread gives an empty list.
    if (card == Card::morning)
        return threads.size() < 2 ? QList<WorkThread>{} : threads.mid(1);
    // mid() stops at the end of the list, so one thread or none needs no check here.
    return threads.mid(0, 2);
}

std::optional<QString> rowSub(const WorkThread& thread)
{
    if (!thread.lastLocation)
        return std::nullopt;
    return shortAppName(thread.lastLocation->app, thread.lastLocation->bundleID);
}

std::optional<QString> rowHelp(Card card, const WorkThread& thread)
{
    if (card != Card::morning || !thread.lastLocation)
        return std::nullopt;
    return placeText(*thread.lastLocation);
}

std::optional<QString> rowNote(Card card, const WorkThread& thread)
{
    if (card != Card::morning)
        return std::nullopt;
    return thread.noteForNextTime();
}

QString morningTitle(const QString& firstName)
{
    if (firstName.isEmpty())
        return QStringLiteral("Good morning");
    return QStringLiteral("Good morning, ") + firstName;
}

std::optional<QString> morningSubtitle(bool heavy, qsizetype offered)
{
    if (heavy)
        return QStringLiteral("One thing to start with.");
    if (offered > 0)
        return QStringLiteral("Want to pick something up?");
    return std::nullopt;
}

QString morningEmptyText(const QList<WorkThread>& threads)
{
    // One closed thread anywhere is enough for the first text. Open threads are not looked for, so
    // the words fit only when there is nothing to offer.
    for (const WorkThread& t : threads) {
        if (t.status == QLatin1String("closed"))
            return QStringLiteral("You closed everything. Start fresh.");
    }
    return QStringLiteral("No threads yet. Work as usual: Vesk starts one when you keep coming back to something.");
}

std::optional<QString> morningPickUpApp(const std::optional<WorkThread>& first)
{
    if (!first || !first->lastLocation)
        return std::nullopt;
    return shortAppName(first->lastLocation->app, first->lastLocation->bundleID);
}

std::optional<QString> awayLine(int minutes)
{
    if (minutes <= 0)
        return std::nullopt;
    // The minutes are widened before the multiplication, so a large count cannot overflow int. 90
    // minutes are passed on as 5400 seconds.
    return QStringLiteral("You were away for ") + durationText(qint64(minutes) * 60) + QLatin1Char('.');
}

std::optional<QDateTime> welcomePickUpDate(const WorkThread& thread, const QList<DayEntry>& shown,
                                           const std::optional<DayEntry>& place)
{
    if (const auto last = thread.lastActivity(shown))
        return last;
    if (place)
        return place->start;
    if (thread.lastLocation)
        return thread.lastLocation->at;
    return std::nullopt;
}

QString welcomePickUpApp(const WorkThread& thread, const std::optional<DayEntry>& place)
{
    // With neither a last place nor a place before the break, the name stays empty and the bundle
    // id unset.
    QString app;
    if (thread.lastLocation)
        app = thread.lastLocation->app;
    else if (place)
        app = place->app;
    std::optional<QString> bundleID;
    if (thread.lastLocation && thread.lastLocation->bundleID)
        bundleID = thread.lastLocation->bundleID;
    else if (place)
        bundleID = place->bundleID;
    return shortAppName(app, bundleID);
}

std::optional<QString> welcomeHeroBundleID(const std::optional<DayEntry>& place)
{
    if (!place)
        return std::nullopt;
    return place->bundleID;
}

} // namespace vesk::StartBlocks

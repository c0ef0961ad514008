#include "views/cards/ThreadsSection.h"

#include "texts/Sentences.h"
#include "views/cards/DayPlaces.h"
#include "views/cards/ListOrderings.h"
#include "texts/PlaceTexts.h"

namespace vesk {

std::optional<WorkThread> ThreadsSection::heroThread(const std::optional<WorkThread>& resumeChoice,
    const QList<WorkThread>& openThreads)
{
    if (resumeChoice)
        return resumeChoice;
    std::optional<WorkThread> best;
    for (const WorkThread& t : openThreads) {
        if (!t.lastLocation)
            continue;
        if (!best)
            best = t;
        else if (t.lastTouched && (!best->lastTouched || *t.lastTouched > *best->lastTouched))
            best = t;
    }
    return best;
}

QString ThreadsSection::pickUpText(const WorkThread& hero, const std::optional<QString>& bundleID)
{
    const QString app = hero.lastLocation ? hero.lastLocation->app : QString();
    const QString name = shortAppName(app, bundleID);
    return name.isEmpty() ? QStringLiteral("Pick up") : QStringLiteral("Pick up in ") + name;
}

ThreadsSection ThreadsSection::build(const Facts& f, const QDateTime& now)
{
    ThreadsSection s;
    QList<WorkThread> open;
    for (const WorkThread& t : f.threads)
        if (t.isOpen())
            open.append(t);
    bool anyPlace = false;
    for (const WorkThread& t : open)
        anyPlace = anyPlace || t.lastLocation.has_value();

    const std::optional<WorkThread> hero = heroThread(f.resumeChoice, open);
    if (hero && hero->lastLocation) {
        s.variant = Variant::hero;
        s.hero = hero;
        const QList<DayEntry> recent = f.places.value(hero->id);
        s.heroEntries = hero->threadEntries(recent);
        s.inside = f.recentlyLeftThread && *f.recentlyLeftThread == hero->id;
        if (s.inside) {
            const QDateTime since = hero->stretchStart(f.todayEntries).value_or(hero->lastLocation->at);
            s.heroLine = QStringLiteral("You're in it, since ") + clockText(since);
        } else {
            const QDateTime left = hero->lastActivity(recent).value_or(hero->lastLocation->at);
            s.heroLine = leftItText(left, now);
            s.heroOpens = true;
        }
        const std::optional<QString> bundleID = f.lastPlaceBundleID ? f.lastPlaceBundleID(*hero) : std::nullopt;
        s.heroBundleID = bundleID.value_or(QString());
        s.heroNote = hero->noteForNextTime().has_value();
        if (!s.inside && recent.isEmpty())
            s.pickUpLabel = pickUpText(*hero, bundleID);
    } else if (anyPlace) {
        s.variant = Variant::alsoOpenOnly;
    } else {
        s.variant = Variant::noOpenThreads;
        bool anyClosed = false;
        for (const WorkThread& t : f.threads)
            anyClosed = anyClosed || t.isClosed();
        s.allClosed = open.isEmpty() && anyClosed;
    }

    if (s.variant != Variant::noOpenThreads) {
        QList<WorkThread> candidates;
        for (const WorkThread& t : open)
            if ((!s.hero || t.id != s.hero->id) && t.lastLocation && !f.resting.contains(t.id))
                candidates.append(t);
        candidates = lastActivityOrder(std::move(candidates), f.places);
        for (const WorkThread& t : candidates.mid(0, alsoOpenRows)) {
            Row row;
            row.thread = t;
            row.entries = t.threadEntries(f.places.value(t.id));
            row.sub = shortAppName(t.lastLocation->app, t.lastLocation->bundleID);
            if (f.threadInFront && *f.threadInFront == t.id)
                row.trailing = QStringLiteral("now");
            row.help = placeText(*t.lastLocation);
            s.alsoOpen.append(row);
        }
        s.alsoOpenFirst = !s.hero && !f.reopenedShown && !f.questionShown;
    }
    s.link = !recentNotInThread(f.todayEntries).isEmpty();
    return s;
}

} // namespace vesk

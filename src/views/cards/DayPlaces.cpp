#include "views/cards/DayPlaces.h"

#include "seeing/PageKinds.h"

#include <QSet>
#include <QStringList>

namespace vesk {

namespace {

const QSet<QString>& notOffered()
{
    static const QSet<QString> hows = {QStringLiteral("personal"), QStringLiteral("feed"), QStringLiteral("talk"),
        QStringLiteral("none"), QStringLiteral("off"), QStringLiteral("signedOut")};
    return hows;
}

const QSet<QString>& notCounted()
{
    static const QSet<QString> hows = {QStringLiteral("personal"), QStringLiteral("none"), QStringLiteral("off"),
        QStringLiteral("signedOut")};
    return hows;
}

} // namespace

QList<DayEntry> recentNotInThread(const QList<DayEntry>& entries)
{
    constexpr qsizetype most = 6;
    QList<DayEntry> found;
    QSet<QString> taken;
    for (auto it = entries.crbegin(); it != entries.crend() && found.size() < most; ++it) {
        const DayEntry& e = *it;
        if (e.match.threadID || e.match.kind == Match::Kind::notWork || notOffered().contains(e.match.how))
            continue;
        if (isMediaOrReadingAddress(e.url))
            continue;
        const QString key = e.title ? *e.title : e.url.value_or(QString());
        if (key.isEmpty() || taken.contains(key))
            continue;
        taken.insert(key);
        found.append(e);
    }
    return found;
}

int dayTabCount(const QList<DayEntry>& entries)
{
    QSet<QString> keys;
    for (const DayEntry& e : entries) {
        if (notCounted().contains(e.match.how))
            continue;
        const std::optional<QString> detail = e.title ? e.title : e.url;
        if (!detail)
            continue;
        keys.insert(e.bundleID + QLatin1Char('|') + *detail);
    }
    return int(keys.size());
}

} // namespace vesk

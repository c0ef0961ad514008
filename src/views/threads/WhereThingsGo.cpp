#include "views/threads/WhereThingsGo.h"

#include "backend/BackendConfig.h"

#include <QVariantMap>

namespace vesk {

WhereThingsGo::WhereThingsGo(bool hostedBackend, QObject* parent)
    : QObject(parent)
    , m_hostedBackend(hostedBackend)
{
}

WhereThingsGo::WhereThingsGo(QObject* parent)
    : WhereThingsGo(BackendConfig::build().isConfigured(), parent)
{
}

QList<WhereThingsGo::Step> WhereThingsGo::steps(bool hostedBackend)
{
    QList<Step> out{{QStringLiteral("mac"), QStringLiteral("On this computer"),
        QStringLiteral("Kept only here: your threads, notes, days, and the log of what was sent. No sync, no analytics."),
        false}};
    // Without a hosted backend the requests go straight to the model provider.
    if (hostedBackend)
        out.append({QStringLiteral("server"), QStringLiteral("Vesk's server"),
            QStringLiteral("Passes on a tab's name and address, your thread names and your last few tabs, and what you "
                           "type in Describe. Counts requests, never stores them."),
            true});
    out.append({QStringLiteral("sorting"), QStringLiteral("Claude, by Anthropic"),
        QStringLiteral("Answers with the thread it belongs to. Does not train on it."), true});
    return out;
}

QList<WhereThingsGo::Line> WhereThingsGo::lines()
{
    return {
        {QStringLiteral("skipped"), QStringLiteral("Never what is inside your windows.")},
        {QStringLiteral("skipped"),
            QStringLiteral("Browsers that do not mark private windows do not tell apps when a window is private, so "
                           "pause Vesk first.")},
        {QStringLiteral("history"), QStringLiteral("Tabs not in a thread are deleted after 14 days.")},
    };
}

QVariantList WhereThingsGo::stepRows() const
{
    QVariantList rows;
    for (const Step& s : steps(m_hostedBackend))
        rows.append(QVariantMap{{QStringLiteral("icon"), s.icon}, {QStringLiteral("title"), s.title},
            {QStringLiteral("text"), s.text}, {QStringLiteral("arrowBefore"), s.arrowBefore}});
    return rows;
}

QVariantList WhereThingsGo::lineRows() const
{
    QVariantList rows;
    for (const Line& l : lines())
        rows.append(QVariantMap{{QStringLiteral("icon"), l.icon}, {QStringLiteral("text"), l.text}});
    return rows;
}

} // namespace vesk

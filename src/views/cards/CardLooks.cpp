#include "views/cards/CardLooks.h"

#include "views/cards/ClosesItself.h"
#include "views/cards/DayTime.h"

#include <QQmlEngine>

namespace vesk {

QVariantMap CardLooks::dayMark(const QString& time) const
{
    const DayMarkLook look = dayMarkLook(dayTimeFromName(time).value_or(DayTime::any));
    return {{QStringLiteral("circle"), look.circle}, {QStringLiteral("icon"), look.icon}};
}

void registerCardTypes(const char* uri)
{
    qmlRegisterSingletonType<CardLooks>(uri, 1, 0, "CardLooks",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new CardLooks; });
    qmlRegisterType<ClosesItself>(uri, 1, 0, "ClosesItself");
}

} // namespace vesk

#include "views/setup/AIChatRows.h"

#include "platform/AppCatalog.h"
#include "seeing/SeeingLayer.h"

#include <QVariantMap>

namespace vesk {

AIChatRows::AIChatRows(QObject* parent)
    : QObject(parent)
{
}

QList<ChatApp> AIChatRows::aiChatApps(const AppCatalog& catalog)
{
    QList<ChatApp> out;
    for (const ChatApp& app : vesk::aiChatApps())
        if (catalog.hasApplication(app.bundleID))
            out.append(app);
    return out;
}

QVariantList AIChatRows::appsValue(const QList<ChatApp>& apps)
{
    QVariantList out;
    for (const ChatApp& app : apps)
        out.append(QVariantMap{{QStringLiteral("bundleID"), app.bundleID}, {QStringLiteral("name"), app.name}});
    return out;
}

QString AIChatRows::readsText(const std::optional<QString>& lastName, const NameReader& reader)
{
    const std::optional<QString> name = lastName ? lastName : reader.example;
    if (!name)
        return QStringLiteral("Reads the chat's name");
    return QStringLiteral("Reads \u201C") + *name + QStringLiteral("\u201D");
}

QObject* AIChatRows::seeingObject() const
{
    return m_seeing.data();
}

void AIChatRows::setSeeingObject(QObject* seeing)
{
    setSeeing(qobject_cast<SeeingLayer*>(seeing));
}

void AIChatRows::setSeeing(SeeingLayer* seeing)
{
    if (m_seeing == seeing)
        return;
    if (m_seeing)
        disconnect(m_seeing, nullptr, this, nullptr);
    m_seeing = seeing;
    if (seeing) {
        connect(seeing, &SeeingLayer::readersChanged, this, &AIChatRows::rowsChanged);
        connect(seeing, &SeeingLayer::lastNamesChanged, this, &AIChatRows::rowsChanged);
        connect(seeing, &QObject::destroyed, this, &AIChatRows::rowsChanged);
    }
    emit seeingChanged();
    emit rowsChanged();
}

void AIChatRows::setApps(const QVariantList& apps)
{
    if (m_apps == apps)
        return;
    m_apps = apps;
    emit appsChanged();
    emit rowsChanged();
}

QVariantList AIChatRows::rows() const
{
    QVariantList out;
    for (const QVariant& value : m_apps) {
        const QVariantMap app = value.toMap();
        const QString id = app.value(QStringLiteral("bundleID")).toString();
        QVariantMap row{{QStringLiteral("bundleID"), id},
                        {QStringLiteral("name"), app.value(QStringLiteral("name")).toString()},
                        {QStringLiteral("taught"), false},
                        {QStringLiteral("reads"), QString()}};
        if (m_seeing) {
            const auto reader = m_seeing->readers().constFind(id);
            if (reader != m_seeing->readers().constEnd()) {
                const auto last = m_seeing->lastNames().constFind(id);
                const std::optional<QString> lastName =
                    last != m_seeing->lastNames().constEnd() ? std::optional<QString>(*last) : std::nullopt;
                row[QStringLiteral("taught")] = true;
                row[QStringLiteral("reads")] = readsText(lastName, *reader);
            }
        }
        out.append(row);
    }
    return out;
}

} // namespace vesk

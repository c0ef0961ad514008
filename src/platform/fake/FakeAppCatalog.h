#pragma once

#include "platform/AppCatalog.h"

#include <QHash>

namespace vesk {

// A scripted catalog that records every start.
class FakeAppCatalog final : public AppCatalog {
public:
    // bundle id -> icon file (may be empty for an application without an icon)
    QHash<QString, QString> apps;
    // The installed applications in catalog order (they count as installed too).
    QList<CatalogApp> installed;
    // What launch() answers for the next starts (nothing: the start fails).
    std::optional<qint64> nextPid = 100;
    struct Launch {
        QString bundleID;
        QList<QUrl> targets;
        bool operator==(const Launch&) const = default;
    };
    QList<Launch> launches;
    int scans = 0;

    QString iconPathForBundleID(const QString& bundleID) const override { return apps.value(bundleID); }
    bool hasApplication(const QString& bundleID) const override
    {
        return apps.contains(bundleID) || find(bundleID).has_value();
    }
    QList<CatalogApp> installedApps() override
    {
        ++scans;
        return installed;
    }
    std::optional<CatalogApp> application(const QString& bundleID) override
    {
        if (auto app = find(bundleID))
            return app;
        if (apps.contains(bundleID))
            return CatalogApp{bundleID, bundleID, QString()};
        return std::nullopt;
    }
    std::optional<qint64> launch(const QString& bundleID, const QList<QUrl>& targets) override
    {
        if (!hasApplication(bundleID))
            return std::nullopt;
        launches.append({bundleID, targets});
        return nextPid;
    }

private:
    std::optional<CatalogApp> find(const QString& bundleID) const
    {
        for (const auto& a : installed)
            if (a.id == bundleID)
                return a;
        return std::nullopt;
    }
};

} // namespace vesk

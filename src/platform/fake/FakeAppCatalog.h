#pragma once

#include "platform/AppCatalog.h"

namespace vesk {

// A scripted catalog that records every start.
class FakeAppCatalog final : public AppCatalog {
public:
    QList<CatalogApp> apps;
    // What launch() answers for the next starts (nothing: the start fails).
    std::optional<qint64> nextPid = 100;
    struct Launch {
        QString bundleID;
        QList<QUrl> targets;
        bool operator==(const Launch&) const = default;
    };
    QList<Launch> launches;
    int scans = 0;

    QList<CatalogApp> installedApps() override
    {
        ++scans;
        return apps;
    }
    std::optional<CatalogApp> application(const QString& bundleID) override
    {
        for (const auto& a : apps)
            if (a.id == bundleID)
                return a;
        return std::nullopt;
    }
    std::optional<qint64> launch(const QString& bundleID, const QList<QUrl>& targets) override
    {
        if (!application(bundleID))
            return std::nullopt;
        launches.append({bundleID, targets});
        return nextPid;
    }
};

} // namespace vesk

#pragma once

#include "platform/AppCatalog.h"

#include <QHash>

namespace vesk {

class FakeAppCatalog final : public AppCatalog {
public:
    // bundle id -> icon file (may be empty for an application without an icon)
    QHash<QString, QString> apps;

    QString iconPathForBundleID(const QString& bundleID) const override { return apps.value(bundleID); }
    bool hasApplication(const QString& bundleID) const override { return apps.contains(bundleID); }
};

} // namespace vesk

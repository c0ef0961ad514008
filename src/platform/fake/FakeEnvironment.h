#pragma once

#include "model/Environment.h"

#include <QHash>

namespace vesk {

class FakeEnvironment final : public Environment {
public:
    QHash<QString, QString> vars;
    QString temp = QStringLiteral("/tmp/");
    QString genericData = QStringLiteral("/home/test/.local/share");
    QString home = QStringLiteral("/home/test");

    std::optional<QString> value(const QString& name) const override
    {
        const auto it = vars.constFind(name);
        if (it == vars.constEnd())
            return std::nullopt;
        return *it;
    }
    QString tempPath() const override { return temp; }
    QString genericDataPath() const override { return genericData; }
    QString homePath() const override { return home; }
};

} // namespace vesk

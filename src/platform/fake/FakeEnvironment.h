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
    // Tests change `vars` directly: the revision follows their contents.
    std::uint64_t revision() const override
    {
        std::uint64_t sum = 0;
        for (auto it = vars.constBegin(); it != vars.constEnd(); ++it)
            sum += (std::uint64_t(qHash(it.key())) << 1) ^ qHash(it.value()) ^ (std::uint64_t(qHash(it.value())) << 32);
        return sum + std::uint64_t(vars.size());
    }
};

} // namespace vesk

#pragma once

// Small builders shared by the thread-view tests.

#include "model/DayEntry.h"
#include "support/TestRuntime.h"

#include <QString>
#include <optional>

namespace vesk::test {

inline DayEntry tab(const QString& title, const QString& bundleID = QStringLiteral("org.example.mail"),
    const QString& thread = QStringLiteral("t1"), std::optional<QString> url = std::nullopt)
{
    DayEntry e;
    e.start = local(2026, 3, 5, 9, 0);
    e.app = QStringLiteral("Mail");
    e.bundleID = bundleID;
    if (!title.isNull())
        e.title = title;
    e.url = std::move(url);
    e.match.kind = Match::Kind::thread;
    e.match.threadID = thread;
    e.match.how = QStringLiteral("rule");
    return e;
}

// Entries named "Tab 1" ... "Tab n".
inline QList<DayEntry> tabs(int n, const QString& thread = QStringLiteral("t1"))
{
    QList<DayEntry> out;
    for (int i = 1; i <= n; ++i)
        out.append(tab(QStringLiteral("Tab %1").arg(i), QStringLiteral("org.example.app%1").arg(i), thread));
    return out;
}

} // namespace vesk::test

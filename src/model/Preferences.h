#pragma once

#include "model/Json.h"

#include <QList>
#include <QString>

namespace vesk {

// The user's preferences, kept in state.json.
struct Preferences {
    QList<int> workdays{2, 3, 4, 5, 6}; // 1 Sunday ... 7 Saturday
    QString startTime = QStringLiteral("09:00");
    QString stopTime = QStringLiteral("18:00");
    bool openAtLogin = true;
    QString firstName;
    bool setupDone = false;
    bool firstThreadShown = false;
    bool welcomeBackCard = true;
    bool morningCard = true;
    QString fontSet = QStringLiteral("B");
    QString shortcut = QStringLiteral("control option space");
    bool whichThreadCard = true;
    bool sortWithClaude = true;
    QString appearance = QStringLiteral("system");

    bool operator==(const Preferences&) const = default;

    OrderedJson toJson() const;
    // Missing or null members take their defaults; `firstThreadShown` then follows `setupDone`.
    static Preferences fromJson(const OrderedJson& j);
};

} // namespace vesk

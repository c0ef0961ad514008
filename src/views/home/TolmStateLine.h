#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

// The one line above every Home page that names the most important thing keeping
// Vesk from its work, with the one action that fixes it; nothing when all is well.
// Pure: the caller reads the stores and the clock at each redraw, since the time of
// the first failed AI request and the calendar date are not published.
struct TolmStateLine {
    enum class Action { none, signIn, askAccessibility, turnOn };

    struct Inputs {
        bool signedOut = false;     // the sign-in gate applies to this page
        bool showsNoAccess = false; // no Accessibility permission
        std::optional<QDateTime> failingSince;
        bool pausedIndefinitely = false;
        std::optional<QDateTime> pausedSince;
        QDateTime now;
        bool backendConfigured = true; // the requests go through Vesk's server
    };

    struct Row {
        QString icon;
        QString message;
        QString button; // empty: no button
        Action action = Action::none;
        bool operator==(const Row&) const = default;
    };

    // The row of the first state that holds, in order: signed out, no Accessibility,
    // AI requests failing for more than 120 seconds, paused until turned on since an
    // earlier calendar date.
    static std::optional<Row> row(const Inputs& in);

    static constexpr qint64 failingAfterSeconds = 120;
};

} // namespace vesk

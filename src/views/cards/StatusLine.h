#pragma once

#include "model/Sighting.h"
#include "sorting/Match.h"
#include "texts/PlaceTexts.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace vesk {

// The one line at the top of the resume card: the first thing, in a fixed order, that
// keeps Vesk from reading, noting or sorting windows, with the one choice that fixes
// it; else which place Vesk is remembering. Built from plain values read afresh at
// every redraw; the time tests compare with `now` and use strict "more than".
struct StatusLine {
    // Why the front window is not noted (the observation layer's reasons).
    enum class NotNoting { passwords, switchedOff, skippedSite, privateWindow };
    struct Unreadable {
        QString app;
        QString bundleID;
        QDateTime since;
    };
    // Everything the line depends on.
    struct Facts {
        bool showsNoAccess = false;
        bool backendConfigured = false;
        bool signedIn = false;
        bool justDeleted = false;
        bool sortWithClaude = true;
        std::optional<QDateTime> failingSince;
        bool paused = false;
        bool offHours = false;
        std::optional<NotNoting> notNoting;
        QString notNotingText; // the app name or the site
        std::optional<Unreadable> unreadable;
        QSet<QString> hidesNames; // bundle ids of apps found to show no window names
        QDateTime namedAt;
        std::optional<Sighting> sighting;
        std::optional<Match> match;
        std::optional<QString> recentlyLeftThread;
        std::optional<EntryPlace> lastEntryToday;
    };

    // The three looks: icon, text and an accent choice; text alone, cut in the middle;
    // the place row with the app's badge.
    enum class Form { standard, plain, place };
    // What the choice does.
    enum class Choice { none, requestAccessibility, signIn, turnSortingOn, showName, togglePicking };

    Form form = Form::standard;
    QString icon;
    QString text;
    Choice choice = Choice::none;
    QString choiceLabel;
    QString choiceHelp;
    QString badgeBundleID; // the place row's badge; empty: none
    QString bundleID;      // for "Show the name": the app to teach
    QString appName;       // … and its short name
    bool operator==(const StatusLine&) const = default;

    static constexpr qint64 unreadableSeconds = 60;
    static constexpr qint64 failingSeconds = 120;
    static constexpr qint64 namelessSeconds = 600;

    static std::optional<StatusLine> decide(const Facts& facts, const QDateTime& now);
    // The last step: what Vesk remembers of the place in front, and whether to offer
    // "Which thread is this?" or "Wrong thread?".
    static std::optional<StatusLine> placeLine(const Facts& facts);
    // "personal", "feed", "talk", "none", "off", "signedOut".
    static bool isQuietHow(const QString& how);
    // The line of AI requests that have been failing, for a build with or without the
    // hosted backend (the Home window's state line says the same).
    static QString failingText(bool backendConfigured);
};

} // namespace vesk

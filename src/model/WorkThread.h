#pragma once

#include "model/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace vesk {

struct DayEntry;

// One piece of work the user picked up and will finish in a day or two.
struct WorkThread {
    // One place: an app, a window, a page.
    struct Location {
        QString app;
        std::optional<QString> bundleID;
        std::optional<QString> title;
        std::optional<QString> url;
        QDateTime at;
        std::optional<QString> document;
        std::optional<bool> nameInside;

        bool operator==(const Location&) const = default;
        // The detail of a place line: the cleaned title, else the stored address, else nothing.
        // Defined with the place texts (texts/PlaceTexts.cpp).
        std::optional<QString> label() const;
        Json toJson() const;
        static Location fromJson(const Json& j);
    };

    struct Note {
        QDateTime at;
        QString text;
        bool operator==(const Note&) const = default;
    };

    struct Need {
        QString title;
        bool exists = false;
        bool operator==(const Need&) const = default;
    };

    QString id;
    QString title;
    std::optional<QString> area;
    QString status = QStringLiteral("open");
    double relevance = 0.5;
    QList<QString> hints;
    QList<Need> needs;
    std::optional<QString> doneWhen;
    std::optional<QString> nextStep;
    std::optional<QString> nextStepSource;
    std::optional<Location> lastLocation;
    std::optional<QDateTime> lastTouched;
    std::optional<QDateTime> quietAskedAt;
    std::optional<QDateTime> reopenedAt;
    QList<Note> notes;
    std::optional<QDateTime> closedAt;
    bool named = false;
    std::optional<QDateTime> startedByTolm;
    bool settled = false;
    bool adopted = false;
    std::optional<QString> fromCandidate;

    bool operator==(const WorkThread&) const = default;

    bool isOpen() const { return status == QLatin1String("open"); }
    // "closed" and "dropped" both read as closed.
    bool isClosed() const { return status == QLatin1String("closed") || status == QLatin1String("dropped"); }
    bool isDismissed() const { return status == QLatin1String("dismissed"); }
    bool isUnadopted() const { return startedByTolm && !adopted && !named; }
    bool isUnsettled() const { return startedByTolm && !settled && !named; }

    // The note the cards show: the last note, else a next step the user wrote.
    std::optional<QString> noteForNextTime() const;
    // Adds, replaces (same calendar day) or, with an empty text, removes a note.
    void addNote(const QString& text, const QDateTime& now);

    // What the thread views ask of a list of day-log entries (defined with the thread
    // views, views/threads/ThreadEntries.cpp).
    // The places to show: the entries as given, else one entry made from the last place.
    QList<DayEntry> threadEntries(const QList<DayEntry>& entries) const;
    // The latest end (or start of an open entry), else `lastTouched`.
    std::optional<QDateTime> lastActivity(const QList<DayEntry>& entries) const;
    // The start of the unbroken run of this thread at the end of the entries (oldest
    // first); a break of more than 300 seconds ends the run.
    std::optional<QDateTime> stretchStart(const QList<DayEntry>& entries) const;

    Json toJson() const;
    static WorkThread fromJson(const Json& j);
};

} // namespace vesk

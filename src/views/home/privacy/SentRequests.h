#pragma once

#include "model/ClaudeLogLine.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the privacy tab shows of today's AI requests: the log read newest first, the
// answered and the failed requests apart, one group per distinct text sent, and the
// texts of each row. Plain values in, plain values out; the tab reads the log afresh
// at every refresh and hands it here.
struct SentRequests {
    // All the answered requests of today that carried one text.
    struct Group {
        ClaudeLogLine line; // the newest of them
        int times = 1;
        QDateTime first; // the earliest `at` among them

        bool operator==(const Group&) const = default;
    };

    // Where the model put a window, as its answer says: a thread id, a new thread's name.
    // A key that is missing or null gives no value; a value of another type makes the
    // whole answer unreadable.
    struct A {
        std::optional<QString> thread;
        std::optional<QString> name;

        static std::optional<A> decode(QByteArrayView json);
    };

    // The texts of one row of the list.
    struct Row {
        QString time;        // "HH:mm" of the newest request
        QString text;        // the first non-empty line of the text sent
        QString destination; // where the answer put it, " · ×n" for repeats
        QString help;        // the whole text sent, and how often it went today

        bool operator==(const Row&) const = default;
    };

    // Looks a thread's title up by its id (any status); none when no thread has it.
    using ThreadTitle = std::function<std::optional<QString>(const QString& id)>;

    static constexpr int shortList = 5;
    static constexpr int longList = 200;

    // The client writes these answers when a request got nothing usable back.
    static bool isFailed(const QString& answer);
    // The lines sorted by time, newest first; lines of the same time keep their order.
    static QList<ClaudeLogLine> newestFirst(QList<ClaudeLogLine> lines);
    static QList<ClaudeLogLine> answered(const QList<ClaudeLogLine>& lines);
    static QList<ClaudeLogLine> failed(const QList<ClaudeLogLine>& lines);
    // One group per text, in the order of each text's newest sending. Texts count as
    // the same when they are equal after canonical composition (NFC), so a text in
    // composed and one in decomposed form are one group.
    static QList<Group> groups(const QList<ClaudeLogLine>& answeredNewestFirst);

    // The first non-empty line of a text; the whole text when it has none.
    static QString firstLine(const QString& sent);
    // "→ <thread>", "→ New: <name>" or "→ Not in a thread yet".
    static QString answerDestination(const QString& answer, const ThreadTitle& threadTitle);
    static Row row(const Group& group, const ThreadTitle& threadTitle);

    // How many groups the list shows, and the title of its button (none: no button).
    static int shownCount(int groups, bool showAll);
    static std::optional<QString> showAllButton(int groups, bool showAll);
    // The caption beside the section's title: the answered count in the locale's way of
    // writing numbers, then ", exactly as sent"; none when nothing was answered.
    static std::optional<QString> caption(qsizetype answered, const QLocale& locale);
    // The line under the list about failed requests (newest first); none without any.
    static std::optional<QString> unansweredLine(const QList<ClaudeLogLine>& failedNewestFirst);
};

} // namespace vesk

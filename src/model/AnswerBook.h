#pragma once

#include "model/Json.h"
#include "model/StoreFile.h"
#include "model/WorkThread.h"
#include "sorting/Match.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

class Runtime;

// What the AI answered for a window, remembered for 14 days in answers.json so that
// the same window in the same place is not sent again while the answer still holds.
// One book per run, loaded once when it is made.
class AnswerBook : public QObject {
    Q_OBJECT

public:
    struct Answer {
        Match match;
        QDateTime at;
        QString threads; // the thread-set signature when the answer was stored
        std::optional<QDateTime> until;
        std::optional<QString> leanedTo;
        std::optional<QString> title;

        bool operator==(const Answer&) const = default;

        // Younger than the keep span; an `at` in the future counts as fresh.
        bool isFresh(const QDateTime& now) const;

        // Members in declaration order.
        OrderedJson toJson() const;
        // Accepts members in any order; null optional members read as unset.
        static Answer fromJson(const OrderedJson& j);
    };

    // The freshness span: 14 days.
    static constexpr qint64 keep = 1209600;

    explicit AnswerBook(Runtime& runtime, QObject* parent = nullptr);

    // Keyed by bundle id, "|", place key. Changing it does not write the file.
    QHash<QString, Answer>& answers() { return m_answers; }
    const QHash<QString, Answer>& answers() const { return m_answers; }

    // The remembered match when the answer under `key` still holds for this title and
    // these threads.
    std::optional<Match> answerFor(const QString& key, const std::optional<QString>& title,
                                   const QList<WorkThread>& open, const QList<WorkThread>& closed) const;
    // The thread a fresh answer leaned to.
    std::optional<QString> leaning(const QString& key) const;
    // Removes every answer stored at or after the time; writes the file when any went.
    void forgetSince(const QDateTime& time);
    // Whether the last write failed (the file lags behind the answers in memory).
    bool behind() const { return m_file.behind(); }
    // Stores a new answer under its key (replacing an earlier one) and writes the file.
    void store(const QString& key, const Answer& answer);

    // "v2|" + sorted open ids + "|closed:" + sorted closed ids.
    static QString threadsSignature(const QList<WorkThread>& open, const QList<WorkThread>& closed);

    QString filePath() const;
    // The form written after a new answer: compact, keys sorted, "/" as it is.
    static QByteArray encodeSorted(const QHash<QString, Answer>& answers);
    // The form written after forgetting: compact, members in declaration order, "/" escaped.
    static QByteArray encodePlain(const QHash<QString, Answer>& answers);
    // Throws when the bytes are not an answers file.
    static QHash<QString, Answer> decode(const QByteArray& bytes);

private:
    void write(const QByteArray& bytes);

    Runtime& m_runtime;
    QHash<QString, Answer> m_answers;
    StoreFile m_file;
};

} // namespace vesk

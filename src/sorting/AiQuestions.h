#pragma once

// The texts and bodies of the three questions the sorting engine asks the AI (which
// thread a window belongs to, whether two places are one piece of work, whether
// recurring windows continue a thread), and the records their answers are read
// into. Pure: the callers pick the threads, words and place descriptions.

#include "model/Json.h"

#include <QList>
#include <QString>
#include <optional>

namespace vesk {

// A thread as a question lists it: a closed thread's title carries " (closed)", the
// words are its meaningful hints (possibly none).
struct QuestionThread {
    QString id;
    QString title;
    QList<QString> words;
    bool operator==(const QuestionThread&) const = default;
};

// One question: the system and user texts of the direct route and the body of the
// hosted route (the client adds "purpose" to it).
struct AiQuestion {
    QString system;
    QString user;
    OrderedJson body;
};

// A place as the together question describes it: short app name, cleaned window
// title (or empty), address (or empty) and the one-line form of the three.
struct QuestionPlace {
    QString app;
    QString window;
    QString address;
    QString line;
};

namespace questions {

inline constexpr const char* kModel = "claude-haiku-5-5";
inline constexpr int kSortMaxTokens = 120;
inline constexpr int kTogetherMaxTokens = 30;
inline constexpr int kJoinMaxTokens = 60;
inline constexpr int kJoinMaxWindows = 6;

// "- <id>: <title>" with " (words: a, b)" when the thread has words; one line each.
QString threadLines(const QList<QuestionThread>& threads);

// The sort question about one window. `app` is the short application name.
QString sortSystemText(const QList<QuestionThread>& threads, bool withRecent);
AiQuestion sortQuestion(const QString& app, const std::optional<QString>& title,
                        const std::optional<QString>& address, const QList<QuestionThread>& threads,
                        const QList<QString>& recent);

// switches: 0 when both places were new work the same day.
AiQuestion togetherQuestion(const QuestionPlace& a, const QuestionPlace& b, int switches);

// The windows of a join candidate: its title (else its address), then its places from
// the newest to the oldest, each text once, at most six.
QList<QString> joinWindows(const std::optional<QString>& title, const std::optional<QString>& address,
                           const QList<QString>& places);
AiQuestion joinQuestion(const QString& name, const QString& app, const QList<QString>& windows,
                        const QList<QuestionThread>& threads);

// The span from the first "{" to the last "}" when there is one; else the text itself.
QString cutJson(const QString& answer);

} // namespace questions

// The answer to the sort question. Every key may be missing or null; other keys are
// ignored; a value of the wrong JSON type makes the whole answer unreadable.
struct SortAnswer {
    std::optional<QString> thread;
    std::optional<double> confidence;
    std::optional<QString> name;
    bool operator==(const SortAnswer&) const = default;

    // Throws DecodeError when the text is not a JSON object of that shape.
    static SortAnswer decode(const QString& json);
};

// The answer to the together question.
struct TogetherAnswer {
    std::optional<bool> same;
    static TogetherAnswer decode(const QString& json);
};

// The answer to the join question.
struct JoinAnswer {
    std::optional<QString> thread;
    static JoinAnswer decode(const QString& json);
};

} // namespace vesk

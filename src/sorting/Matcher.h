#pragma once

#include "model/Sighting.h"
#include "model/WorkThread.h"
#include "sorting/AiQuestions.h"
#include "sorting/Match.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace QCoro {
template <typename T>
class Task;
} // namespace QCoro

namespace vesk {

class AnswerBook;
class ClaudeClient;
class RuleBook;
class Runtime;
struct Candidate;

// Sorts one place: a fixed pipeline of local tests (inbox and feed pages, the user's
// rules, thread words, personal pages, windows without a name, the sorting switch, the
// sign-in state, remembered answers) and last the AI, whose answer is remembered. The
// static word and page tests keep no state, never fail and may run on any thread; the
// pipeline runs on the main thread.
class Matcher {
public:
    // What the pipeline works with; all of it outlives the matcher.
    struct Links {
        Runtime* runtime = nullptr;
        std::shared_ptr<const ClaudeClient> client;
        AnswerBook* answers = nullptr;
        // Whether the user is signed in to the hosted backend (asked only when the
        // client talks to one). None: signed out.
        std::function<bool()> signedIn;
    };

    explicit Matcher(Links links);

    // Whether AI sorting is allowed; the application installs it at start-up. Not
    // installed (no application): allowed.
    static std::function<bool()> sortingAllowed;

    // Sorts one place; never fails. `threads` are the open threads, `recent` the lines
    // describing the places just before (oldest first), `recentlyClosed` the threads
    // closed in the last 14 days.
    QCoro::Task<Match> match(Sighting sighting, QList<WorkThread> threads, const RuleBook& rules,
                             QList<QString> recent, QList<WorkThread> recentlyClosed);

    // Asks the AI which thread the window belongs to; a failed request is "none".
    QCoro::Task<Match> askSort(Sighting sighting, QList<WorkThread> threads, QList<QString> recent,
                               QList<WorkThread> recentlyClosed) const;
    // Whether two places are one piece of work; any failure is false.
    QCoro::Task<bool> askTogether(Sighting a, Sighting b, int switches) const;
    // The listed thread the candidate's windows continue; any failure is nothing.
    QCoro::Task<std::optional<QString>> askJoin(Candidate candidate, QList<WorkThread> open,
                                                QList<WorkThread> closed) const;

    using Answer = SortAnswer;
    // Turns the AI's answer to the sort question into a match.
    static Match parseSortAnswer(const QString& text, const Sighting& sighting, const QList<WorkThread>& threads,
                                 const QList<QString>& recent, const QList<WorkThread>& recentlyClosed);
    // The threads as the questions list them: open ones, then closed ones with
    // " (closed)" after their title; words are the meaningful hints.
    static QList<QuestionThread> questionThreads(const QList<WorkThread>& open, const QList<WorkThread>& closed);

    // The answer-book key of a place: bundle id, "|", place key.
    static QString answerKey(const Sighting& sighting);

    // True at the first occurrence of the (lower-cased, trimmed) word in the text
    // that has neither a letter nor a number right before or after it. The text is
    // searched as given, so callers pass lower-cased text.
    static bool containsWord(const QString& word, const QString& text);

    static bool isNewsSite(const QString& address);
    // Social and video feed pages: a listed host's home page and its feed paths.
    static bool isFeedPage(const QString& address);
    static bool isSearchPage(const QString& address);
    static bool isBankHost(const QString& host);
    // Sign-in, security, credential and banking pages.
    static bool isSensitivePage(const std::optional<QString>& address, const std::optional<QString>& title);

    // The hints that can identify a thread, in order and unchanged.
    static QList<QString> meaningfulHints(const QList<QString>& hints);
    // Whether the window's title or address names the thread by one of its words.
    static bool mentionsThread(const Sighting& sighting, const WorkThread& thread);
    // Whether a place just before went to the thread while the window itself does not mention it.
    static bool leanedOnRecent(const Sighting& sighting, const WorkThread& thread, const QList<QString>& recent);

    // Texts that name applications and sites; as a hint they say nothing about a thread.
    static const QSet<QString>& appNames();
    // Words that never identify a thread.
    static const QSet<QString>& stopWords();
    static const QSet<QString>& newsHosts();
    // Host (without "www." and "m.") to the paths that are feed pages; "" is the home page.
    static const QHash<QString, QSet<QString>>& feedPaths();
    static const QList<QString>& loginHostPrefixes();
    static const QSet<QString>& sensitivePathWords();
    static const QSet<QString>& sensitiveSettingsWords();
    static const QList<QString>& sensitiveTitlePhrases();
    static const QSet<QString>& bankHosts();

private:
    // The AI's match, and whether its answer could be read at all.
    struct SortOutcome {
        Match match;
        bool readable = true;
    };
    static SortOutcome readSortAnswer(const QString& text, const Sighting& sighting, const QList<WorkThread>& threads,
                                      const QList<QString>& recent, const QList<WorkThread>& recentlyClosed);
    QCoro::Task<SortOutcome> sortOutcome(Sighting sighting, QList<WorkThread> threads, QList<QString> recent,
                                         QList<WorkThread> recentlyClosed) const;
    Match rememberAnswer(const QString& key, const SortOutcome& outcome, const std::optional<Match>& hint,
                         const Sighting& sighting, const QList<WorkThread>& threads,
                         const QList<WorkThread>& recentlyClosed);

    Links m_links;
};

} // namespace vesk

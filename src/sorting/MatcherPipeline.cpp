// The sorting pipeline and the AI questions: the half of Matcher that talks to the
// AI client and the answer book.
#include "sorting/Matcher.h"

#include "backend/ClaudeClient.h"
#include "model/AnswerBook.h"
#include "model/Candidate.h"
#include "model/DayBoundary.h"
#include "model/FileHelpers.h"
#include "model/RuleBook.h"
#include "model/Runtime.h"
#include "seeing/PageKinds.h"
#include "sorting/PlaceDescription.h"
#include "sorting/TitleTables.h"
#include "sorting/Words.h"
#include "texts/PlaceTexts.h"

#include <QCoroTask>

namespace vesk {

// Empty until it is assigned, and calling an empty std::function throws, so callers test it first.
std::function<bool()> Matcher::sortingAllowed;

namespace {

// The pointer refers to an element of the given list and must not outlive it.
const WorkThread* findThread(const QList<WorkThread>& threads, const QString& id)
{
    for (const auto& t : threads)
        if (t.id == id)
            return &t;
    return nullptr;
}

// The result of a step that places nothing: confidence 0, with `how` naming the step that decided.
Match seen(const QString& how)
{
    Match m;
    m.kind = Match::Kind::unknown;
    m.label = Match::Label::seen;
    m.confidence = 0;
    m.how = how;
    return m;
}

bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Both places of a "together" question go through the same description as other places, so their
// titles are cleaned and app names shortened alike.
QuestionPlace questionPlace(const Sighting& s)
{
    const PlaceDescription d = placeDescription(s.app, s.bundleID, s.title, s.url);
    return {d.app, d.window, d.address, d.line};
}

} // namespace

Matcher::Matcher(Links links)
    : m_links(std::move(links))
{
}

// The first test that decides returns, so the order of the steps is part of the behaviour. `rules`
// is a reference and is read only before the co_await; the other arguments are held by value and
// stay valid across it. The matcher itself must still exist after the wait, because rememberAnswer
// goes through m_links.
QCoro::Task<Match> Matcher::match(Sighting sighting, QList<WorkThread> threads, const RuleBook& rules,
                                  QList<QString> recent, QList<WorkThread> recentlyClosed)
{
    const Sighting& s = sighting;
    const bool hasAddress = present(s.url);
    const bool feed = hasAddress && isFeedPage(*s.url);
    // A title that is missing, empty or just the app's name (in any case) gives nothing to sort
    // by.
    const bool titleSaysNothing = !present(s.title) || s.title->compare(s.app, Qt::CaseInsensitive) == 0;
    const bool noName = titleSaysNothing && !hasAddress;

    // Comes before the rules, so not even a confirmed rule files an inbox under a thread.
    if (isMailInbox(s))
        co_return seen(QStringLiteral("personal"));

    std::optional<Rule> rule = rules.findRule(s);
    // An invoice page never follows a learned rule into a thread that is not about money.
    if (rule && !rule->confirmed && rule->threadID && isInvoicePage(s)) {
        // A rule whose thread is not open is kept here, so that the next check can report it as
        // closed.
        const WorkThread* thread = findThread(threads, *rule->threadID);
        if (thread && !isFinanceThread(*thread))
            rule.reset();
    }
    // The rule points to a thread that is no longer open. The place is not sorted anew; closedID
    // is set only when the thread is among the recently closed ones.
    if (rule && rule->threadID && !findThread(threads, *rule->threadID)) {
        Match m = seen(QStringLiteral("closed"));
        if (findThread(recentlyClosed, *rule->threadID))
            m.closedID = rule->threadID;
        co_return m;
    }
    if (rule) {
        // Only a confirmed rule may decide about a feed page; a learned one gives way to the feed
        // result.
        if (!rule->confirmed && feed)
            co_return seen(QStringLiteral("feed"));
        Match m;
        m.how = QStringLiteral("rule");
        m.threadID = rule->threadID;
        m.kind = rule->threadID ? Match::Kind::thread : Match::Kind::notWork;
        // A rule without a thread means "not work" and counts as sure even when it was only
        // learned. A learned rule with a thread gives a guess at 0.85.
        const bool sure = rule->confirmed || !rule->threadID;
        m.label = sure ? Match::Label::confirmed : Match::Label::guessed;
        m.confidence = sure ? 1.0 : 0.85;
        co_return m;
    }

    // Stands after the rules so that a confirmed rule for a feed page has already been applied.
    if (feed)
        co_return seen(QStringLiteral("feed"));

    // Thread words in the window: noted, used only when nothing later decides.
    std::optional<Match> hint;
    {
        // Lower-cased because containsWord searches the text as given. The blank keeps the title's
        // last word from running into the address, which would hide both from the whole-word
        // search.
        const QString text = (s.title.value_or(QString()) + QLatin1Char(' ') + s.url.value_or(QString())).toLower();
        const WorkThread* found = nullptr;
        int matching = 0;
        for (const auto& t : threads) {
            const auto words = meaningfulHints(t.hints);
            if (std::any_of(words.begin(), words.end(), [&](const QString& w) { return containsWord(w, text); })) {
                ++matching;
                found = &t;
            }
        }
        // One matching thread gives a hint at 0.7. With two or more the words do not tell the
        // threads apart, so there is no hint, and `found` would merely be the last of them.
        if (matching == 1) {
            Match m;
            m.kind = Match::Kind::thread;
            m.threadID = found->id;
            m.label = Match::Label::guessed;
            m.confidence = 0.7;
            m.how = QStringLiteral("hints");
            hint = m;
        }
    }

    // Runs after the hint was noted but does not return it: a news, search or sensitive page stays
    // personal even if its title contains a thread's word. Without an address only the title can
    // be tested.
    const bool personal = hasAddress
        ? (isNewsSite(*s.url) || isSensitivePage(s.url, s.title) || isSearchPage(*s.url))
        : isSensitivePage(std::nullopt, s.title);
    if (personal)
        co_return seen(QStringLiteral("personal"));

    if (noName)
        co_return seen(QStringLiteral("none"));

    // Generic titles end here too, whatever the hint says. "Untitled Folder 2" is caught by its
    // beginning, so numbered folders need no entries of their own.
    if (!hasAddress && s.title) {
        const QString t = text::trimBlanks(*s.title).toLower();
        if (genericTitles().contains(t) || t.startsWith(QLatin1String("untitled folder")))
            co_return seen(QStringLiteral("none"));
    }

    // From here on a hint replaces the plain result, because the steps that overrule it are behind
    // us.
    if (sortingAllowed && !sortingAllowed())
        co_return hint ? *hint : seen(QStringLiteral("off"));

    // The sign-in state matters only for a client that uses the backend; a missing callback counts
    // as signed out.
    if (m_links.client->usesBackend() && !(m_links.signedIn && m_links.signedIn()))
        co_return hint ? *hint : seen(QStringLiteral("signedOut"));

    // A remembered answer wins over the hint and saves the question. The same key is used for
    // storing below, so it is computed once, before the wait.
    const QString key = answerKey(s);
    if (auto remembered = m_links.answers->answerFor(key, s.title, threads, recentlyClosed))
        co_return *remembered;

    // Copies: other matches may run while the question is under way.
    auto asking = sortOutcome(sighting, threads, recent, recentlyClosed);
    const SortOutcome outcome = co_await std::move(asking);
    co_return rememberAnswer(key, outcome, hint, sighting, threads, recentlyClosed);
}

// Decides what to return and what to store for a fresh answer. A failed or unreadable one returns
// the hint, if there is one, and leaves the answer book untouched.
Match Matcher::rememberAnswer(const QString& key, const SortOutcome& outcome, const std::optional<Match>& hint,
                              const Sighting& sighting, const QList<WorkThread>& threads,
                              const QList<WorkThread>& recentlyClosed)
{
    Match m = outcome.match;
    // Nothing usable came back: the AI failed, or its answer could not be read. An
    // unreadable answer is not kept either, so the place is asked about again.
    if (m.how == QLatin1String("none") || !outcome.readable)
        return hint ? *hint : m;

    Runtime& runtime = *m_links.runtime;
    const QDateTime now = runtime.now();
    std::optional<QString> leanedTo;
    std::optional<QDateTime> until;
    // An answer that leaned on recent places is provisional. The first lean to thread A is
    // returned but expires at the next day boundary. If A comes again, the flag and the expiry are
    // dropped and the answer stays. If B comes instead, the place becomes unknown and A remains
    // the noted thread. Answers that did not lean skip all this and get no expiry.
    if (m.threadID && m.leaned == true) {
        const auto before = m_links.answers->leaning(key);
        if (!before) {
            leanedTo = m.threadID;
            until = nextDayBoundary(now);
        } else if (*before == *m.threadID) {
            // The AI leaned the same way twice: the place belongs there.
            m.leaned.reset();
        } else {
            // Saved first because seen() resets the confidence to 0.
            const double c = m.confidence;
            m = seen(QStringLiteral("claude"));
            m.confidence = c;
            m.leaned = true;
            // The earlier thread is stored again, not the new one, so a single differing answer
            // does not replace it.
            leanedTo = before;
            until = nextDayBoundary(now);
        }
    }

    // The match is stored together with a signature of both thread lists and the title, the same
    // things match() hands to answerFor when it looks the place up again.
    AnswerBook::Answer answer;
    answer.match = m;
    answer.at = now;
    answer.threads = AnswerBook::threadsSignature(threads, recentlyClosed);
    answer.until = until;
    answer.leanedTo = leanedTo;
    answer.title = sighting.title.value_or(QString());
    m_links.answers->store(key, answer);
    return m;
}

// Asks directly: no rules, hints or page tests come first, and the answer is not stored. After the
// wait only the outcome is used, not the matcher.
QCoro::Task<Match> Matcher::askSort(Sighting sighting, QList<WorkThread> threads, QList<QString> recent,
                                    QList<WorkThread> recentlyClosed) const
{
    auto asking = sortOutcome(std::move(sighting), std::move(threads), std::move(recent), std::move(recentlyClosed));
    const SortOutcome outcome = co_await std::move(asking);
    co_return outcome.match;
}

// Shared by match and askSort. It does not throw for a failed request but returns a match whose
// `how` is "none", which rememberAnswer recognises; an answer that arrived but made no sense comes
// back with readable = false.
QCoro::Task<Matcher::SortOutcome> Matcher::sortOutcome(Sighting sighting, QList<WorkThread> threads,
                                                       QList<QString> recent,
                                                       QList<WorkThread> recentlyClosed) const
{
    // Copies of what the question needs: the matcher may be gone when the answer comes.
    Runtime& runtime = *m_links.runtime;
    // The shared pointer keeps the client alive until the answer arrives, even if its other owners
    // let go of it.
    const std::shared_ptr<const ClaudeClient> client = m_links.client;

    const AiQuestion q = questions::sortQuestion(shortAppName(sighting.app, sighting.bundleID), sighting.title,
                                                 sighting.url, questionThreads(threads, recentlyClosed), recent);
    std::optional<QString> text;
    QString failure;
    bool sent = true;
    // `text` stays empty when either handler runs. Only a ClaudeClient::Failure can say that
    // nothing was sent; for other exceptions `sent` stays true and the failure is noted.
    try {
        auto asking = client->ask(QStringLiteral("match"), q.system, q.user, q.body,
                                  QString::fromLatin1(questions::kModel), questions::kSortMaxTokens);
        text = co_await std::move(asking);
    } catch (const ClaudeClient::Failure& e) {
        failure = QString::fromUtf8(e.what());
        sent = e.sent();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!text) {
        debugLog(runtime, QStringLiteral("claude failed: ") + failure);
        // Only a question that went out tells that the AI cannot be reached: without a
        // key or a session nothing was sent, and nothing waits on a server.
        if (sent)
            ClaudeClient::noteFailure(runtime.now());
        co_return SortOutcome{seen(QStringLiteral("none"))};
    }
    // Any answer shows that the AI can be reached, so the failure is cleared before it is known
    // whether the text can be read.
    ClaudeClient::clearFailure();
    co_return readSortAnswer(*text, sighting, threads, recent, recentlyClosed);
}

// Uses no members after the wait. The request and the decoding have separate handlers, and both
// lead to false, so two places are joined only on an explicit yes.
QCoro::Task<bool> Matcher::askTogether(Sighting a, Sighting b, int switches) const
{
    const std::shared_ptr<const ClaudeClient> client = m_links.client;
    const AiQuestion q = questions::togetherQuestion(questionPlace(a), questionPlace(b), switches);
    std::optional<QString> text;
    try {
        auto asking = client->ask(QStringLiteral("together"), q.system, q.user, q.body,
                                  QString::fromLatin1(questions::kModel), questions::kTogetherMaxTokens);
        text = co_await std::move(asking);
    } catch (const std::exception&) {
    }
    if (!text)
        co_return false;
    try {
        co_return TogetherAnswer::decode(questions::cutJson(*text)).same == true;
    } catch (const std::exception&) {
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> Matcher::askJoin(Candidate candidate, QList<WorkThread> open,
                                                     QList<WorkThread> closed) const
{
    const std::shared_ptr<const ClaudeClient> client = m_links.client;
    // This list serves twice: it goes into the question, and the returned id is checked against it
    // at the end. It holds closed threads as well, so the id of a closed one can be returned.
    const QList<QuestionThread> listed = questionThreads(open, closed);
    const QList<QString> windows = questions::joinWindows(candidate.title, candidate.url, candidate.places);
    const AiQuestion q = questions::joinQuestion(candidate.name, shortAppName(candidate.app, candidate.bundleID),
                                                 windows, listed);
    std::optional<QString> text;
    try {
        auto asking = client->ask(QStringLiteral("join"), q.system, q.user, q.body,
                                  QString::fromLatin1(questions::kModel), questions::kJoinMaxTokens);
        text = co_await std::move(asking);
    } catch (const std::exception&) {
    }
    if (!text)
        co_return std::nullopt;
    // Stays empty when the answer cannot be decoded, which then ends in the same nullopt as an
    // answer without a thread.
    std::optional<QString> thread;
    try {
        thread = JoinAnswer::decode(questions::cutJson(*text)).thread;
    } catch (const std::exception&) {
    }
    // Invented ids are never passed on.
    if (thread && std::any_of(listed.begin(), listed.end(), [&](const QuestionThread& t) { return t.id == *thread; }))
        co_return thread;
    co_return std::nullopt;
}

} // namespace vesk

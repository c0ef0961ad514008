/*
 * Passes sorting and AI questions on to a Matcher it owns, and answers separately whether the AI
 * may be asked at all. For that check it keeps its own copies of the client and the sign-in
 * callback.
 */
#include "sorting/MatcherSorter.h"

#include "backend/ClaudeClient.h"
#include "model/Candidate.h"

#include <QCoroTask>

namespace vesk {

// Members are initialised in the order the class declares them, so m_matcher must stay last there:
// it moves from `links`, which the first two still copy from.
MatcherSorter::MatcherSorter(Matcher::Links links)
    : m_client(links.client)
    , m_signedIn(links.signedIn)
    , m_matcher(std::move(links))
{
}

QCoro::Task<Match> MatcherSorter::match(Sighting sighting, QList<WorkThread> open, const RuleBook& rules,
                                        QList<QString> recent, QList<WorkThread> recentlyClosed)
{
    return m_matcher.match(std::move(sighting), std::move(open), rules, std::move(recent), std::move(recentlyClosed));
}

QCoro::Task<bool> MatcherSorter::askTogether(Sighting a, Sighting b, int switches)
{
    return m_matcher.askTogether(std::move(a), std::move(b), switches);
}

QCoro::Task<std::optional<QString>> MatcherSorter::askJoin(Candidate candidate, QList<WorkThread> open,
                                                           QList<WorkThread> closed)
{
    return m_matcher.askJoin(std::move(candidate), std::move(open), std::move(closed));
}

// Applies the same two conditions as Matcher::match, in the same order, so both must be changed
// together.
bool MatcherSorter::mayAsk() const
{
    if (Matcher::sortingAllowed && !Matcher::sortingAllowed())
        return false;
    if (m_client && m_client->usesBackend())
        return m_signedIn && m_signedIn();
    return true;
}

} // namespace vesk

#pragma once

#include "sorting/Matcher.h"
#include "sorting/Sorter.h"

#include <functional>
#include <memory>

namespace vesk {

class ClaudeClient;

// The sorting seam over the real pipeline: sorts with the Matcher and asks its AI
// questions. The AI may be asked while the sorting switch is on and, when the client
// talks to the hosted backend, the user is signed in.
class MatcherSorter final : public Sorter {
public:
    explicit MatcherSorter(Matcher::Links links);

    Matcher& matcher() { return m_matcher; }

    QCoro::Task<Match> match(Sighting sighting, QList<WorkThread> open, const RuleBook& rules, QList<QString> recent,
                             QList<WorkThread> recentlyClosed) override;
    QCoro::Task<bool> askTogether(Sighting a, Sighting b, int switches) override;
    QCoro::Task<std::optional<QString>> askJoin(Candidate candidate, QList<WorkThread> open,
                                                QList<WorkThread> closed) override;
    bool mayAsk() const override;
    std::shared_ptr<const ClaudeClient> aiClient() const override { return m_client; }

private:
    std::shared_ptr<const ClaudeClient> m_client;
    std::function<bool()> m_signedIn;
    Matcher m_matcher;
};

} // namespace vesk

#pragma once

#include "model/Candidate.h"
#include "model/Sighting.h"
#include "model/WorkThread.h"
#include "sorting/Match.h"

#include <QList>
#include <QString>
#include <QCoroTask>

#include <memory>
#include <optional>

namespace vesk {

class ClaudeClient;
class RuleBook;

// What Brain asks of the sorting pipeline and of the AI. The application wires the
// real pipeline in; tests may hand in a scripted one. Every call is made on the main
// thread and never fails: a failed question comes back as its negative answer.
class Sorter {
public:
    virtual ~Sorter() = default;

    // Sorts one place. The rule book is read before the first suspension only.
    virtual QCoro::Task<Match> match(Sighting sighting, QList<WorkThread> open, const RuleBook& rules,
                                     QList<QString> recent, QList<WorkThread> recentlyClosed) = 0;
    // Whether two places are one piece of work; switches is 0 for two places that were
    // both new work today.
    virtual QCoro::Task<bool> askTogether(Sighting a, Sighting b, int switches) = 0;
    // The id of the listed thread that the candidate's windows continue, or nothing.
    virtual QCoro::Task<std::optional<QString>> askJoin(Candidate candidate, QList<WorkThread> open,
                                                        QList<WorkThread> closed) = 0;
    // Whether the AI may be asked now: sorting by the AI is switched on and, where the
    // hosted backend is configured, the user is signed in.
    virtual bool mayAsk() const = 0;
    // The AI client behind the pipeline, for the views that ask the AI themselves
    // ("Describe my work"); none when the sorter does not talk to one.
    virtual std::shared_ptr<const ClaudeClient> aiClient() const { return nullptr; }
};

} // namespace vesk

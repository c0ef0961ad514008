// The pure half of the sorting pipeline: how the AI's sort answer becomes a match,
// how threads are listed in a question, and the key of a remembered answer.
#include "sorting/Matcher.h"

#include "model/RuleBook.h"
#include "seeing/PageKinds.h"
#include "sorting/PlaceKeys.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// The result points into the given list, so it holds only while that list stays alive and
// unchanged; nullptr means no thread has the id.
const WorkThread* findThread(const QList<WorkThread>& threads, const QString& id)
{
    for (const auto& t : threads)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Builds a match that names no thread, which the callers below fill in further where needed. The
// label is "seen" unless the caller passes another.
Match unknown(const QString& how, double confidence, Match::Label label = Match::Label::seen)
{
    Match m;
    m.kind = Match::Kind::unknown;
    m.label = label;
    m.confidence = confidence;
    m.how = how;
    return m;
}

// 0 to 1; a value that is not a number at all counts as no confidence.
double clampConfidence(std::optional<double> c)
{
    // The NaN test has to come before the clamp: NaN compares false with both bounds, so
    // std::clamp would hand it back unchanged. A value of 1.7 becomes 1, and -0.2 becomes 0.
    if (!c || std::isnan(*c))
        return 0;
    return std::clamp(*c, 0.0, 1.0);
}

} // namespace

QString Matcher::answerKey(const Sighting& sighting)
{
    return sighting.bundleID + QLatin1Char('|') + RuleBook::placeKey(sighting);
}

QList<QuestionThread> Matcher::questionThreads(const QList<WorkThread>& open, const QList<WorkThread>& closed)
{
    QList<QuestionThread> listed;
    listed.reserve(open.size() + closed.size());
    // Only the shown title gets the suffix; the id stays as it is, so an id in the answer can be
    // looked up in either list afterwards.
    for (const auto& t : open)
        listed.append({t.id, t.title, meaningfulHints(t.hints)});
    for (const auto& t : closed)
        listed.append({t.id, t.title + QStringLiteral(" (closed)"), meaningfulHints(t.hints)});
    return listed;
}

Match Matcher::parseSortAnswer(const QString& text, const Sighting& sighting, const QList<WorkThread>& threads,
                               const QList<QString>& recent, const QList<WorkThread>& recentlyClosed)
{
    return readSortAnswer(text, sighting, threads, recent, recentlyClosed).match;
}

Matcher::SortOutcome Matcher::readSortAnswer(const QString& text, const Sighting& sighting,
                                             const QList<WorkThread>& threads, const QList<QString>& recent,
                                             const QList<WorkThread>& recentlyClosed)
{
    Answer answer;
    // Text that cannot be decoded gives confidence 0 and readable = false, which makes
    // rememberAnswer fall back to the hint and store nothing.
    try {
        answer = Answer::decode(questions::cutJson(text));
    } catch (const std::exception&) {
        return {unknown(QStringLiteral("claude"), 0), false};
    }
    const double c = clampConfidence(answer.confidence);

    // Below 0.5 the named thread is ignored, but a name in the same answer can still be used
    // further down.
    if (answer.thread && c >= 0.5) {
        // Closed threads are looked up first, so an id in both lists counts as closed. The match
        // stays unknown and carries the id in closedID, not in threadID.
        if (findThread(recentlyClosed, *answer.thread)) {
            Match m = unknown(QStringLiteral("closedTopic"), c, Match::Label::guessed);
            m.closedID = *answer.thread;
            return {m};
        }
        if (const WorkThread* thread = findThread(threads, *answer.thread)) {
            // An invoice is never filed under a thread that is not about money.
            if (isInvoicePage(sighting) && !isFinanceThread(*thread)) {
                Match m;
                m.kind = Match::Kind::new_;
                m.label = Match::Label::guessed;
                m.confidence = c;
                m.newName = threadNameFromTitle(sighting);
                m.how = QStringLiteral("claude");
                return {m};
            }
            // An unadopted thread needs more certainty than the general 0.5: at 0.7 the place
            // stays unknown with confidence 0.7, at 0.8 it goes to the thread.
            if (thread->isUnadopted() && c < 0.8)
                return {unknown(QStringLiteral("claude"), c)};
            Match m;
            m.kind = Match::Kind::thread;
            m.threadID = thread->id;
            m.label = Match::Label::guessed;
            m.confidence = c;
            m.how = QStringLiteral("claude");
            // The flag is set only when the window itself does not mention the thread;
            // rememberAnswer then wants a second answer for the same thread before it drops the
            // flag.
            if (leanedOnRecent(sighting, *thread, recent))
                m.leaned = true;
            return {m};
        }
    }
    const QString name = answer.name ? answer.name->trimmed() : QString();
    // Reached when no thread was given, its confidence was below 0.5, or its id is in neither
    // list. A name needs no minimum confidence; one made only of blanks counts as none.
    if (!name.isEmpty()) {
        Match m;
        m.kind = Match::Kind::new_;
        m.label = Match::Label::guessed;
        m.confidence = c;
        m.newName = name;
        m.how = QStringLiteral("claude");
        return {m};
    }
    // A thread that was named but not accepted keeps the place merely unknown. Without this
    // return, an invented id given with confidence 0.9 would pass the next test and mark the page
    // personal.
    if (answer.thread)
        return {unknown(QStringLiteral("claude"), c)};
    // A confident empty answer marks a general or personal page.
    if (c >= 0.6)
        return {unknown(QStringLiteral("personal"), 0)};
    return {unknown(QStringLiteral("claude"), c)};
}

} // namespace vesk

// The which-thread question.

#include "sorting/Brain.h"

#include "model/Runtime.h"
#include "platform/IdleClock.h"
#include "seeing/SeeingLayer.h"

namespace vesk {

// ---------------------------------------------------------------- the which-thread question

std::optional<Brain::Stuck> Brain::checkStuck()
{
    const QDateTime now = m_runtime.now();
    const QString day = today();
    // A new day clears the keys and the count, which is what lets the check ask again. It runs
    // before the early returns, so the reset also happens while paused or away.
    if (m_askedDay != day) {
        m_askedDay = day;
        m_askedKeys.clear();
        m_askedCount = 0;
    }
    if (isPaused() || m_seeing.offHours() || m_seeing.isAway())
        return std::nullopt;
    const double idle = m_idle.idleSeconds();
    // Both ends are exclusive: 3.0 and 120.0 seconds give no question, 3.1 does. A NaN fails the
    // comparisons and also ends here.
    if (!(idle > 3.0 && idle < 120.0))
        return std::nullopt;
    if (m_askedCount > 0)
        return std::nullopt;

    std::optional<Stuck> question;
    QString key;
    const auto& unreadable = m_seeing.unreadable();
    if (unreadable && unreadable->since.msecsTo(now) >= stuckSeconds * 1000) {
        // An unreadable talk app ends the whole check; it does not fall through to the sighting
        // below.
        if (talkApps().contains(unreadable->bundleID))
            return std::nullopt;
        question = Stuck::unreadable(unreadable->app, unreadable->bundleID, unreadable->since);
        key = QStringLiteral("app:") + unreadable->bundleID;
    } else {
        if (!m_currentSighting || !m_current)
            return std::nullopt;
        if (m_current->kind != Match::Kind::new_ && m_current->kind != Match::Kind::unknown)
            return std::nullopt;
        const QString& how = m_current->how;
        if (how == QLatin1String("talk") || how == QLatin1String("feed"))
            return std::nullopt;
        const Sighting& s = *m_currentSighting;
        // A personal place stays eligible only when its title is absent or merely repeats the app
        // name in whatever case; a title of its own rules the question out.
        if (how == QLatin1String("personal") && s.title && s.title->compare(s.app, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (s.start.msecsTo(now) < stuckSeconds * 1000)
            return std::nullopt;
        question = Stuck::unplaced(s);
        key = s.bundleID + QLatin1Char('|') + RuleBook::placeKey(s);
    }
    // Returning a question uses up the day's turn: the count is now 1, so the next call on the
    // same day returns nothing.
    m_askedKeys.insert(key);
    ++m_askedCount;
    return question;
}

void Brain::refreshStuck()
{
    std::optional<Stuck> found = checkStuck();
    if (found != m_stuck)
        setStuck(std::move(found));
}

void Brain::clearStuck()
{
    if (m_stuck)
        setStuck(std::nullopt);
}

void Brain::clearQuestion()
{
    if (m_question)
        setQuestion(std::nullopt);
}

} // namespace vesk

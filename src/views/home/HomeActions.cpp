#include "views/home/HomeActions.h"

namespace vesk {

QuestionActions* HomeActions::question()
{
    // An earlier answer set may still be in use by the handler that asks again.
    if (m_question)
        m_question->deleteLater();
    m_question = nullptr;
    if (!questionAction)
        return nullptr;
    std::unique_ptr<QuestionActions> made = questionAction();
    if (!made)
        return nullptr;
    made->setParent(this);
    m_question = made.release();
    return m_question;
}

void HomeActions::pickUpThread(const QString& threadID)
{
    if (!threadWithID)
        return;
    if (const auto thread = threadWithID(threadID))
        pickUp(*thread);
}

} // namespace vesk

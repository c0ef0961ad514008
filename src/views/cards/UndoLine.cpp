#include "views/cards/UndoLine.h"

#include "sorting/Brain.h"

namespace vesk {

UndoLine::UndoLine(Brain& brain, QObject* parent)
    : QObject(parent)
    , m_brain(&brain)
{
    connect(&brain, &Brain::undoOfferChanged, this, &UndoLine::changed);
}

bool UndoLine::shown() const { return m_brain && m_brain->undoOffer().has_value(); }

QString UndoLine::text() const
{
    if (!m_brain || !m_brain->undoOffer())
        return {};
    return m_brain->undoOffer()->text;
}

void UndoLine::undo()
{
    if (m_brain && m_brain->undoOffer())
        m_brain->undo();
}

} // namespace vesk

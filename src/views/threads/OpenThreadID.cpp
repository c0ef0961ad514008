#include "views/threads/OpenThreadID.h"

namespace vesk {

void OpenThreadID::setId(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    emit changed();
}

} // namespace vesk

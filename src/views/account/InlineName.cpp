#include "views/account/InlineName.h"

namespace vesk {

InlineName::InlineName(QString name, QString placeholder, Action write, Action commit, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_placeholder(std::move(placeholder))
    , m_write(std::move(write))
    , m_commit(std::move(commit))
{
}

void InlineName::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void InlineName::setDraft(const QString& draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

void InlineName::setHover(bool hover)
{
    if (hover == m_hover)
        return;
    m_hover = hover;
    emit changed();
}

void InlineName::beginEditing()
{
    setDraft(m_name);
    m_focused = false;
    m_editing = true;
    emit changed();
}

void InlineName::commit()
{
    if (!m_editing)
        return;
    const QString t = m_draft.trimmed();
    m_editing = false;
    emit changed();
    if (t.isEmpty() || t == m_name)
        return;
    setName(t);
    if (m_write)
        m_write(t);
    if (m_commit)
        m_commit(t);
}

void InlineName::cancel()
{
    if (!m_editing)
        return;
    m_editing = false;
    emit changed();
}

void InlineName::focusChanged(bool focused)
{
    const bool had = m_focused;
    m_focused = focused;
    if (had && !focused && m_editing)
        commit();
}

} // namespace vesk

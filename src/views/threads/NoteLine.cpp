#include "views/threads/NoteLine.h"

#include "model/Clock.h"
#include "model/ThreadStore.h"
#include "texts/PlaceTexts.h"

#include <QVariantMap>

namespace vesk {

NoteLine::NoteLine(WorkThread thread, ThreadStore& threads, const Clock& clock, bool editable, QObject* parent)
    : QObject(parent)
    , m_thread(std::move(thread))
    , m_threads(&threads)
    , m_clock(clock)
    , m_editable(editable)
{
    connect(&threads, &ThreadStore::threadsChanged, this, &NoteLine::reload);
}

void NoteLine::reload()
{
    // The line shows the store as it is; a thread gone from it keeps its last look.
    if (!m_threads)
        return;
    if (const auto stored = m_threads->threadWithID(m_thread.id)) {
        m_thread = *stored;
        emit changed();
    }
}

void NoteLine::setDraft(const QString& draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

void NoteLine::setHover(bool hover)
{
    // Hovering changes nothing on a line that cannot be edited.
    hover = hover && m_editable;
    if (hover == m_hover)
        return;
    m_hover = hover;
    emit changed();
}

QString NoteLine::text() const
{
    return m_thread.noteForNextTime().value_or(placeholder());
}

QList<WorkThread::Note> NoteLine::olderNotes(const WorkThread& thread)
{
    QList<WorkThread::Note> out;
    for (qsizetype i = thread.notes.size() - 2; i >= 0; --i)
        if (!thread.notes.at(i).text.isEmpty())
            out.append(thread.notes.at(i));
    return out;
}

QString NoteLine::olderTitle() const
{
    return QStringLiteral("Earlier notes (") + QString::number(olderNotes(m_thread).size()) + QStringLiteral(")");
}

QVariantList NoteLine::olderNoteRows() const
{
    QVariantList rows;
    const QDateTime now = m_clock.now();
    for (const WorkThread::Note& n : olderNotes(m_thread))
        rows.append(QVariantMap{{QStringLiteral("time"), rowTimeText(n.at, now)}, {QStringLiteral("text"), n.text}});
    return rows;
}

void NoteLine::beginEditing()
{
    if (!m_editable || m_editing)
        return;
    setDraft(m_thread.noteForNextTime().value_or(QString()));
    m_editing = true;
    m_focused = false;
    emit changed();
}

void NoteLine::commit()
{
    if (!m_editing)
        return;
    // Ends editing first: saving may move the focus, which must not commit twice.
    m_editing = false;
    emit changed();
    if (!m_threads)
        return;
    // Written even when it is the note as it was: committing records it again, with the
    // time of now (and, on a later day, as a new note).
    if (!m_threads->threadWithID(m_thread.id))
        return;
    const QDateTime now = m_clock.now();
    const QString draft = m_draft;
    m_threads->editThread(m_thread.id, [&](WorkThread& t) { t.addNote(draft, now); });
    m_threads->save();
}

void NoteLine::cancel()
{
    if (!m_editing)
        return;
    m_editing = false;
    emit changed();
}

void NoteLine::toggleOlder()
{
    m_showOlder = !m_showOlder;
    emit changed();
}

void NoteLine::focusChanged(bool focused)
{
    const bool lost = m_focused && !focused;
    m_focused = focused;
    if (lost && m_editing)
        commit();
}

} // namespace vesk

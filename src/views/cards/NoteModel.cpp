#include "views/cards/NoteModel.h"

#include <QPointer>

namespace vesk {

QString& unsavedNoteText()
{
    static QString text;
    return text;
}

std::function<bool()>& noteEscapeHandler()
{
    static std::function<bool()> handler;
    return handler;
}

NoteModel::NoteModel(QString shortcut, QObject* parent)
    : QObject(parent)
    , m_text(unsavedNoteText())
    , m_shortcut(std::move(shortcut))
{
}

void NoteModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    unsavedNoteText() = text;
    emit textChanged();
}

void NoteModel::setChoosing(bool open)
{
    if (open == m_choosing)
        return;
    m_choosing = open;
    emit choosingChanged();
}

void NoteModel::setChosenThread(const QString& id)
{
    if (id == m_chosen)
        return;
    m_chosen = id;
    emit chosenThreadChanged();
}

void NoteModel::cameOnScreen()
{
    noteEscapeHandler() = [self = QPointer<NoteModel>(this)] {
        if (!self || !self->m_choosing)
            return false;
        self->setChoosing(false);
        return true;
    };
}

void NoteModel::save()
{
    const QString text = m_text;
    const std::optional<QString> thread = m_chosen.isEmpty() ? std::nullopt : std::optional(m_chosen);
    // Committed to a thread: the next note starts empty.
    if (thread)
        unsavedNoteText().clear();
    if (saveAction)
        saveAction(text, thread);
}

void NoteModel::cancel()
{
    if (cancelAction)
        cancelAction();
}

} // namespace vesk

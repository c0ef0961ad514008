#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// The quick note's text typed so far, kept for the whole run: a note closed without
// saving opens again with it.
QString& unsavedNoteText();
// What Escape does in the quick note, set by the note while it is on screen: true when
// the note dealt with Escape itself (it closed its thread list), false otherwise.
std::function<bool()>& noteEscapeHandler();

// The quick note's own state and actions. It starts with the unsaved text, the thread
// list closed and no thread chosen; every change of the text is kept in
// `unsavedNoteText`, which a committed note empties.
class NoteModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool choosing READ choosing WRITE setChoosing NOTIFY choosingChanged)
    Q_PROPERTY(QString chosenThread READ chosenThread WRITE setChosenThread NOTIFY chosenThreadChanged)
    Q_PROPERTY(QString shortcut READ shortcut CONSTANT)
public:
    explicit NoteModel(QString shortcut, QObject* parent = nullptr);

    // Given by the shell: save the text to the thread (none: nothing is saved), and cancel.
    std::function<void(const QString& text, const std::optional<QString>& threadID)> saveAction;
    std::function<void()> cancelAction;

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool choosing() const { return m_choosing; }
    void setChoosing(bool open);
    QString chosenThread() const { return m_chosen; }
    void setChosenThread(const QString& id);
    QString shortcut() const { return m_shortcut; }

    // The note came on screen: its Escape handler takes the process-wide slot.
    Q_INVOKABLE void cameOnScreen();
    // Commits the note to the chosen thread (an empty id: none).
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

signals:
    void textChanged();
    void choosingChanged();
    void chosenThreadChanged();

private:
    QString m_text;
    bool m_choosing = false;
    QString m_chosen;
    QString m_shortcut;
};

} // namespace vesk

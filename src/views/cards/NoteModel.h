#pragma once

#include "model/WorkThread.h"
#include "views/cards/ThreadChoice.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class Brain;
class Runtime;
class ThreadStore;

// The quick note's text typed so far, kept for the whole run: a note closed without
// saving opens again with it.
QString& unsavedNoteText();
// The thread a note that could not be written was meant for: it waits with the words and
// is the next note's choice while they are there.
std::optional<QString>& unsavedNoteThread();
// What Escape does in the quick note, set by the note while it is on screen: true when
// the note dealt with Escape itself (it closed its thread list), false otherwise.
std::function<bool()>& noteEscapeHandler();

// The quick note: one line filed as a note of one thread. It reads the window in front
// and the threads, and hands the finished note to the shell's save action. The thread
// it goes to (the target) is the chosen thread, else a default from the Brain; the
// default is frozen into the choice when the card comes on screen.
class NoteModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY textChanged)
    // The card window's name for assistive tools: what the card is.
    Q_PROPERTY(QString windowName READ windowName CONSTANT)
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY pickingChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(QString chosen READ chosenText NOTIFY changed)
    Q_PROPERTY(vesk::ThreadChoice* choice READ choice NOTIFY pickingChanged)
    Q_PROPERTY(vesk::ThreadChoice* shownChoice READ shownChoice NOTIFY pickingChanged)
    Q_PROPERTY(bool pickerMoves READ pickerMoves NOTIFY pickerMotionChanged)
    Q_PROPERTY(QString shortcut READ shortcut CONSTANT)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed)
    Q_PROPERTY(QString targetID READ targetID NOTIFY changed)
    Q_PROPERTY(QString targetTitle READ targetTitle NOTIFY changed)
    Q_PROPERTY(QString targetTooltip READ targetTooltip NOTIFY changed)
    Q_PROPERTY(bool saveEnabled READ hasTarget NOTIFY changed)
    Q_PROPERTY(bool showsMakeThread READ showsMakeThread NOTIFY changed)
    Q_PROPERTY(bool showsPickFirst READ showsPickFirst NOTIFY changed)
    Q_PROPERTY(QString goesToLabel READ goesToLabel CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString fieldName READ fieldName CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
    Q_PROPERTY(QString makeThreadLabel READ makeThreadLabel CONSTANT)
    Q_PROPERTY(QString pickFirstText READ pickFirstText CONSTANT)

public:
    NoteModel(Brain& brain, ThreadStore& threads, Runtime& runtime, QString shortcut, QObject* parent = nullptr);
    ~NoteModel() override;

    // Given by the shell: store the note in the thread; close the card.
    std::function<void(const QString& text, const QString& threadID)> saveAction;
    std::function<void()> cancelAction;

    // The thread a note goes to: the chosen one (none when it is gone); with nothing
    // chosen and no window in front or a thread just left, what the Brain offers to
    // resume; otherwise none.
    static std::optional<WorkThread> targetFor(const std::optional<QString>& chosen, const ThreadStore& threads,
                                               const Brain& brain);
    std::optional<WorkThread> target() const;

    QString text() const { return m_text; }
    void setText(const QString& text);
    // What the field shows: the text kept from an earlier note only once the card's
    // window has had the keyboard (a text set since shows at once). A field that holds text before its window takes the
    // keyboard tells a screen reader of it as it is made; Orca then takes the field for
    // the control the user is in, in silence, and does not read it (nor the draft) when
    // the window comes.
    QString fieldText() const { return m_inField ? m_text : QString(); }
    // The card's window has the keyboard: the kept text comes into the field.
    Q_INVOKABLE void windowTookKeyboard();
    // The user changed the field's text to `text`. Typed before the kept text came in,
    // it goes after the kept text: nothing kept is lost.
    Q_INVOKABLE void edit(const QString& text);
    bool picking() const { return m_picking; }
    void setPicking(bool open);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    const std::optional<QString>& chosen() const { return m_chosen; }
    QString chosenText() const { return m_chosen.value_or(QString()); }
    QString shortcut() const { return m_shortcut; }
    // The thread list while the picker is open, made anew each time it opens; none
    // while it is shut.
    ThreadChoice* choice() const { return m_picking ? m_choice.data() : nullptr; }
    // The list the picker draws: also the last one while the picker folds away.
    ThreadChoice* shownChoice() const { return m_choice; }
    // Whether the last opening or shutting of the picker moves (with the card's spring):
    // the target line's click and a commit without a target do; a choice and Escape
    // shut it at once.
    bool pickerMoves() const { return m_pickerMoves; }

    bool hasTarget() const { return target().has_value(); }
    QString targetID() const;
    QString targetTitle() const;
    QString targetTooltip() const;
    bool showsMakeThread() const;
    bool showsPickFirst() const;
    QString goesToLabel() const { return QStringLiteral("Goes to"); }
    QString hintText() const { return QStringLiteral("Ctrl+1, Ctrl+2, Ctrl+3 pick a thread. Esc folds this."); }
    QString placeholder() const { return QStringLiteral("What just came to mind?"); }
    static QString windowName() { return QStringLiteral("Quick note"); }
    QString fieldName() const { return QStringLiteral("Quick note"); }
    QString saveLabel() const { return QStringLiteral("Save"); }
    QString makeThreadLabel() const { return QStringLiteral("Make a thread"); }
    QString pickFirstText() const { return QStringLiteral("Pick a thread first."); }

    // The card came on screen: the field takes the keyboard, the default target is
    // frozen, and Escape asks this card first.
    Q_INVOKABLE void prepare();
    // The card went: Escape no longer reaches it.
    Q_INVOKABLE void closed();
    Q_INVOKABLE void commit();
    Q_INVOKABLE void makeThread();
    Q_INVOKABLE void choose(const QString& id);
    Q_INVOKABLE void togglePicker();
    // Shuts an open picker: true when it did.
    Q_INVOKABLE bool foldPicker();

signals:
    void textChanged();
    void pickingChanged();
    // Comes before pickingChanged, so the motion is chosen when the picker moves.
    void pickerMotionChanged();
    void focusedChanged();
    void changed();

private:
    void showPicker(bool open, bool moves);

    QPointer<Brain> m_brain;
    QPointer<ThreadStore> m_threads;
    Runtime& m_runtime;
    QString m_text;
    bool m_inField = false;
    bool m_picking = false;
    bool m_pickerMoves = false;
    bool m_focused = false;
    std::optional<QString> m_chosen;
    QString m_shortcut;
    QPointer<ThreadChoice> m_choice;
};

} // namespace vesk

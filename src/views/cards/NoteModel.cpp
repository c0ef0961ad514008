#include "views/cards/NoteModel.h"

#include "design/Theme.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "texts/Sentences.h"
#include "sorting/Brain.h"
#include "sorting/PlaceKeys.h"

#include <QSet>

namespace vesk {

namespace {

// The card whose fold-picker hook Escape reaches now; none once that card went.
QPointer<NoteModel>& escapeOwner()
{
    static QPointer<NoteModel> owner;
    return owner;
}

// The debug line of a commit: how long the note is and where it goes, never its words.
// What the user types belongs in their threads, not in a log that goes along with a
// problem report.
QString commitLine(const QString& text, const QString& target)
{
    return QStringLiteral("note commit length=%1 target=%2").arg(text.size()).arg(target);
}

} // namespace

QString& unsavedNoteText()
{
    static QString text;
    return text;
}

std::optional<QString>& unsavedNoteThread()
{
    static std::optional<QString> thread;
    return thread;
}

std::function<bool()>& noteEscapeHandler()
{
    static std::function<bool()> handler;
    return handler;
}

NoteModel::NoteModel(Brain& brain, ThreadStore& threads, Runtime& runtime, QString shortcut, QObject* parent)
    : QObject(parent)
    , m_brain(&brain)
    , m_threads(&threads)
    , m_runtime(runtime)
    , m_text(unsavedNoteText())
    , m_shortcut(std::move(shortcut))
{
    if (!m_text.trimmed().isEmpty())
        m_chosen = unsavedNoteThread();
    connect(&brain, &Brain::currentSightingChanged, this, &NoteModel::changed);
    connect(&brain, &Brain::currentChanged, this, &NoteModel::changed);
    connect(&brain, &Brain::pausedUntilChanged, this, &NoteModel::changed);
    connect(&threads, &ThreadStore::threadsChanged, this, &NoteModel::changed);
}

NoteModel::~NoteModel() { closed(); }

std::optional<WorkThread> NoteModel::targetFor(const std::optional<QString>& chosen, const ThreadStore& threads,
                                               const Brain& brain)
{
    if (chosen)
        return threads.threadWithID(chosen);
    if (!brain.currentSighting() || brain.recentlyLeftThread()) {
        if (const auto choice = brain.resumeChoice(std::nullopt, std::nullopt))
            return choice->thread;
    }
    return std::nullopt;
}

std::optional<WorkThread> NoteModel::target() const
{
    if (!m_brain || !m_threads)
        return std::nullopt;
    return targetFor(m_chosen, *m_threads, *m_brain);
}

void NoteModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    const bool wasBlank = m_text.trimmed().isEmpty();
    m_text = text;
    m_inField = true;
    unsavedNoteText() = text;
    // Words cleared away take their waiting thread with them.
    if (m_text.trimmed().isEmpty())
        unsavedNoteThread().reset();
    emit textChanged();
    if (wasBlank != m_text.trimmed().isEmpty())
        emit changed();
}

void NoteModel::windowTookKeyboard()
{
    if (m_inField)
        return;
    m_inField = true;
    if (!m_text.isEmpty())
        emit textChanged();
}

void NoteModel::edit(const QString& text)
{
    if (!m_inField) {
        const QString whole = m_text + text;
        m_inField = true;
        if (whole == m_text)
            emit textChanged();
        else
            setText(whole);
        return;
    }
    setText(text);
}

void NoteModel::setPicking(bool open)
{
    showPicker(open, false);
}

void NoteModel::showPicker(bool open, bool moves)
{
    if (open == m_picking)
        return;
    if (moves != m_pickerMoves) {
        m_pickerMoves = moves;
        emit pickerMotionChanged();
    }
    m_picking = open;
    // A shut picker keeps drawing its last list while it folds away.
    if (!open) {
        emit pickingChanged();
        return;
    }
    if (m_choice)
        m_choice->deleteLater();
    m_choice = nullptr;
    if (m_threads) {
        const auto t = target();
        m_choice = new ThreadChoice(*m_threads, t ? std::optional(t->id) : std::nullopt, false, true, this);
        m_choice->pick = [self = QPointer<NoteModel>(this)](const QString& id) {
            if (self)
                self->choose(id);
        };
    }
    emit pickingChanged();
}

void NoteModel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}

QString NoteModel::targetID() const
{
    const auto t = target();
    return t ? t->id : QString();
}

QString NoteModel::targetTitle() const
{
    const auto t = target();
    return t ? t->title : QStringLiteral("Pick a thread");
}

QString NoteModel::targetTooltip() const
{
    QStringList lines;
    if (const auto t = target(); t && !t->title.isEmpty())
        lines.append(t->title);
    if (m_brain) {
        const QString window = windowLineText(m_brain->currentSighting());
        if (!window.isEmpty())
            lines.append(window);
    }
    return lines.join(QLatin1Char('\n'));
}

bool NoteModel::showsMakeThread() const
{
    return !hasTarget() && m_brain && m_brain->currentSighting().has_value();
}

bool NoteModel::showsPickFirst() const { return !hasTarget() && !m_text.trimmed().isEmpty(); }

void NoteModel::prepare()
{
    setFocused(true);
    if (!m_chosen) {
        if (const auto t = target()) {
            m_chosen = t->id;
            emit changed();
        }
    }
    // Held weakly, and withdrawn when this card goes: a later Escape must not reach
    // a card that is no longer there.
    escapeOwner() = this;
    noteEscapeHandler() = [self = QPointer<NoteModel>(this)] { return self ? self->foldPicker() : false; };
}

void NoteModel::closed()
{
    if (escapeOwner() != this)
        return;
    escapeOwner() = nullptr;
    noteEscapeHandler() = nullptr;
}

void NoteModel::commit()
{
    const QString trimmed = m_text.trimmed();
    const auto t = target();
    debugLog(m_runtime, commitLine(trimmed, t ? t->id : QStringLiteral("nil")));
    if (trimmed.isEmpty()) {
        if (cancelAction)
            cancelAction();
        return;
    }
    if (!t) {
        showPicker(true, true);
        // The refusal is said, not only shown: Return seems to have worked otherwise.
        if (Theme* theme = Theme::instance())
            theme->announce(pickFirstText());
        return;
    }
    unsavedNoteText().clear();
    unsavedNoteThread().reset();
    if (saveAction)
        saveAction(trimmed, t->id);
}

void NoteModel::makeThread()
{
    if (!m_brain || !m_threads)
        return;
    const auto sighting = m_brain->currentSighting();
    if (!sighting)
        return;
    QSet<QString> before;
    for (const WorkThread& t : m_threads->threads())
        before.insert(t.id);
    m_brain->startThread(*sighting, threadNameFromTitle(*sighting));
    // Only a thread this call made becomes the target; when none was made the note
    // stays here rather than going to whichever thread happens to be last.
    const QList<WorkThread>& after = m_threads->threads();
    if (!after.isEmpty() && !before.contains(after.last().id)) {
        m_chosen = after.last().id;
        emit changed();
    }
}

void NoteModel::choose(const QString& id)
{
    m_chosen = id;
    setPicking(false);
    // The field takes the keyboard back, also when the model still thought it had it.
    m_focused = true;
    emit focusedChanged();
    emit changed();
    // Where the note goes now is said: a choice by its number key shows nowhere the
    // keyboard is.
    if (const auto t = target())
        if (Theme* theme = Theme::instance())
            theme->announce(goesToLabel() + QLatin1Char(' ') + t->title);
}

void NoteModel::togglePicker() { showPicker(!m_picking, true); }

bool NoteModel::foldPicker()
{
    if (!m_picking)
        return false;
    setPicking(false);
    return true;
}

} // namespace vesk

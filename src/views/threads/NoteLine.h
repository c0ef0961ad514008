#pragma once

#include "model/WorkThread.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace vesk {

class Clock;
class ThreadStore;

// A thread's note for next time, written or changed in place, with its earlier notes on
// demand. Editing is view-local: a draft never committed is dropped with the view.
class NoteLine final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editable READ editable CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY changed)
    Q_PROPERTY(bool showOlder READ showOlder NOTIFY changed)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString olderTitle READ olderTitle NOTIFY changed)
    Q_PROPERTY(QVariantList olderNotes READ olderNoteRows NOTIFY changed)

public:
    NoteLine(WorkThread thread, ThreadStore& threads, const Clock& clock, bool editable, QObject* parent = nullptr);

    bool editable() const { return m_editable; }
    bool editing() const { return m_editing; }
    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool hover() const { return m_hover; }
    void setHover(bool hover);
    bool showOlder() const { return m_showOlder; }
    bool hasNote() const { return m_thread.noteForNextTime().has_value(); }
    // The note, or the placeholder when there is none.
    QString text() const;
    QString tag() const { return QStringLiteral("Your note"); }
    QString placeholder() const { return QStringLiteral("Add a note for next time"); }
    QString olderTitle() const;
    // Rows of {time, text}, newest first.
    QVariantList olderNoteRows() const;
    const WorkThread& thread() const { return m_thread; }

    // Every note but the last, newest first, without the notes whose text is empty.
    static QList<WorkThread::Note> olderNotes(const WorkThread& thread);

    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void commit();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void toggleOlder();
    // The field's focus changed; losing it while editing commits. The first value the
    // field reports when it appears is not acted on.
    Q_INVOKABLE void focusChanged(bool focused);

signals:
    void changed();
    void draftChanged();

private:
    void reload();

    WorkThread m_thread;
    QPointer<ThreadStore> m_threads;
    const Clock& m_clock;
    bool m_editable;
    bool m_editing = false;
    QString m_draft;
    bool m_hover = false;
    bool m_showOlder = false;
    bool m_focused = false;
};

} // namespace vesk

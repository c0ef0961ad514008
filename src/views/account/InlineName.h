#pragma once

#include <QObject>

#include <functional>

namespace vesk {

// A name shown as a heading that turns into a field when clicked. Return or leaving
// the field commits the trimmed text when it is new and not empty; Escape leaves
// everything as it was.
class InlineName final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY changed)
    Q_PROPERTY(QString shownText READ shownText NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(bool iconShown READ iconShown NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)

public:
    // `write` stores a committed name where the bound name lives; `commit` then hears
    // of it.
    using Action = std::function<void(const QString&)>;
    InlineName(QString name, QString placeholder, Action write, Action commit, QObject* parent = nullptr);

    QString name() const { return m_name; }
    // The bound name changed from outside.
    void setName(const QString& name);
    QString placeholder() const { return m_placeholder; }
    bool editing() const { return m_editing; }
    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool hover() const { return m_hover; }
    void setHover(bool hover);
    QString shownText() const { return m_name.isEmpty() ? m_placeholder : m_name; }
    bool showsPlaceholder() const { return m_name.isEmpty(); }
    bool iconShown() const { return m_hover || m_name.isEmpty(); }
    QString accessibleName() const { return QStringLiteral("Your name, ") + shownText(); }
    QString tooltip() const { return QStringLiteral("Click to change your name"); }
    QString fieldLabel() const { return QStringLiteral("Your name"); }

    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void commit();
    Q_INVOKABLE void cancel();
    // The field's focus changed; losing it while editing commits. The first value the
    // field reports when it appears is not acted on.
    Q_INVOKABLE void focusChanged(bool focused);

signals:
    void changed();
    void draftChanged();

private:
    QString m_name;
    QString m_placeholder;
    Action m_write;
    Action m_commit;
    bool m_editing = false;
    QString m_draft;
    bool m_hover = false;
    bool m_focused = false;
};

} // namespace vesk

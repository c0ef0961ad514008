#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace vesk {

// Tells assistive tools what is typed into a text field, as GTK's fields do: Qt Quick's
// fields of Qt 6.4 send no text-inserted or text-removed events, so a screen reader
// cannot echo the text by character or word, nor keep a braille line current. One
// watches each of the program's windows and follows the field that has the keyboard:
// each change of its text is sent as the text removed and the text inserted at the
// place where the old and the new text part.
class FieldEcho final : public QObject {
    Q_OBJECT
public:
    // Watches `window` (once: a second call finds the first one).
    static FieldEcho* watch(QQuickWindow* window);

    // What changed between two texts: at `position`, `removed` went and `inserted` came.
    struct Change {
        int position = 0;
        QString removed;
        QString inserted;
    };
    static Change change(const QString& before, const QString& after);

signals:
    // What was told of a change of `field`'s text (also while no assistive tool listens).
    void told(QObject* field, int position, const QString& removed, const QString& inserted);

private slots:
    void textChanged();

private:
    explicit FieldEcho(QQuickWindow* window);
    void focusMoved();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_field;
    QString m_text;
    QMetaObject::Connection m_watch;
};

} // namespace vesk

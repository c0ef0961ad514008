#pragma once

#include <QObject>
#include <QString>

namespace vesk {

// Says a sentence to a running screen reader. Qt 6.4 has no accessibility event that
// carries words, and a screen reader reads nothing of a window that does not take the
// keyboard (a toast, a card shown beside the user's work): the announcer is an element
// of the application with the notification role whose name is the sentence, and it
// reports itself as showing each time it has something to say. Orca speaks a
// notification that starts showing ("notification" and its name) from any application,
// in front or not. The element belongs to no window and is never drawn.
class Announcer final : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QObject* parent = nullptr);
    ~Announcer() override;

    // Says `text` (an empty text says nothing). Only reaches a screen reader while
    // assistive tools are being served.
    void say(const QString& text);
    const QString& text() const { return m_text; }

    // Makes assistive tools meet the announcer's element; once per run is enough.
    static void installAccessibleFactory();

signals:
    void said(const QString& text);

private:
    QString m_text;
};

} // namespace vesk

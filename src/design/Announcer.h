#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace vesk {

class Delays;

// Says sentences to a running screen reader. Qt 6.4 has no accessibility event that
// carries words, and a screen reader reads nothing of a window that does not take the
// keyboard (a toast, a card shown beside the user's work): each sentence is an element
// of the application with the notification role, named by the sentence, that reports
// itself as showing. Orca speaks a notification that starts showing ("notification"
// and its name) from any application, in front or not. The elements belong to no
// window and are never drawn.
//
// No sentence hides another: each has an element of its own (a reader reads the name
// when it comes to the event, and two sentences on one element read the second twice),
// and a sentence waits until the one before it has had the time to be spoken, since a
// screen reader stops speaking a notification for the next one. A sentence also waits a
// moment before it goes out: what the user just did often moves the keyboard too (a
// card closed, a control gone), and a screen reader stops speaking for the control that
// takes the keyboard; said after it, the sentence is heard.
class Announcer final : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QObject* parent = nullptr);
    ~Announcer() override;

    // Says `text` (an empty text says nothing) after the sentences before it. Only
    // reaches a screen reader while assistive tools are being served.
    void say(const QString& text);
    // The sentence asked for last.
    const QString& text() const { return m_text; }
    // The waits between sentences run on `delays` (none: the event loop's timers).
    void setDelays(Delays* delays);

    // About how long a screen reader takes to say the sentence as a notification.
    static double speakingSeconds(const QString& text);
    // How long a sentence waits for the keyboard to settle before it goes out.
    static constexpr double kSettleSeconds = 0.4;
    // The elements of the sentences shown so far, oldest first (the last few).
    QList<QObject*> shownElements() const;

    // Makes assistive tools meet the announcer's elements; once per run is enough.
    static void installAccessibleFactory();

signals:
    // A sentence was asked for, in the order asked.
    void said(const QString& text);
    // A sentence went to assistive tools.
    void shown(const QString& text);

private:
    void showNext();
    void after(double seconds);

    QString m_text;
    QStringList m_waiting;
    bool m_speaking = false;
    Delays* m_delays = nullptr;
    QList<QPointer<QObject>> m_elements;
};

} // namespace vesk

#pragma once

#include "platform/Delays.h"

#include <QObject>
#include <QQmlParserStatus>

#include <functional>

namespace vesk {

class DesktopSettings;

// Closes a card by itself after `after` seconds while `when` holds. The wait starts when
// the card comes on screen and each time `when` changes; a card that has the pointer on
// it (`held`) or a screen reader running at that moment stays for good, until `when`
// changes again. Once the time is up it waits in steps of a second while any card is
// under the pointer or has the keyboard. The pointer coming and going later starts
// nothing over: that second-by-second check covers it.
class ClosesItself : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double after READ after WRITE setAfter NOTIFY afterChanged)
    Q_PROPERTY(bool when READ when WRITE setWhen NOTIFY whenChanged)
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)
public:
    struct Context {
        Delays* delays = nullptr;
        const DesktopSettings* settings = nullptr;
        std::function<bool()> cardUnderPointer;
    };
    // The context of objects made from QML.
    static void setDefaultContext(Context context);

    explicit ClosesItself(QObject* parent = nullptr);
    ClosesItself(Context context, QObject* parent = nullptr);
    ~ClosesItself() override;

    double after() const { return m_after; }
    void setAfter(double seconds);
    bool when() const { return m_when; }
    void setWhen(bool when);
    bool held() const { return m_held; }
    void setHeld(bool held);

    // Starts the wait as when the card comes on screen.
    void start();
    bool waiting() const { return m_pending != 0; }

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void close();
    void afterChanged();
    void whenChanged();
    void heldChanged();

private:
    void restart();
    void check();

    Context m_context;
    double m_after = 5;
    bool m_when = true;
    bool m_held = false;
    bool m_started = false;
    Delays::Handle m_pending = 0;
};

} // namespace vesk

#pragma once

#include <QObject>

class QSocketNotifier;

namespace vesk {

// Turns SIGTERM, SIGINT and SIGHUP into a queued signal on the main thread (self-pipe), so the
// program quits through the event loop and every store and worker closes cleanly. Once the
// watcher is gone (the run is ending), those signals are let go by: a second stop close
// behind the first never cuts the end short.
class SignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

signals:
    void stopRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vesk

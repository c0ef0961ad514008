#pragma once

#include "model/Runtime.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace vesk::test {

// A run in a temporary data folder with a fake clock and a fake environment; the
// data folder is the test-copy override, so nothing touches the user's folders.
struct TestRuntime {
    QTemporaryDir dir;
    FakeClock clock;
    FakeEnvironment env;
    std::unique_ptr<Runtime> runtime;

    TestRuntime();
    explicit TestRuntime(const QDateTime& start);

    Runtime& rt() { return *runtime; }
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Waits for the "tolm.logs" worker.
    void flush() { runtime->logsQueue().flush(); }
    // Makes a new Runtime over the same folder and clock (a restart).
    void restart();
};

// A local time in the tests' time zone (Europe/Berlin).
QDateTime local(int year, int month, int day, int hour, int minute, int second = 0);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace vesk::test

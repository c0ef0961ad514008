/*
 * Builds the temporary world a test runs in and offers small time and file helpers. Both
 * constructors end in restart(), which also serves tests that reopen the same folder.
 */
#include "support/TestRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vesk::test {

TestRuntime::TestRuntime()
    : TestRuntime(QDateTime::fromSecsSinceEpoch(1772697600, Qt::UTC))
{
}

TestRuntime::TestRuntime(const QDateTime& start)
    : clock(start)
{
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), dir.path() + QStringLiteral("/data"));
    env.temp = dir.path() + QStringLiteral("/tmp/");
    env.home = dir.path() + QStringLiteral("/home");
    env.genericData = env.home + QStringLiteral("/.local/share");
    restart();
}

void TestRuntime::restart()
{
    // Null on the first call, from the constructor. Later, queued log work finishes before the old
    // run goes.
    if (runtime)
        runtime->logsQueue().flush();
    // Without this, make_unique would build the new Runtime while the old one still existed over
    // the same folder.
    runtime.reset();
    runtime = std::make_unique<Runtime>(clock, env, dir.path() + QStringLiteral("/settings"));
}

QDateTime local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace vesk::test

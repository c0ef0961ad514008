#pragma once
// The data of the view benchmarks: their threads and a working day.
#include "model/DayLog.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QList>

namespace vesk::bench {

// What the benchmarks' threads differ in; a zero leaves that part out.
struct ThreadSet {
    int count = 0;
    QString title = QStringLiteral("Thread %1"); // %1: the thread's number
    int closedOfTen = 0; // the last this many of every ten threads are closed
    int dismissedEvery = 0; // the last of every this many threads is dismissed, unless closed
    int startedEvery = 0; // the first of every this many was started by the program
    int overDays = 0; // closings without a last place and starts spread over this many days
    int placeEvery = 0; // seconds between the threads' last places, a browser page each
};

// `set.count` threads "thread-0" ... as of `now`, the first the most recent. A thread
// with a last place was touched and, if closed, closed there.
inline QList<WorkThread> makeThreads(const QDateTime& now, const ThreadSet& set)
{
    QList<WorkThread> threads;
    threads.reserve(set.count);
    for (int i = 0; i < set.count; ++i) {
        WorkThread w;
        w.id = QStringLiteral("thread-%1").arg(i);
        w.title = set.title.arg(i);
        const bool closed = i % 10 >= 10 - set.closedOfTen;
        if (set.placeEvery > 0) {
            WorkThread::Location loc;
            loc.app = QStringLiteral("Google Chrome");
            loc.bundleID = QStringLiteral("com.google.Chrome");
            loc.title = QStringLiteral("Page of thread %1").arg(i);
            loc.url = QStringLiteral("https://example.org/thread/%1").arg(i);
            loc.at = now.addSecs(-qint64(set.placeEvery) * i);
            w.lastLocation = loc;
            w.lastTouched = loc.at;
        }
        const QDateTime someDay = set.overDays > 0 ? now.addDays(-(i % set.overDays)) : now;
        if (closed) {
            w.status = QStringLiteral("closed");
            w.closedAt = w.lastLocation ? w.lastLocation->at : someDay;
        } else if (set.dismissedEvery > 0 && i % set.dismissedEvery == set.dismissedEvery - 1) {
            w.status = QStringLiteral("dismissed");
        }
        if (set.startedEvery > 0 && i % set.startedEvery == 0)
            w.startedByTolm = someDay;
        threads.append(w);
    }
    return threads;
}

// A working day: `count` browser entries of 45 s each from `begin`, every 50 s, six in
// seven matched by a rule to one of `threads` threads ("thread-0" ...), the rest left to
// the AI; then saved.
inline void fillDay(DayLog& log, const QDateTime& begin, int count, int threads)
{
    log.rollIfNeeded();
    for (int i = 0; i < count; ++i) {
        DayEntry e;
        e.start = begin.addSecs(i * 50);
        e.end = e.start.addSecs(45);
        e.app = QStringLiteral("Google Chrome");
        e.bundleID = QStringLiteral("com.google.Chrome");
        e.title = QStringLiteral("Page %1").arg(i % 300);
        e.url = QStringLiteral("https://example.org/page/%1").arg(i % 300);
        if (i % 7 != 0) {
            e.match.kind = Match::Kind::thread;
            e.match.threadID = QStringLiteral("thread-%1").arg(i % threads);
            e.match.how = QStringLiteral("rule");
        } else {
            e.match.how = QStringLiteral("ai");
        }
        log.day().entries.append(e);
    }
    log.save();
}

} // namespace vesk::bench

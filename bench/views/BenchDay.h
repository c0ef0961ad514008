#pragma once
// A working day for the view benchmarks: `count` browser entries of 45 s each from
// `begin`, every 50 s, six in seven matched by a rule to one of `threads` threads
// ("thread-0" ...), the rest left to the AI; then saved.
#include "model/DayLog.h"

#include <QDateTime>

namespace vesk::bench {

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

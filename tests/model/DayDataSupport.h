/*
 * Builds matches, entries, candidates and seen entries with fixed filler values, so that a test
 * spells out just the fields it checks. A match goes into entry(), entries and candidates go into
 * a DayFile, and writeDay() encodes that to the place dayPath() names inside the runtime's data
 * folder.
 */
#pragma once

// Small builders shared by the day-data tests.

#include "model/DayFile.h"
#include "model/SeenEntry.h"
#include "support/TestRuntime.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <ostream>

// Readable failure messages for texts and dates.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Both printers stay in the global namespace, where QString and QDateTime live, because GoogleTest
// finds PrintTo through the namespace of the argument. Milliseconds are printed so that two dates
// a fraction apart do not look equal.
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODateWithMs).toStdString(); }

namespace vesk::test {

inline Match threadMatch(const QString& id, Match::Label label = Match::Label::guessed)
{
    Match m;
    m.kind = Match::Kind::thread;
    m.threadID = id;
    m.label = label;
    m.confidence = 0.8;
    m.how = QStringLiteral("rule");
    return m;
}

inline Match kindMatch(Match::Kind kind)
{
    Match m;
    m.kind = kind;
    m.label = Match::Label::seen;
    m.confidence = 0.5;
    m.how = QStringLiteral("hints");
    return m;
}

// The end stays unset, so the entry counts as open until a test closes it.
inline DayEntry entry(const QDateTime& start, const Match& match, std::optional<QString> url = std::nullopt,
                      std::optional<QString> title = std::nullopt, const QString& app = QStringLiteral("Browser"),
                      const QString& bundleID = QStringLiteral("com.google.Chrome"))
{
    DayEntry e;
    e.start = start;
    e.app = app;
    e.bundleID = bundleID;
    e.title = std::move(title);
    e.url = std::move(url);
    e.match = match;
    return e;
}

// Visits and seconds are fixed and do not follow from the two dates.
inline Candidate candidateAt(const QString& id, const QDateTime& first, const QDateTime& last)
{
    Candidate c;
    c.id = id;
    c.name = id;
    c.app = QStringLiteral("Editor");
    c.bundleID = QStringLiteral("org.example.editor");
    c.visits = 1;
    c.seconds = 60;
    c.firstSeen = first;
    c.lastSeen = last;
    return c;
}

inline QString dayPath(TestRuntime& t, const QString& key)
{
    return t.rt().dataPath(QStringLiteral("days/") + key + QStringLiteral(".json"));
}

inline void writeDay(TestRuntime& t, const QString& key, const DayFile& day)
{
    writeFile(dayPath(t, key), day.encode());
}

// End and length come from the same number, so they agree.
inline SeenEntry seen(const QDateTime& start, qint64 seconds, const QString& app = QStringLiteral("Browser"),
                      const QString& bundleID = QStringLiteral("com.google.Chrome"))
{
    SeenEntry s;
    s.start = start;
    s.end = start.addSecs(seconds);
    s.seconds = seconds;
    s.app = app;
    s.bundleID = bundleID;
    return s;
}

} // namespace vesk::test

#pragma once

#include "model/ClaudeLogLine.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace vesk {

class Runtime;

// The AI request log, api-log/<day key>.jsonl: one line per request. Lines are only
// appended, except when the user asks to forget the last minutes.
class RequestLog {
public:
    // The day's file for the moment of writing.
    static QString fileFor(const Runtime& runtime, const QDateTime& moment);
    // Encodes the line and hands it to the "tolm.logs" worker; returns at once.
    static void writeLog(Runtime& runtime, const ClaudeLogLine& line);
    // Removes every line logged at or after the cut-off from today's file and, when the
    // cut-off lies on an earlier day (before 04:00), from that day's file too. Waits for
    // the rewrite behind the queued appends; false when a file could not be rewritten.
    static bool forgetLog(Runtime& runtime, const QDateTime& cutoff);
    // True for a line that does not decode, or whose "at" is before the cut-off.
    static bool keepsLine(QStringView line, const QDateTime& cutoff);
};

} // namespace vesk

#pragma once

#include <QString>

namespace vesk {

class Runtime;

// Removes the seen-log and request-log files of days more than `days` calendar days
// back (today's file and those of the `days` days before it stay), then thins the
// day files before the same cut-off. Only files named "<day key>.jsonl" are removed.
// Logs one line with the number of files removed and the oldest day kept.
void pruneOldLogs(Runtime& runtime, int days);

// Rewrites each day file of a day before `cutoff` (a day key) to keep only its thread
// entries and no candidates. Day files are never deleted; an undecodable one is left
// as it is.
void pruneDayFiles(const Runtime& runtime, const QString& cutoff);

} // namespace vesk

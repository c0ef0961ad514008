#pragma once

#include <QString>

namespace vesk {

class Runtime;

// Removes the seen-log and request-log files of days more than `days` calendar days
// back (today's file and those of the `days` days before it stay), then thins the
// day files before the same cut-off. Only files named "<day key>.jsonl" are removed.
// A folder or a file that is a symbolic link leads outside the program's own files:
// nothing is deleted or rewritten through it, and one line names what was left.
// Logs one line with the number of files removed and the oldest day kept.
void pruneOldLogs(Runtime& runtime, int days);

// Rewrites each day file of a day before `cutoff` (a day key) to keep only its thread
// entries and no candidates. Day files are never deleted; an undecodable one, a linked
// one and those of a linked days/ folder are left as they are.
void pruneDayFiles(Runtime& runtime, const QString& cutoff);

} // namespace vesk

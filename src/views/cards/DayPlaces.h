#pragma once

#include "model/DayEntry.h"

#include <QList>

namespace vesk {

// Two pure questions over one day's entries (oldest first), shared by the cards and
// the Home window.

// The places worked in today that belong to no thread and are worth offering: the
// newest entry of each distinct title (an entry without a title is keyed by its
// address), at most six, newest first. Entries with a thread, not-work entries, quiet
// ones ("personal", "feed", "talk", "none", "off", "signedOut") and media or reading
// pages are never offered; an entry whose title is present but empty is skipped.
QList<DayEntry> recentNotInThread(const QList<DayEntry>& entries);

// The number of distinct tabs that were sorted: keys "<bundle id>|<title, else
// address>", without "personal", "none", "off" and "signedOut" entries and without
// entries that have neither a title nor an address.
int dayTabCount(const QList<DayEntry>& entries);

} // namespace vesk

#pragma once

#include "model/Sighting.h"

#include <QString>

namespace vesk {

// Pure naming of places for candidates, proposals and new threads.

// "billing:invoices", "mail:<subject>", "site:<host>[/<path words>/<id>]",
// "folder:<bundle>:<name>", "page:<bundle>:<title>" or "app:<bundle>".
QString candidateKey(const Sighting& sighting);
// The candidate key of the place a statistics key ("<bundle id>|<place key>") stands for;
// a key without a bundle part comes back unchanged.
QString candidateKeyOfStatsKey(const QString& statsKey);
// Whether a window is specific enough to become a thread's place.
bool isThreadablePlace(const Sighting& sighting);
// A thread name from the window title (reply prefixes and app or site suffixes cut); may be empty.
QString threadNameFromTitle(const Sighting& sighting);
// Whether a mail window's title names a mailbox folder ("Inbox (3)") rather than a message.
bool isMailboxTitle(const QString& title);

} // namespace vesk

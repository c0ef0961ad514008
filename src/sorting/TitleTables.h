#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace vesk {

// Fixed word lists with which the sorting engine judges places. Built once on
// first use, read-only afterwards; callers lower-case what they look up unless
// a table says otherwise.

// Bundle ids of system utilities whose windows never become a thread's place
// (compared unchanged, not lower-cased).
const QSet<QString>& utilityApps();
// Window titles that name no piece of work.
const QSet<QString>& genericTitles();
// Default titles of AI chat windows.
const QSet<QString>& aiChatTitles();
// Web-mail hosts whose window titles start with the message subject (the same
// table the rule book uses).
const QSet<QString>& webmailHosts();
// Address path words that stand before a document or item id.
const QSet<QString>& idPathWords();
// Further path words of single hosts.
const QHash<QString, QSet<QString>>& hostPathWords();

// True when a window title says nothing about the window: absent, empty after
// cleaning, a generic or AI-chat default title, or "untitled…".
bool isGenericTitle(const std::optional<QString>& title);
// A proposed title cut short with an ellipsis loses the cut word and any dangling
// separator; a title without an ellipsis is only trimmed.
QString tidyTitle(const QString& title);

} // namespace vesk

#pragma once

#include <QString>

#include <optional>

namespace vesk {

// The corrected address when the typed one uses a common misspelling of a mail
// domain: trimmed of spaces and tabs, lower-cased throughout. None otherwise.
std::optional<QString> suggestEmail(const QString& typed);

// Whether the typed text has the shape of an e-mail address (spaces and tabs around
// it do not count): one at sign, something before it, a dot after it that is not the
// last character, and no space inside.
bool looksLikeEmail(const QString& typed);

// Whether the address is at the Gmail domain (exactly, case-sensitive: the store
// hands over addresses it has already lower-cased).
bool isGmailAddress(const QString& address);

// Gmail's web mail.
inline constexpr const char* kGmailWebAddress = "https://mail.google.com/";

} // namespace vesk

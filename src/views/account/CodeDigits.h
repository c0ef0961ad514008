#pragma once

#include <QString>

namespace vesk {

// The characters of a typed code that count as numbers (any script's digits, not only
// 0 to 9), counted and cut as whole characters, so a digit outside the basic plane
// counts once. Sign-in keeps the last six (the newest typing wins); the e-mail change
// and the deletion keep the first six.
enum class CodeKeep { first, last };
QString codeDigits(const QString& typed, CodeKeep keep);
int codeLength(const QString& code);

inline constexpr int kCodeLength = 6;

} // namespace vesk

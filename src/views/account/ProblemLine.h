#pragma once

#include "backend/AuthError.h"

#include <QString>

#include <optional>

namespace vesk {

// The sentence the problem line shows for the store's problem; empty when there is
// nothing to say (no problem, or a sign-in the user broke off), and the line then
// takes no space.
QString problemLineText(const std::optional<AuthError>& problem);

} // namespace vesk

#pragma once

#include "backend/AuthError.h"
#include "seeing/OpenPlace.h"

#include <QString>

#include <optional>

namespace vesk {

// The sentences built from the engines' own values (account errors, reopening
// outcomes); the plain ones are in Sentences.h.

// The account views' problem line; none for a cancelled sign-in.
std::optional<QString> authErrorMessage(const AuthError& error);
std::optional<QString> authErrorMessage(const AuthError& error, const QString& supportAddress);

// The toast after reopening a place: a line, an optional second line, and whether the
// place was missed (not brought back as it was). None: no toast.
struct ReopenToast {
    QString line;
    std::optional<QString> detail;
    bool missed = false;

    bool operator==(const ReopenToast&) const = default;
};
std::optional<ReopenToast> reopenToastText(const OpenPlace::Outcome& outcome, const QString& shortApp);

} // namespace vesk

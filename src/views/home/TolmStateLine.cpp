/*
 * Tests a snapshot of inputs state by state and returns at the first that holds, so a later state
 * stays hidden while an earlier one lasts.
 */
#include "views/home/TolmStateLine.h"

#include "seeing/OpenPlace.h"
#include "views/cards/StatusLine.h"

namespace vesk {

std::optional<TolmStateLine::Row> TolmStateLine::row(const Inputs& in)
{
    if (in.signedOut)
        return Row{QStringLiteral("account"), QStringLiteral("Sign in to sort tabs Vesk doesn't know yet."),
            QStringLiteral("Sign in"), Action::signIn};
    if (in.showsNoAccess)
        return Row{QStringLiteral("accessibility"), QStringLiteral("Vesk can't see window names"),
            QStringLiteral("Turn on accessibility"), Action::askAccessibility};
    // The comparison is strict: after 120 seconds nothing shows yet, after 121 the row does. With
    // no failingSince the test is skipped and the pause is looked at next.
    if (in.failingSince && in.failingSince->secsTo(in.now) > failingAfterSeconds)
        return Row{QStringLiteral("sorting"), StatusLine::failingText(in.backendConfigured), {}, Action::none};
    // Days change at midnight here, not at 04:00: a pause begun at 23:30 counts as
    // yesterday's from 00:00 on.
    if (in.pausedIndefinitely && in.pausedSince
        && in.pausedSince->toLocalTime().date() != in.now.toLocalTime().date())
        return Row{QStringLiteral("pause"),
            QStringLiteral("Vesk is still paused, since ") + timeLabel(*in.pausedSince, in.now) + QLatin1Char('.'),
            QStringLiteral("Turn on"), Action::turnOn};
    return std::nullopt;
}

} // namespace vesk

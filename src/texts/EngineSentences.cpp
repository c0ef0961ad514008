#include "texts/EngineSentences.h"

#include "texts/Sentences.h"

namespace vesk {

std::optional<QString> authErrorMessage(const AuthError& error)
{
    return authErrorMessage(error, supportEmail());
}

std::optional<QString> authErrorMessage(const AuthError& error, const QString& supportAddress)
{
    using K = AuthError::Kind;
    switch (error.kind) {
    case K::server:
        if (error.key == u"email")
            return QStringLiteral("Check the email address. It looks incomplete.");
        if (error.key == u"emailTaken")
            return QStringLiteral(
                "That address already has a Vesk account. Sign in with it there, or use another address.");
        if (error.key == u"sameEmail")
            return QStringLiteral("That is already your email.");
        if (error.key == u"github")
            return QStringLiteral("GitHub didn't share your account with Vesk. Try again, or use your email.");
        // The account store's own cases.
        if (error.key == u"random")
            return QStringLiteral("Vesk couldn't start a safe sign-in on this computer. Try again in a moment.");
        if (error.key == u"wrongAccount")
            return QStringLiteral(
                "That code belongs to another Vesk account, so nothing was deleted. Send a new code and try again.");
        if (error.key == u"emailWrongAccount")
            return QStringLiteral("That code belongs to another Vesk account, so your email stays as it was. Send a "
                                  "new code and try again.");
        if (error.key == u"browser")
            return QStringLiteral("Vesk couldn't open your browser for GitHub. Try again, or use your email.");
        return QStringLiteral("Vesk couldn't reach its server. Try again in a moment.");
    case K::notConfigured:
        return QStringLiteral("Signing in is not set up in this build of Vesk.");
    case K::offline:
        return QStringLiteral("You're offline. Signing in needs the internet. Vesk keeps working on this computer.");
    case K::wrongOrExpiredCode:
        return QStringLiteral("That code didn't work. Check the latest email, or send a new code.");
    case K::tooManyTries:
        return tooManyTriesText(supportAddress);
    case K::signedOut:
        return QStringLiteral("You were signed out on this computer, from another computer or because the sign-in ran "
                              "out. Your threads stay here.");
    case K::accountGone:
        return QStringLiteral("Your Vesk account was deleted. Your threads and tabs stay on this computer.");
    case K::cancelled:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ReopenToast> reopenToastText(const OpenPlace::Outcome& outcome, const QString& shortApp)
{
    using K = OpenPlace::Outcome::Kind;
    const QString text = outcome.text.value_or(QString());
    switch (outcome.kind) {
    case K::window:
    case K::tab:
        return std::nullopt;
    case K::file:
        return ReopenToast{QStringLiteral("Opened ") + text + QStringLiteral(" again"), std::nullopt, false};
    case K::app:
        if (!outcome.text)
            return std::nullopt;
        return ReopenToast{QStringLiteral("Opened ") + shortApp,
                           QStringLiteral("Look for \u201C") + text + QStringLiteral("\u201D there."), true};
    case K::appWithName:
        return ReopenToast{QStringLiteral("Opened ") + shortApp,
                           QStringLiteral("Look for ") + text + QStringLiteral(" in it."), false};
    case K::address:
        return ReopenToast{QStringLiteral("Opened it again in a new tab."), std::nullopt, false};
    case K::nothing:
        return ReopenToast{QStringLiteral("Could not open that tab"), std::nullopt, true};
    }
    return std::nullopt;
}

} // namespace vesk

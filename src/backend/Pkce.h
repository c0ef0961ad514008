#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vesk {

class RandomSource;

// The proof key of one browser sign-in: a secret verifier and its SHA-256 challenge,
// both base64url without padding.
struct Pkce {
    QString verifier;  // 64 characters from 48 random bytes
    QString challenge; // 43 characters

    static constexpr int kRandomBytes = 48;

    // Nothing when the random source fails: a predictable verifier would not protect anything.
    static std::optional<Pkce> make(RandomSource& random);
    static Pkce fromBytes(const QByteArray& bytes);
    static QString challengeFor(const QString& verifier);
    static QString base64Url(const QByteArray& bytes);
};

} // namespace vesk

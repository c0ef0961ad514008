#pragma once

#include <QDateTime>

#include <optional>

namespace vesk {

// The program's software-update facility, started only when the build names an update
// feed. Any real implementation fetches over https only, verifies a detached signature
// against a public key compiled into the program before anything is installed, and
// starts no shell. It reports what it found to `Updates`.
class Updater {
public:
    virtual ~Updater() = default;
    // Whether a check may start now.
    virtual bool canCheck() const = 0;
    // When the last check was made, if ever.
    virtual std::optional<QDateTime> lastCheck() const = 0;
    // A quiet check; what it finds comes back as a report.
    virtual void checkInBackground() = 0;
    // A check the user asked for, shown in the updater's own window.
    virtual void checkByUser() = 0;
};

// No updates: never checks.
class NullUpdater final : public Updater {
public:
    bool canCheck() const override { return false; }
    std::optional<QDateTime> lastCheck() const override { return std::nullopt; }
    void checkInBackground() override {}
    void checkByUser() override {}
};

} // namespace vesk

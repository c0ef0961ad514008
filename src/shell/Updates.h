#pragma once

#include "platform/Updater.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class Runtime;

// The program's side of updating itself: starts the updater only in a build that names
// an https update feed and outside a test copy, asks for a quiet check at most every
// 600 seconds when Home opens, and turns the updater's reports into the Home window's
// update pill. Main thread only.
class Updates final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pill READ pillName NOTIFY pillChanged)
    Q_PROPERTY(QString pillVersion READ pillVersion NOTIFY pillChanged)
    Q_PROPERTY(bool canUpdate READ canUpdate CONSTANT)
public:
    enum class Pill { none, ready, available };

    // `feed`: the update feed compiled into the build (empty: none); `make` makes the
    // updater when one is started.
    Updates(Runtime& runtime, QString feed, std::function<std::unique_ptr<Updater>()> make,
            QObject* parent = nullptr);
    ~Updates() override;

    // Updates are possible in this run: not a test copy, and an https feed is named.
    bool canUpdate() const;
    void startUpdater();
    bool started() const { return m_updater != nullptr; }
    void checkUpdatesIfDue();
    Q_INVOKABLE void pillTapped();
    // A check the user asked for, in the updater's own window; nothing without an updater.
    void checkNow();

    Pill pill() const { return m_pill; }
    QString pillName() const;
    QString pillVersion() const { return m_version; }
    // Shows a ready update in the pill (the test copies' "updatepill").
    void setPill(Pill pill, const QString& version);

    // --- The updater's reports ---
    // A downloaded update installs when the program quits; `installNow` installs it at once.
    void updateReady(const QString& version, std::function<void()> installNow);
    // The updater would show an update; `handlesShowing`: it shows it itself.
    void willShowUpdate(bool handlesShowing, const QString& version);
    // The user dealt with the update in the updater's window, or the updater is done with it.
    void updateAttended();

signals:
    void pillChanged();

private:
    Runtime& m_runtime;
    const QString m_feed;
    std::function<std::unique_ptr<Updater>()> m_make;
    std::unique_ptr<Updater> m_updater;
    std::function<void()> m_installNow;
    Pill m_pill = Pill::none;
    QString m_version;
};

} // namespace vesk

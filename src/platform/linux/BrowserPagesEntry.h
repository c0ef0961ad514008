#pragma once

#include "platform/BrowserPages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

class Environment;

// Chromium and its family show their pages to programs that read the accessibility tree
// only when started with "--force-renderer-accessibility"; neither the session's
// accessibility switch nor a screen reader's announcement turns it on, and Debian's
// wrapper takes no flags from the user. This is the user's own copy of the browser's
// desktop entry that adds the flag to each of its Exec lines, right after the program the
// line starts (past an `env` and its settings): the desktop's menus, its default-browser
// handling and this program's reopening start the browser through it. It carries a key
// of this program's own whose value is a digest of what was written, so that the undo
// removes only an entry this program wrote and nobody changed since; an entry the user
// changed keeps their changes and loses only the flag and the key, and an entry the user
// made is never touched.
class BrowserPagesEntry final : public BrowserPages {
public:
    static constexpr const char* kFlag = "--force-renderer-accessibility";
    static constexpr const char* kMarker = "X-Vesk-Shows-Pages";

    enum class State {
        unavailable, // no desktop entry of the browser to copy, or one of the user's own
        off,         // the browser starts as installed
        on,          // the copy with the flag is in place
    };

    // dataHome: $XDG_DATA_HOME (else ~/.local/share); dataDirs: $XDG_DATA_DIRS's folders.
    BrowserPagesEntry(QString dataHome, QStringList dataDirs);
    // The folders as the environment names them, with the XDG defaults.
    static BrowserPagesEntry forEnvironment(const Environment& env);

    State state(const QString& bundleID) const;
    // Writes the copy (atomically); false when there is nothing to copy, the flag cannot
    // be placed in it, or it could not be written (a folder the user cannot write to, a
    // link of the user's own that leads nowhere).
    bool apply(const QString& bundleID);
    // Takes the flag back: removes the copy this program wrote, or, when the user changed
    // it since, takes only the flag and the key out of it. False when there is none, or
    // the folder could not be written.
    bool undo(const QString& bundleID);

    // on: true, off: false, unavailable: nothing.
    std::optional<bool> shown(const QString& bundleID) const override;
    bool setShown(const QString& bundleID, bool shown) override { return shown ? apply(bundleID) : undo(bundleID); }

    // The desktop-file ids (without ".desktop") a browser of the Chromium family is
    // installed under.
    static QStringList desktopIds(const QString& bundleID);
    // The entry with the flag after the program of every Exec line (once) and the marker
    // in its main group, whose value is the digest of the rest; nothing when the flag
    // cannot be placed in one of its lines, or it has no main group.
    static std::optional<QByteArray> withPages(const QByteArray& entry);
    // The entry without the flag right after the program of its Exec lines and without
    // the marker: the user's own entry again.
    static QByteArray withoutPages(const QByteArray& entry);
    // The Exec value with the flag after the program it starts (for a shell given a
    // command with -c, after the program of that command); unchanged when it holds the
    // flag there already. Nothing when the program cannot be told: a quote left open, a
    // single quote outside double quotes, `env` with nothing after or taking its command
    // from a string (-S), a shell running a script file or a command that does not start
    // with a plain program.
    static std::optional<QString> execWithFlag(const QString& rawValue);
    // The marker's value for an entry without it.
    static QByteArray digest(const QByteArray& entryWithoutMarker);

private:
    // The installed entry to copy: its id and path.
    std::optional<std::pair<QString, QString>> installed(const QString& bundleID) const;
    QString userPath(const QString& id) const;
    static bool ours(const QString& path);

    QString m_dataHome;
    QStringList m_dataDirs;
};

} // namespace vesk

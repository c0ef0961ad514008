#pragma once

#include "platform/Opener.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class Environment;

// Hands web addresses to the desktop's default browser (xdg-open through Qt). Only
// http and https addresses are passed on: nothing else reaches another program.
// Files are shown through the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems); without one, the file's folder is opened.
// The program's own folders go to the file manager the same way; its text files go
// to the handler the user chose for plain text (mimeapps.list), started from its
// desktop file's Exec line as an argument list, never through a shell.
class DesktopOpener final : public Opener {
public:
    // Starts `program` with `args`; the new process id, or nothing.
    using Launcher = std::function<std::optional<qint64>(const QString& program, const QStringList& args)>;

    // Without an environment only the desktop's handler for the file's own type is used.
    explicit DesktopOpener(const Environment* env = nullptr, Launcher launcher = {});

    void openUrl(const QUrl& url) override;
    void revealFile(const QString& path) override;
    bool openFolder(const QString& path, const QString& root) override;
    bool openTextFile(const QString& path, const QString& root) override;

    // The arguments that open `file` with the user's default handler for plain text,
    // or nothing when none is set or its desktop file cannot be used.
    std::optional<QStringList> textHandlerArguments(const QString& file) const;

private:
    QStringList configFolders() const;
    QStringList dataFolders() const;
    QString locale() const;

    const Environment* m_env;
    Launcher m_launcher;
};

} // namespace vesk

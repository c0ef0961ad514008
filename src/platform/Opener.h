#pragma once

#include <QString>
#include <QUrl>

namespace vesk {

// Opens addresses in the user's default handler, shows files in the file manager,
// and opens the program's own local files.
class Opener {
public:
    virtual ~Opener() = default;
    // Hands the address to the desktop; the answer is not reported.
    virtual void openUrl(const QUrl& url) = 0;
    // Shows the local file at `path` selected in the file manager, or at least opens the
    // folder that holds it; the answer is not reported.
    virtual void revealFile(const QString& path) = 0;

    // The program's own files: only a path that lies inside `root` (the data folder),
    // after every link and ".." is resolved, is handed over, and only as an argument;
    // anything else is dropped. False when nothing was handed over.
    // Opens the folder in the file manager.
    virtual bool openFolder(const QString& path, const QString& root) = 0;
    // Opens the file with the desktop's handler for plain text.
    virtual bool openTextFile(const QString& path, const QString& root) = 0;

    // The canonical form of `path` when it exists inside the existing folder `root`,
    // else empty.
    static QString insideFolder(const QString& path, const QString& root);
};

} // namespace vesk

#pragma once

#include <QString>
#include <QUrl>

namespace vesk {

// Opens addresses in the user's default handler, and the program's own local files.
class Opener {
public:
    virtual ~Opener() = default;
    // Hands the address to the desktop; the answer is not reported.
    virtual void openUrl(const QUrl& url) = 0;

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

#include "model/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vesk {

namespace {

bool exists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

// "<file>.<random>.tmp" as a save names its new copy: the random part is a 32-bit
// number in base 36 padded to seven digits, so it starts with "0" or "1".
const QString kRandomPart = QStringLiteral(R"(\.[01][0-9a-z]{6}\.tmp$)");

const QRegularExpression& storeTemporary()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(threads|state|rules|answers|settings)\.json)") + kRandomPart);
    return pattern;
}

const QRegularExpression& logTemporary()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^debug\.log)") + kRandomPart);
    return pattern;
}

const QRegularExpression& dayTemporary()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}\.json)") + kRandomPart);
    return pattern;
}

const QRegularExpression& dayLogTemporary()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}\.jsonl)") + kRandomPart);
    return pattern;
}

// Whether a folder is entered to remove copies from.
enum class Linked { followed, refused };

// Removes the plain files of `dir` whose names match; links and folders stay. A folder
// that is itself a link is entered only when `linked` says so: the data folder may be a
// link the user made, a folder inside it that links elsewhere holds files of others.
int removeMatching(const QString& dir, const QRegularExpression& pattern, Linked linked)
{
    const QFileInfo folder(dir);
    if ((folder.isSymLink() && linked == Linked::refused) || !folder.isDir())
        return 0;
    int removed = 0;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!info.isSymLink() && info.isFile() && pattern.match(info.fileName()).hasMatch()
            && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

// Removes one file or link; a folder in its place is not the program's file.
void removeFile(const QString& folder, const QString& relative, QStringList& failed)
{
    const QString path = folder + QLatin1Char('/') + relative;
    const QFileInfo info(path);
    if (!exists(info))
        return;
    if ((info.isSymLink() || !info.isDir()) && QFile::remove(path))
        return;
    failed << relative;
}

// The entries of a day folder that the program itself names.
QStringList dayEntries(const QString& path, const QRegularExpression& dayFile)
{
    QStringList ours;
    for (const QString& entry :
         QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (dayFile.match(entry).hasMatch() || KeptFiles::isSetAsideCopy(entry) || dayTemporary().match(entry).hasMatch()
            || dayLogTemporary().match(entry).hasMatch())
            ours << entry;
    }
    return ours;
}

void removeDayFolder(const QString& folder, const QString& name, const QRegularExpression& dayFile, QStringList& failed)
{
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (!exists(info))
        return;
    if (info.isSymLink() && info.isDir() && !dayEntries(path, dayFile).isEmpty()) {
        // A link to a folder elsewhere that holds days the program noted: nothing outside
        // the data folder is deleted, so they stay, and the link with them (it shows
        // where they are); the user is told.
        failed << name;
        return;
    }
    if (info.isSymLink() || !info.isDir()) {
        // Not a folder of the program's own, and none of its days behind it: only the
        // name is ours, so only the link goes.
        removeFile(folder, name, failed);
        return;
    }
    for (const QString& entry : dayEntries(path, dayFile))
        removeFile(folder, name + QLatin1Char('/') + entry, failed);
    // Anything else of the user's keeps the folder.
    QDir(folder).rmdir(name);
}

} // namespace

bool KeptFiles::isSetAsideCopy(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^/]+\.unreadable-\d{4}-\d{2}-\d{2}-\d{6}(\.[A-Za-z0-9]+)?$)"));
    return pattern.match(name).hasMatch();
}

QStringList KeptFiles::remove(const QString& folder)
{
    QStringList failed;
    for (const char* store : {"threads.json", "rules.json", "answers.json"})
        removeFile(folder, QString::fromLatin1(store), failed);
    static const QRegularExpression logFile(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}\.jsonl$)"));
    static const QRegularExpression dayFile(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}\.json$)"));
    removeDayFolder(folder, QStringLiteral("seen"), logFile, failed);
    removeDayFolder(folder, QStringLiteral("days"), dayFile, failed);
    removeDayFolder(folder, QStringLiteral("api-log"), logFile, failed);
    removeFile(folder, QStringLiteral("debug.log"), failed);
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (isSetAsideCopy(entry) || storeTemporary().match(entry).hasMatch() || logTemporary().match(entry).hasMatch())
            removeFile(folder, entry, failed);
    return failed;
}

int KeptFiles::removeStoreTemporaries(const QString& folder)
{
    return removeMatching(folder, storeTemporary(), Linked::followed)
        + removeMatching(folder + QStringLiteral("/days"), dayTemporary(), Linked::refused);
}

int KeptFiles::removeLogTemporaries(const QString& folder)
{
    return removeMatching(folder, logTemporary(), Linked::followed)
        + removeMatching(folder + QStringLiteral("/seen"), dayLogTemporary(), Linked::refused)
        + removeMatching(folder + QStringLiteral("/api-log"), dayLogTemporary(), Linked::refused);
}

} // namespace vesk

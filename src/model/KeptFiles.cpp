#include "model/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vesk {

namespace {

bool exists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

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

void removeDayFolder(const QString& folder, const QString& name, const QRegularExpression& dayFile, QStringList& failed)
{
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (!exists(info))
        return;
    if (info.isSymLink() || !info.isDir()) {
        // Not a folder of the program's own: only the name is ours, so only the link goes.
        removeFile(folder, name, failed);
        return;
    }
    const QDir dir(path);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (dayFile.match(entry).hasMatch() || KeptFiles::isSetAsideCopy(entry))
            removeFile(folder, name + QLatin1Char('/') + entry, failed);
    }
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
        if (isSetAsideCopy(entry))
            removeFile(folder, entry, failed);
    return failed;
}

} // namespace vesk

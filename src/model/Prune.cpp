#include "model/Prune.h"

#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace vesk {

namespace {

// "yyyy-MM-dd" followed by the extension: the only names these folders' owners write.
bool isDayFileName(const QString& name, QLatin1StringView extension)
{
    if (name.size() != 10 + extension.size() || !name.endsWith(extension))
        return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = name[i];
        if (i == 4 || i == 7) {
            if (c != u'-')
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The files of one of the program's folders that pruning may touch: the day-key files
// (`extension`) named before `limit`. A folder that is a link leads elsewhere and is
// not the program's own: nothing in it is touched, and so is a file that is a link.
// What was left alone for that reason is added to `links` (as "seen/" or
// "seen/<name>"). Nothing when the folder is missing or cannot be listed.
QFileInfoList oldDayFiles(const Runtime& runtime, const QString& folderName, QLatin1StringView extension,
                          const QString& limit, QStringList& links)
{
    const QFileInfo folder(runtime.dataPath(folderName));
    if (folder.isSymLink()) {
        links << folderName + QLatin1Char('/');
        return {};
    }
    if (!folder.isDir())
        return {};
    QFileInfoList out;
    const auto entries = QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!(name < limit) || !isDayFileName(name, extension))
            continue;
        if (info.isSymLink())
            links << folderName + QLatin1Char('/') + name;
        else if (info.isFile())
            out << info;
    }
    return out;
}

void thinDayFiles(const Runtime& runtime, const QString& cutoff, QStringList& links)
{
    const QLatin1StringView json(".json");
    for (const QFileInfo& info : oldDayFiles(runtime, QStringLiteral("days"), json, cutoff + json, links)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        DayFile day;
        try {
            day = DayFile::decode(file.readAll());
        } catch (const std::exception&) {
            continue;
        }
        file.close();
        DayFile kept;
        for (const DayEntry& e : day.entries)
            if (e.match.kind == Match::Kind::thread)
                kept.entries.append(e);
        if (kept.entries.size() == day.entries.size() && day.candidates.isEmpty())
            continue;
        // Readers of past days must not go on seeing what was just thinned away.
        if (writeAtomically(kept.encode(), info.filePath()))
            History::dropDay(runtime, info.completeBaseName());
    }
}

// One line for a whole pruning, however many links it met.
void logLinksLeft(Runtime& runtime, const QStringList& links)
{
    if (!links.isEmpty())
        debugLog(runtime, QStringLiteral("pruning left links alone: ") + links.join(QStringLiteral(", ")));
}

} // namespace

void pruneOldLogs(Runtime& runtime, int days)
{
    const QDateTime cutoffDate = runtime.now().toLocalTime().addDays(-qint64(days));
    if (!cutoffDate.isValid())
        return;
    const QString cutoff = dayKey(cutoffDate);
    if (cutoff.isEmpty()) {
        // Past the year 9999 a day has no key: no file sorts before the cut-off, so
        // nothing goes, and the line says so rather than naming no day.
        debugLog(runtime, QStringLiteral("pruned 0 old log files; kept every day: the clock is past the last day key"));
        return;
    }
    int removed = 0;
    QStringList links;
    for (const char* folder : {"seen", "api-log"}) {
        for (const QFileInfo& info :
             oldDayFiles(runtime, QString::fromLatin1(folder), QLatin1StringView(".jsonl"), cutoff, links)) {
            if (QFile::remove(info.filePath()))
                ++removed;
        }
    }
    thinDayFiles(runtime, cutoff, links);
    logLinksLeft(runtime, links);
    // Deleting the user's records must never go unseen: a clock far ahead removes them all.
    debugLog(runtime, QStringLiteral("pruned %1 old log files; kept the days from %2 on").arg(removed).arg(cutoff));
}

void pruneDayFiles(Runtime& runtime, const QString& cutoff)
{
    QStringList links;
    thinDayFiles(runtime, cutoff, links);
    logLinksLeft(runtime, links);
}

} // namespace vesk

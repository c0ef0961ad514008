#include "model/Prune.h"

#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Regular files of the folder (hidden ones included, links not followed).
QFileInfoList regularFiles(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
}

} // namespace

void pruneOldLogs(Runtime& runtime, int days)
{
    const QDateTime cutoffDate = runtime.now().toLocalTime().addDays(-qint64(days));
    if (!cutoffDate.isValid())
        return;
    const QString cutoff = dayKey(cutoffDate);
    int removed = 0;
    for (const char* folder : {"seen", "api-log"}) {
        for (const QFileInfo& info : regularFiles(runtime.dataPath(QLatin1String(folder)))) {
            const QString name = info.fileName();
            if (isDayFileName(name, QLatin1StringView(".jsonl")) && name < cutoff && QFile::remove(info.filePath()))
                ++removed;
        }
    }
    // Deleting the user's records must never go unseen: a clock far ahead removes them all.
    debugLog(runtime, QStringLiteral("pruned %1 old log files; kept the days from %2 on").arg(removed).arg(cutoff));
    pruneDayFiles(runtime, cutoff);
}

void pruneDayFiles(const Runtime& runtime, const QString& cutoff)
{
    const QString folder = runtime.dataPath(QStringLiteral("days"));
    if (!QFileInfo(folder).isDir())
        return;
    const QString limit = cutoff + QStringLiteral(".json");
    bool thinned = false;
    for (const QFileInfo& info : regularFiles(folder)) {
        const QString name = info.fileName();
        if (!(name < limit) || !isDayFileName(name, QLatin1StringView(".json")))
            continue;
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
        thinned = writeAtomically(kept.encode(), info.filePath()) || thinned;
    }
    // Readers of past days must not go on seeing what was just thinned away.
    if (thinned)
        History::clearDayCache();
}

} // namespace vesk

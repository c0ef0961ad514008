#include "backend/RequestLog.h"

#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"

namespace vesk {

QString RequestLog::fileFor(const Runtime& runtime, const QDateTime& moment)
{
    return runtime.dataPath(QStringLiteral("api-log/") + dayKey(moment) + QStringLiteral(".jsonl"));
}

void RequestLog::writeLog(Runtime& runtime, const ClaudeLogLine& line)
{
    QByteArray bytes = line.line();
    bytes += '\n';
    // The day is that of the moment of writing, not that of the request.
    appendToFile(runtime, std::move(bytes), fileFor(runtime, runtime.now()));
}

bool RequestLog::forgetLog(Runtime& runtime, const QDateTime& cutoff)
{
    bool forgotten = true;
    for (const QString& day : dayKeysBetween(cutoff, runtime.now())) {
        forgotten &= rewriteLinesAndWait(runtime, runtime.dataPath(QStringLiteral("api-log/") + day + QStringLiteral(".jsonl")),
                                         [cutoff](QStringView line) { return keepsLine(line, cutoff); });
    }
    return forgotten;
}

bool RequestLog::keepsLine(QStringView line, const QDateTime& cutoff)
{
    const auto decoded = ClaudeLogLine::fromLine(line.toUtf8());
    if (!decoded)
        return true;
    return decoded->at < cutoff;
}

} // namespace vesk

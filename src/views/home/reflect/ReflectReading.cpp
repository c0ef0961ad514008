#include "views/home/reflect/ReflectReading.h"

#include "model/AppState.h"
#include "model/History.h"
#include "model/Runtime.h"

namespace vesk {

ReflectData readReflectData(const Runtime& runtime, const QList<WorkThread>& threads, const AppState& state)
{
    const auto readDay = [&runtime](const QString& day) {
        ReflectData::DayRead read;
        if (auto file = History::loadDay(runtime, day))
            read.entries = std::move(file->entries);
        for (const History::ThreadDay& td : History::threadDays(runtime, day, read.entries))
            read.threadDays.append({td.threadID, td.seconds});
        return read;
    };
    return ReflectData::build(threads, state.pickUps(), runtime.now(), History::dayNames(runtime, 14), readDay);
}

} // namespace vesk

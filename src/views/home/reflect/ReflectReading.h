#pragma once

#include "views/home/reflect/ReflectData.h"

#include <QList>

namespace vesk {

class AppState;
class Runtime;

// The look back of the last 14 days as the data folder holds it now: day files and
// seen logs read through History (past days from its cache), pick-ups from the state.
ReflectData readReflectData(const Runtime& runtime, const QList<WorkThread>& threads, const AppState& state);

} // namespace vesk

#pragma once

namespace vesk {

// Registers the views' QML types (import Vesk.Views): the environment, the view models
// and every component file of the views. Safe to call more than once.
void registerViewTypes();

} // namespace vesk

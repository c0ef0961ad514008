#pragma once

namespace vesk {

// Registers the account views' QML types (import Vesk.Account): the view models and
// every component file of the account views. Safe to call more than once.
void registerAccountTypes();

} // namespace vesk

#pragma once

namespace vesk {

// Registers the setup's QML module "Vesk.Setup" (and the account panels it shows) once.
void registerSetupTypes();

} // namespace vesk

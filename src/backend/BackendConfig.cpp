#include "backend/BackendConfig.h"

#include "BackendBuildSettings.h"

namespace vesk {

BackendConfig BackendConfig::build()
{
    return {QStringLiteral(VESK_BACKEND_ADDRESS), QStringLiteral(VESK_BACKEND_PUBLISHABLE_KEY)};
}

} // namespace vesk

#include "views/account/ProblemLine.h"

#include "texts/EngineSentences.h"

namespace vesk {

QString problemLineText(const std::optional<AuthError>& problem)
{
    if (!problem)
        return {};
    return authErrorMessage(*problem).value_or(QString());
}

} // namespace vesk

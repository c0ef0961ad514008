#include "shell/Sentences.h"

#include "views/threads/PlaceTexts.h"

namespace vesk {

QString rememberingText(const QString& app, const QString& bundleID, const std::optional<QString>& place)
{
    if (place)
        return QStringLiteral("Remembering ") + QChar(0x2068) + *place + QChar(0x2069);
    return QStringLiteral("Remembering ") + shortAppName(app, bundleID);
}

} // namespace vesk

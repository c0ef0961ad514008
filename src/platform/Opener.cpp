#include "platform/Opener.h"

#include <QDir>
#include <QFileInfo>

namespace vesk {

QString Opener::insideFolder(const QString& path, const QString& root)
{
    if (path.isEmpty() || root.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    const QString folder = QFileInfo(root).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || target.isEmpty())
        return {};
    if (target == folder || target.startsWith(folder == QStringLiteral("/") ? folder : folder + QLatin1Char('/')))
        return target;
    return {};
}

} // namespace vesk

#include "platform/linux/DesktopOpener.h"

#include <QDesktopServices>

namespace vesk {

void DesktopOpener::openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}

} // namespace vesk

#include "views/account/OpenMail.h"

#include "platform/AppCatalog.h"
#include "platform/Opener.h"
#include "views/account/EmailAddress.h"

#include <QUrl>

namespace vesk {

void openMail(const QString& address, Opener& opener, AppCatalog& catalog)
{
    if (isGmailAddress(address)) {
        opener.openUrl(QUrl(QString::fromLatin1(kGmailWebAddress)));
        return;
    }
    const QString mail = QString::fromLatin1(kMailAppID);
    if (catalog.application(mail))
        catalog.launch(mail, {});
}

} // namespace vesk

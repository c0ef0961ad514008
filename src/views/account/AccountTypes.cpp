#include "views/account/AccountTypes.h"

#include "views/account/AccountSettings.h"
#include "views/account/EmailChangePanel.h"
#include "views/account/FeedbackLink.h"
#include "views/account/InlineName.h"
#include "views/account/ResendButton.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>

namespace vesk {

void registerAccountTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* uri = "Vesk.Account";
    const QString byHosts = QStringLiteral("Made by the window that hosts the view");
    qmlRegisterUncreatableType<SignInPanel>(uri, 1, 0, "SignInPanelModel", byHosts);
    qmlRegisterUncreatableType<YoureInPanel>(uri, 1, 0, "YoureInPanelModel", byHosts);
    qmlRegisterUncreatableType<AccountSettings>(uri, 1, 0, "AccountSettingsModel", byHosts);
    qmlRegisterUncreatableType<EmailChangePanel>(uri, 1, 0, "EmailChangePanelModel", byHosts);
    qmlRegisterUncreatableType<FeedbackLink>(uri, 1, 0, "FeedbackLinkModel", byHosts);
    qmlRegisterUncreatableType<InlineName>(uri, 1, 0, "InlineNameModel", byHosts);
    qmlRegisterUncreatableType<ResendButton>(uri, 1, 0, "ResendButtonModel", byHosts);
    QDirIterator it(QStringLiteral(":/vesk/account/qml"), {QStringLiteral("*.qml")});
    while (it.hasNext()) {
        const QString path = it.next();
        qmlRegisterType(QUrl(QStringLiteral("qrc") + path), uri, 1, 0, QFileInfo(path).baseName().toUtf8().constData());
    }
}

} // namespace vesk

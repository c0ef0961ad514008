#include "views/setup/SetupTypes.h"

#include "views/account/AccountTypes.h"
#include "views/setup/SetupThread.h"
#include "views/setup/SetupView.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>

namespace vesk {

void registerSetupTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAccountTypes();
    const char* uri = "Vesk.Setup";
    qmlRegisterUncreatableType<SetupView>(uri, 1, 0, "SetupViewModel", QStringLiteral("Made by the shell"));
    qmlRegisterType<SetupThread>(uri, 1, 0, "SetupThread");
    QDirIterator it(QStringLiteral(":/vesk/setup/qml"), {QStringLiteral("*.qml")});
    while (it.hasNext()) {
        const QString path = it.next();
        qmlRegisterType(QUrl(QStringLiteral("qrc") + path), uri, 1, 0, QFileInfo(path).baseName().toUtf8().constData());
    }
}

} // namespace vesk

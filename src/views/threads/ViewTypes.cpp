#include "views/threads/ViewTypes.h"

#include "views/threads/TabFixer.h"
#include "views/threads/ViewEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>

namespace vesk {

void registerViewTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* uri = "Vesk.Views";
    qmlRegisterUncreatableType<ViewEnvironment>(uri, 1, 0, "ViewEnvironment",
        QStringLiteral("The hosting window holds the environment"));
    qmlRegisterUncreatableType<TabFixer>(uri, 1, 0, "TabFixer", QStringLiteral("Made by the Home window"));
    // Every component file of the views becomes a type of the module.
    QDirIterator it(QStringLiteral(":/vesk/views/qml"), {QStringLiteral("*.qml")});
    while (it.hasNext()) {
        const QString path = it.next();
        qmlRegisterType(QUrl(QStringLiteral("qrc") + path), uri, 1, 0, QFileInfo(path).baseName().toUtf8().constData());
    }
}

} // namespace vesk

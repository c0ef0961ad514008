#include "views/threads/ViewTypes.h"

#include "views/cards/AllClosedBlock.h"
#include "views/cards/CardLooks.h"
#include "views/cards/FlowButtons.h"
#include "views/cards/ResumeModel.h"
#include "views/cards/ThreadChoice.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/TabFixer.h"
#include "views/threads/TabRings.h"
#include "views/threads/TakeKeyboard.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/ThreadTexts.h"
#include "views/threads/TrailList.h"
#include "views/threads/TrailRow.h"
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
    const QString byModels = QStringLiteral("Made by the view models");
    qmlRegisterUncreatableType<TabFixer>(uri, 1, 0, "TabFixer", byModels);
    qmlRegisterUncreatableType<OpenThreadID>(uri, 1, 0, "OpenThreadID", byModels);
    qmlRegisterUncreatableType<ThreadTabs>(uri, 1, 0, "ThreadTabsModel", byModels);
    qmlRegisterUncreatableType<TrailList>(uri, 1, 0, "TrailListModel", byModels);
    qmlRegisterUncreatableType<TrailRow>(uri, 1, 0, "TrailRowModel", byModels);
    qmlRegisterUncreatableType<NoteLine>(uri, 1, 0, "NoteLineModel", byModels);
    qmlRegisterUncreatableType<FlowButtons>(uri, 1, 0, "FlowButtonsModel", byModels);
    qmlRegisterUncreatableType<ThreadChoice>(uri, 1, 0, "ThreadChoiceModel", byModels);
    qmlRegisterUncreatableType<AllClosedBlock>(uri, 1, 0, "AllClosedBlockModel", byModels);
    qmlRegisterUncreatableType<ResumeModel>(uri, 1, 0, "ResumeModel", byModels);
    qmlRegisterType<TakeKeyboard>(uri, 1, 0, "TakeKeyboard");
    qmlRegisterType<TabRings>(uri, 1, 0, "TabRings");
    registerCardTypes(uri);
    qmlRegisterSingletonType<ThreadTexts>(uri, 1, 0, "ThreadTexts",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new ThreadTexts; });
    // Every component file of the views becomes a type of the module.
    QDirIterator it(QStringLiteral(":/vesk/views/qml"), {QStringLiteral("*.qml")});
    while (it.hasNext()) {
        const QString path = it.next();
        qmlRegisterType(QUrl(QStringLiteral("qrc") + path), uri, 1, 0, QFileInfo(path).baseName().toUtf8().constData());
    }
}

} // namespace vesk

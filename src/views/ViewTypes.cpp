#include "views/ViewTypes.h"

#include "views/threads/DayLine.h"
#include "views/setup/AIChatRows.h"
#include "views/setup/DescribeView.h"
#include "views/setup/SeesIllustration.h"
#include "views/threads/HomeThreadRow.h"
#include "views/threads/LookingSwitch.h"
#include "views/threads/NestedTabsItem.h"
#include "views/cards/AllClosedBlock.h"
#include "views/cards/CardLooks.h"
#include "views/cards/FlowButtons.h"
#include "views/cards/NotedToday.h"
#include "views/cards/ResumeModel.h"
#include "views/cards/ThreadChoice.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/SlidingChoice.h"
#include "views/threads/TabFixer.h"
#include "views/threads/OtherThreadRow.h"
#include "views/threads/RestingFold.h"
#include "views/threads/TabRings.h"
#include "views/account/PressOutside.h"
#include "views/threads/TakeKeyboard.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadName.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/ThreadTexts.h"
#include "views/threads/TrailList.h"
#include "views/threads/TrailRow.h"
#include "views/threads/ViewEnvironment.h"
#include "views/threads/WhereThingsGo.h"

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
    qmlRegisterUncreatableType<SlidingChoice>(uri, 1, 0, "SlidingChoiceModel", byModels);
    qmlRegisterUncreatableType<DayLine>(uri, 1, 0, "DayLineModel", byModels);
    qmlRegisterUncreatableType<WhereThingsGo>(uri, 1, 0, "WhereThingsGoModel", byModels);
    qmlRegisterType<NestedTabsItem>(uri, 1, 0, "NestedTabs");
    qmlRegisterUncreatableType<LookingSwitch>(uri, 1, 0, "LookingSwitchModel", byModels);
    qmlRegisterUncreatableType<ThreadName>(uri, 1, 0, "ThreadNameModel", byModels);
    qmlRegisterUncreatableType<ThreadHero>(uri, 1, 0, "ThreadHeroModel", byModels);
    qmlRegisterUncreatableType<OtherThreadRow>(uri, 1, 0, "OtherThreadRowModel", byModels);
    qmlRegisterUncreatableType<HomeThreadRow>(uri, 1, 0, "HomeThreadRowModel", byModels);
    qmlRegisterUncreatableType<RestingFold>(uri, 1, 0, "RestingFoldModel", byModels);
    qmlRegisterUncreatableType<FlowButtons>(uri, 1, 0, "FlowButtonsModel", byModels);
    qmlRegisterUncreatableType<ThreadChoice>(uri, 1, 0, "ThreadChoiceModel", byModels);
    qmlRegisterUncreatableType<AllClosedBlock>(uri, 1, 0, "AllClosedBlockModel", byModels);
    qmlRegisterUncreatableType<ResumeModel>(uri, 1, 0, "ResumeModel", byModels);
    qmlRegisterUncreatableType<NotedToday>(uri, 1, 0, "NotedTodayModel", byModels);
    qmlRegisterType<TakeKeyboard>(uri, 1, 0, "TakeKeyboard");
    qmlRegisterType<PressOutside>(uri, 1, 0, "PressOutside");
    qmlRegisterType<TabRings>(uri, 1, 0, "TabRings");
    registerCardTypes(uri);
    // The AI chat rows, "Describe my work" and the drawing of what is seen (components in qrc:/vesk/views/setup).
    qmlRegisterType<AIChatRows>(uri, 1, 0, "AIChatRowsModel");
    qmlRegisterUncreatableType<DescribeView>(uri, 1, 0, "DescribeViewModel", byModels);
    qmlRegisterSingletonType<SeesIllustration>(uri, 1, 0, "SeesIllustrationData",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new SeesIllustration; });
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

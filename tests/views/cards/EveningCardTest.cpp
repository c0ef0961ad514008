// The evening card driven through its QML as the user would: keys and clicks under
// the test display, checked on the model, the stores and the program's actions.
#include "model/AppState.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "shell/ClosesItself.h"
#include "shell/design/Theme.h"
#include "sorting/BrainFixture.h"
#include "views/cards/EveningActions.h"
#include "views/cards/EveningView.h"
#include "views/threads/ViewEnvironment.h"
#include "views/threads/ViewTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

struct EveningCardFixture : ::testing::Test {
    BrainFixture f;
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    std::unique_ptr<AppState> state;
    EveningActions actions;
    std::unique_ptr<EveningView> model;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> card;
    QStringList calls;

    EveningCardFixture()
    {
        theme.install(engine);
        registerViewTypes();
        registerShellQmlTypes();
        ClosesItself::setDefaultContext({&f.delays, nullptr, [] { return false; }});
        f.start();
        state = std::make_unique<AppState>(f.t.rt());
        actions.goodNightAction = [this] { calls.append(QStringLiteral("goodNight")); };
        actions.pickUpAction = [this](const WorkThread& t) { calls.append(QStringLiteral("pickUp ") + t.id); };
        model = std::make_unique<EveningView>(f.t.rt(), *f.brain, *f.store, *state, actions);
        for (const char* id : {"a", "b"}) {
            WorkThread t = makeThreadRecord(QString::fromLatin1(id), QString::fromLatin1(id).toUpper());
            QList<WorkThread> all = f.store->threads();
            all.append(t);
            f.store->setThreads(all);
            DayEntry e;
            e.start = f.t.clock.now();
            e.app = QStringLiteral("Editor");
            e.bundleID = QStringLiteral("org.example.Editor");
            e.title = QString::fromLatin1(id) + QStringLiteral(".txt");
            e.match = threadMatch(QString::fromLatin1(id), Match::Label::confirmed, 1, QStringLiteral("rule"));
            f.brain->dayLog().day().entries.append(e);
        }
        f.brain->dayLog().save();

        ViewEnvironment::of(window).setInCard(true);
        window.resize(520, 700);
        window.show();
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QQmlComponent component(&engine, EveningView::viewSource());
        card.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())}})));
        EXPECT_TRUE(card) << component.errorString().toStdString();
        if (card) {
            card->setParentItem(window.contentItem());
            card->setWidth(520);
            card->forceActiveFocus();
        }
        settle();
    }

    ~EveningCardFixture() override
    {
        card.reset();
        model.reset();
        ClosesItself::setDefaultContext({});
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    QQuickItem* find(const QString& name, int nth = 0)
    {
        int seen = 0;
        QList<QQuickItem*> todo{card.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == name && item->isVisible() && seen++ == nth)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&window, *c);
    }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(&window, Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        settle();
    }
};

} // namespace

TEST_F(EveningCardFixture, ReturnClosesTheDayOnlyWhileNoFieldIsOpenAndNoRowHasTheKeyboard)
{
    ASSERT_TRUE(card);
    // A row with the keyboard takes Return itself and picks its thread up.
    QQuickItem* row = find(QStringLiteral("eveningRow"));
    ASSERT_TRUE(row);
    row->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp a")});
    EXPECT_FALSE(state->today().closedAt);

    // With a note field open, Return writes the note and leaves the day open.
    model->openNoteField(QStringLiteral("b"));
    settle();
    ASSERT_EQ(model->focusedField(), QStringLiteral("b"));
    type("Call Anna");
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->noteForNextTime(), QStringLiteral("Call Anna"));
    EXPECT_FALSE(state->today().closedAt);

    // Nothing open: Return presses "See you tomorrow".
    card->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(state->today().closedAt);
    EXPECT_TRUE(find(QStringLiteral("eveningDone")));
}

TEST_F(EveningCardFixture, EscapeInTheNoteFieldKeepsTheTextAndWritesNothing)
{
    ASSERT_TRUE(card);
    model->openNoteField(QStringLiteral("a"));
    settle();
    type("Half done");
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f.store->threadWithID(QStringLiteral("a"))->noteForNextTime());
    EXPECT_FALSE(find(QStringLiteral("noteField")));
    model->openNoteField(QStringLiteral("a"));
    settle();
    QQuickItem* field = find(QStringLiteral("noteField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Half done"));
}

TEST_F(EveningCardFixture, TheHoveredRowsCloseButtonClosesItsThread)
{
    ASSERT_TRUE(card);
    model->setHover(true, QStringLiteral("b"));
    settle();
    click(find(QStringLiteral("closeButton")));
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("closed"));
    EXPECT_TRUE(find(QStringLiteral("undoButton")));
    click(find(QStringLiteral("undoButton")));
    EXPECT_EQ(f.store->threadWithID(QStringLiteral("b"))->status, QStringLiteral("open"));
}

TEST_F(EveningCardFixture, TheDayClosedHereClosesTheCardFiveSecondsLater)
{
    ASSERT_TRUE(card);
    click(find(QStringLiteral("closeDayButton")));
    ASSERT_TRUE(model->done());
    f.delays.advance(4.9);
    EXPECT_TRUE(calls.isEmpty());
    f.delays.advance(0.2);
    EXPECT_EQ(calls, QStringList{QStringLiteral("goodNight")});
}

TEST_F(EveningCardFixture, ADayClosedEarlierShowsTheDoneStateAndStays)
{
    ASSERT_TRUE(card);
    state->editToday([&](Day& d) { d.closedAt = f.t.clock.now(); });
    settle();
    EXPECT_TRUE(find(QStringLiteral("eveningDone")));
    f.delays.advance(30);
    EXPECT_TRUE(calls.isEmpty());
    click(find(QStringLiteral("backButton")));
    EXPECT_TRUE(find(QStringLiteral("eveningMain")));
}

// The Sees tab's page driven through its QML: the page makes its model through the
// Home window's root, the sections come and go with their lists, and the buttons and
// the field act on the model.
#include "HomeGuiFixture.h"
#include "design/KeyboardKeeper.h"
#include "support/KeyboardPlace.h"
#include "model/AppState.h"
#include "model/RuleBook.h"
#include "model/SeenLog.h"
#include "platform/fake/FakeOpener.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeView.h"
#include "views/home/sees/SeesTabView.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct SeesTabPageTest : HomeGuiFixture, BrainFixture {
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeView> home;
    FakeOpener opener;
    QPointer<SeesTabView> made;
    QStringList shownNames;
    // The user's choice that makes Chromium show its pages.
    std::optional<bool> fix = false;
    QList<bool> switched;

    SeesTabPageTest()
    {
        // As the Home window is watched: a control that goes hands the keyboard on.
        KeyboardKeeper::watch(&(HomeGuiFixture::window));
        start();
        state = std::make_unique<AppState>(t.rt());
        HomeView::Actions hooks;
        hooks.pages[HomeView::sees] = [this](QObject* parent) -> QObject* {
            SeesTabView::Actions actions;
            actions.opener = &opener;
            actions.showName = [this](const QString& bundleID, const QString& app) {
                shownNames << bundleID + QLatin1Char(':') + app;
            };
            actions.pagesShown = [this](const QString& bundleID) {
                return bundleID == QLatin1String("org.chromium.Chromium") ? fix : std::nullopt;
            };
            actions.showPages = [this](const QString&, bool on) {
                switched.append(on);
                fix = on;
                return true;
            };
            made = new SeesTabView(t.rt(), *layer, *brain, actions, parent);
            return made.data();
        };
        home = std::make_unique<HomeView>(
            t.rt(), HomeView::Stores{*brain, *store, *state, *layer, nullptr}, std::move(hooks), HomeView::sees);
    }
    ~SeesTabPageTest() override
    {
        root.reset();
        home.reset();
    }

    QQuickItem* showPage(int width)
    {
        HomeGuiFixture::window.resize(width, 600);
        QQuickItem* r = make("SeesTabPage { width: " + QByteArray::number(width) + " }",
            {{QStringLiteral("home"), QVariant::fromValue<QObject*>(home.get())}});
        QTest::qWait(30);
        return r;
    }
    QQuickItem* named(const QString& name, QQuickItem* under = nullptr)
    {
        QList<QQuickItem*> todo{under ? under : root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    bool shown(const QString& name)
    {
        QQuickItem* item = named(name);
        return item && item->isVisible();
    }
};

TEST_F(SeesTabPageTest, OptionalSectionsFollowTheirListsAndThePageGoesWithItsModel)
{
    ASSERT_TRUE(showPage(700));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parent(), root.get());
    for (const char* always : {"logSection", "aiChatsSection", "appsSection", "sitesSection"})
        EXPECT_TRUE(shown(QString::fromLatin1(always))) << always;
    EXPECT_FALSE(shown(QStringLiteral("readersSection")));
    EXPECT_FALSE(shown(QStringLiteral("leftAloneSection")));
    const double bare = root->implicitHeight();

    layer->markHidesNames(QStringLiteral("md.obsidian"), QStringLiteral("Obsidian"));
    Rule rule;
    rule.bundleID = QStringLiteral("com.google.Chrome");
    rule.place = QStringLiteral("news.example.com");
    rule.confirmed = true;
    rule.at = t.clock.now();
    brain->rules().rules().append(rule);
    emit brain->undoOfferChanged();
    QTest::qWait(30);
    EXPECT_TRUE(shown(QStringLiteral("readersSection")));
    EXPECT_TRUE(shown(QStringLiteral("leftAloneSection")));
    EXPECT_GT(root->implicitHeight(), bare);

    click(named(QStringLiteral("remove"), named(QStringLiteral("leftAloneRow-0"))));
    QTest::qWait(30);
    EXPECT_TRUE(brain->rules().rules().isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("leftAloneSection")));

    root.reset();
    EXPECT_TRUE(made.isNull());
}

TEST_F(SeesTabPageTest, TheHomeWindowShowsThePageOnItsTab)
{
    HomeGuiFixture::window.resize(1040, 600);
    ASSERT_TRUE(make("HomeView { width: 1040; height: 600 }",
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(home.get())}}));
    QTest::qWait(30);
    ASSERT_TRUE(made);
    EXPECT_TRUE(shown(QStringLiteral("logSection")));
    home->selectTab(HomeView::home);
    QTest::qWait(30);
    EXPECT_TRUE(made.isNull()) << "the page's model goes with the page";
    home->selectTab(HomeView::sees);
    QTest::qWait(30);
    EXPECT_FALSE(made.isNull()) << "and a fresh one comes with it again";
}

TEST_F(SeesTabPageTest, TypingASiteAndReturnAddsItAndItsButtonRemovesIt)
{
    layer->setSkipSites({});
    ASSERT_TRUE(showPage(700));
    QQuickItem* add = named(QStringLiteral("add"));
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled());

    QQuickItem* field = named(QStringLiteral("siteField"));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    for (const char c : std::string("WWW.Shop.example.com/cart"))
        QTest::keyClick(&(HomeGuiFixture::window), c);
    EXPECT_TRUE(add->isEnabled());
    QTest::keyClick(&(HomeGuiFixture::window), Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_EQ(layer->skipSites(), QStringList{QStringLiteral("shop.example.com")});
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_FALSE(add->isEnabled());

    QQuickItem* row = named(QStringLiteral("site-shop.example.com"));
    ASSERT_TRUE(row);
    click(named(QStringLiteral("remove"), row));
    QTest::qWait(30);
    EXPECT_TRUE(layer->skipSites().isEmpty());
    EXPECT_FALSE(named(QStringLiteral("site-shop.example.com")));
}

TEST_F(SeesTabPageTest, LogLineStandsBesideItsButtonsOnlyWhenTheyFit)
{
    ASSERT_TRUE(showPage(1000));
    QQuickItem* text = named(QStringLiteral("logText"));
    QQuickItem* buttons = named(QStringLiteral("logButtons"));
    ASSERT_TRUE(text && buttons);
    EXPECT_LT(buttons->y(), text->y() + text->height()) << "one row";
    EXPECT_GT(buttons->x(), text->x() + text->width());

    ASSERT_TRUE(showPage(480));
    text = named(QStringLiteral("logText"));
    buttons = named(QStringLiteral("logButtons"));
    EXPECT_GE(buttons->y(), text->y() + text->height() + 10) << "buttons under the text";
    EXPECT_DOUBLE_EQ(buttons->x(), 0.0);

    click(named(QStringLiteral("showLog")));
    EXPECT_EQ(opener.folders.size(), 1) << "nothing seen yet today: the seen folder";
}

// The rows of apps that hide their window names: pointing at the name, switching the
// reader and stopping it each reach the seeing layer through the row's own buttons.
TEST_F(SeesTabPageTest, AReaderRowsButtonsPointSwitchAndStop)
{
    layer->markHidesNames(QStringLiteral("md.obsidian"), QStringLiteral("Obsidian"));
    NameReader reader;
    reader.app = QStringLiteral("Agenda");
    reader.shownAt = t.clock.now();
    reader.example = QStringLiteral("Weekly review");
    layer->setReaders({{QStringLiteral("com.momenta.agenda.macos"), reader}});
    ASSERT_TRUE(showPage(900));

    // Not taught yet: the one button points at the name.
    QQuickItem* untaught = named(QStringLiteral("readerRow-md.obsidian"));
    ASSERT_TRUE(untaught);
    EXPECT_FALSE(named(QStringLiteral("remember"), untaught)->isVisible());
    click(named(QStringLiteral("point"), untaught));
    EXPECT_EQ(shownNames, QStringList{QStringLiteral("md.obsidian:Obsidian")});

    // Taught: the switch turns the reader off and on, the stop button forgets it.
    QQuickItem* taught = named(QStringLiteral("readerRow-com.momenta.agenda.macos"));
    ASSERT_TRUE(taught);
    click(named(QStringLiteral("remember"), taught));
    QTest::qWait(30);
    EXPECT_FALSE(layer->readers().value(QStringLiteral("com.momenta.agenda.macos")).on);
    taught = named(QStringLiteral("readerRow-com.momenta.agenda.macos"));
    click(named(QStringLiteral("remember"), taught));
    QTest::qWait(30);
    EXPECT_TRUE(layer->readers().value(QStringLiteral("com.momenta.agenda.macos")).on);
    taught = named(QStringLiteral("readerRow-com.momenta.agenda.macos"));
    click(named(QStringLiteral("stop"), taught));
    QTest::qWait(30);
    EXPECT_FALSE(layer->readers().contains(QStringLiteral("com.momenta.agenda.macos")));
}

// Today's log opens in the text editor; without one, the file is shown in its folder.
TEST_F(SeesTabPageTest, TodaysLogOpensAsTextOrIsShownInItsFolder)
{
    const QString file = SeenLog::seenFile(t.rt(), t.clock.now());
    QDir().mkpath(QFileInfo(file).absolutePath());
    writeFile(file, "{}\n");
    ASSERT_TRUE(showPage(900));
    click(named(QStringLiteral("showLog")));
    EXPECT_EQ(opener.textFiles.size(), 1);
    EXPECT_TRUE(opener.revealed.isEmpty());

    opener.noTextEditor = true;
    click(named(QStringLiteral("showLog")));
    EXPECT_EQ(opener.textFiles.size(), 1);
    EXPECT_EQ(opener.revealed, QStringList{file});
}

} // namespace

// A browser that hides its pages: the top of the page says so, and its button (by pointer
// and by keyboard) makes the browser show them and takes that back; the keyboard stays
// on the button as its text changes.
TEST_F(SeesTabPageTest, TheBrowserLineAndItsButtonFollowTheLayerAndTheChoice)
{
    ASSERT_TRUE(showPage(700));
    EXPECT_FALSE(shown(QStringLiteral("browserLine")));

    const QString id = QStringLiteral("org.chromium.Chromium");
    workspace.front = RunningApp{QStringLiteral("Chromium"), id, 210, 8};
    BrainFixture::window.setWindow(210, QStringLiteral("Salary talk notes - Chromium"));
    browsers.setFrontTab(id, FrontTabAnswer{QString(), QString(), true});
    for (int i = 0; i < 10 && !layer->hiddenPages(); ++i) {
        t.clock.advance(1);
        layer->tick();
        accessibility.flush();
        browser.flush();
        settle();
    }
    ASSERT_TRUE(layer->hiddenPages());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("browserLine")); }));
    QQuickItem* text = named(QStringLiteral("browserText"));
    QQuickItem* button = named(QStringLiteral("browserButton"));
    ASSERT_TRUE(text && button);
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("Chromium does not show its pages")));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Show Chromium's pages to Vesk"));

    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->property("text").toString() == QStringLiteral("Undo"); }));
    EXPECT_EQ(switched, QList<bool>{true});

    // The keyboard: the button takes it and Space presses it.
    button->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EQ(HomeGuiFixture::window.activeFocusItem(), button);
    QTest::keyClick(&(HomeGuiFixture::window), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return button->property("text").toString() == QStringLiteral("Show Chromium's pages to Vesk"); }));
    EXPECT_EQ(switched, (QList<bool>{true, false}));
    EXPECT_EQ(HomeGuiFixture::window.activeFocusItem(), button) << "the keyboard stays on the button";
}

namespace {

// The page in the Home window, scrolled by the window's own scroller; rows of tabs left
// alone and sites never noted far enough down that the page must scroll to them.
struct SeesKeyboardTest : SeesTabPageTest {
    QQuickItem* scroller = nullptr;

    void addLeftAlone(const QStringList& places)
    {
        for (const QString& place : places) {
            Rule rule;
            rule.bundleID = QStringLiteral("com.google.Chrome");
            rule.place = place;
            rule.confirmed = true;
            rule.at = t.clock.now();
            brain->rules().rules().append(rule);
        }
        emit brain->undoOfferChanged();
    }
    bool showInHome()
    {
        HomeGuiFixture::window.resize(1040, 420);
        if (!make("HomeView { width: 1040; height: 420 }",
                {{QStringLiteral("model"), QVariant::fromValue<QObject*>(home.get())}}))
            return false;
        scroller = named(QStringLiteral("pageScroller"));
        HomeGuiFixture::window.requestActivate();
        return scroller && QTest::qWaitForWindowActive(&(HomeGuiFixture::window))
            && QTest::qWaitFor([this] { return named(QStringLiteral("sitesSection")) != nullptr; });
    }
    qreal scrolled() const { return scroller->property("contentY").toReal(); }
    void press(Qt::Key key) { QTest::keyClick(&(HomeGuiFixture::window), key); }
    // Puts the keyboard on `control` as Tab would, and lets the page scroll to it.
    void tabTo(QQuickItem* control)
    {
        ASSERT_TRUE(control);
        control->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_EQ(HomeGuiFixture::window.activeFocusItem(), control);
        ASSERT_TRUE(drawn());
    }
    // After the keyboard settled, Tab, Shift+Tab and a letter keep it on a named control
    // that shows (never the root, never a field that went).
    void keysKeepItShown()
    {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab, Qt::Key_K}) {
            press(key);
            EXPECT_TRUE(keyboardSettlesOnAShownControl(HomeGuiFixture::window)) << "after key " << key;
        }
    }
};

} // namespace

// A row's "Remove" pressed by key: the keyboard goes to the section's heading, never to
// the "Remove" of another tab that a second press would take; with the last row gone,
// to the next section's heading. It shows, and the next keys go on from there.
TEST_F(SeesKeyboardTest, RemovingALeftAloneTabByKeyGivesTheKeyboardToTheSectionsHeading)
{
    addLeftAlone({QStringLiteral("a.example.com"), QStringLiteral("b.example.com"), QStringLiteral("c.example.com")});
    ASSERT_TRUE(showInHome());
    ASSERT_TRUE(QTest::qWaitFor([this] { return named(QStringLiteral("leftAloneRow-2")) != nullptr; }));
    struct Case {
        const char* what;
        int row;
        Qt::Key key;
    };
    const Case cases[] = {{"the middle row, Space", 1, Qt::Key_Space}, {"the last row, Return", 1, Qt::Key_Return},
        {"the only row left, Space", 0, Qt::Key_Space}};
    const QString heading = SeesTabView::leftAloneTitle();
    qsizetype left = brain->rules().rules().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* row = named(QStringLiteral("leftAloneRow-") + QString::number(c.row));
        ASSERT_TRUE(row);
        tabTo(named(QStringLiteral("remove"), row));
        ASSERT_GT(scrolled(), 0) << "the window is tall enough to show the row without scrolling";
        press(c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return brain->rules().rules().size() == left - 1; }));
        --left;
        EXPECT_TRUE(keyboardSettlesOnAShownControl(HomeGuiFixture::window));
        const QString expected = left > 0 ? heading : SeesTabView::sitesTitle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardName(HomeGuiFixture::window) == expected; }, 5000))
            << keyboardName(HomeGuiFixture::window).toStdString();
        ASSERT_TRUE(drawn());
        keysKeepItShown();
    }
    EXPECT_FALSE(shown(QStringLiteral("leftAloneSection")));
}

// A skipped site's remove pressed by key, and a site added by key: the keyboard goes to
// the field that adds a site (never to another site's "Remove"), which shows, and adding
// keeps it in the field, ready for the next site.
TEST_F(SeesKeyboardTest, RemovingAndAddingSitesByKeyKeepsTheKeyboardInTheSiteField)
{
    layer->setSkipSites({QStringLiteral("a.example.com"), QStringLiteral("b.example.com"), QStringLiteral("c.example.com")});
    addLeftAlone({QStringLiteral("news.example.com")});
    ASSERT_TRUE(showInHome());
    for (const char* site : {"b.example.com", "c.example.com", "a.example.com"}) {
        SCOPED_TRACE(site);
        QQuickItem* row = named(QStringLiteral("site-") + QString::fromLatin1(site));
        ASSERT_TRUE(row);
        tabTo(named(QStringLiteral("remove"), row));
        press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !layer->skipSites().contains(QString::fromLatin1(site)); }));
        EXPECT_TRUE(keyboardSettlesOnAShownControl(HomeGuiFixture::window));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return HomeGuiFixture::window.activeFocusItem() == named(QStringLiteral("siteField"));
        }, 5000)) << keyboardName(HomeGuiFixture::window).toStdString();
        ASSERT_TRUE(drawn());
        // The keys below type into the field: it is emptied for the next site.
        keysKeepItShown();
        QTest::keyClick(&(HomeGuiFixture::window), Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
    }
    EXPECT_TRUE(layer->skipSites().isEmpty());

    // Adding by key: Return in the field adds the site and the keyboard stays in the
    // field, which still shows; the new row's remove is reached by Shift+Tab.
    QQuickItem* field = named(QStringLiteral("siteField"));
    tabTo(field);
    // What the keys above typed into it goes first.
    QTest::keyClick(&(HomeGuiFixture::window), Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    for (const char c : std::string("shop.example.com"))
        QTest::keyClick(&(HomeGuiFixture::window), c);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->skipSites() == QStringList{QStringLiteral("shop.example.com")}; }));
    EXPECT_TRUE(keyboardSettlesOnAShownControl(HomeGuiFixture::window));
    ASSERT_TRUE(drawn());
    EXPECT_EQ(HomeGuiFixture::window.activeFocusItem(), named(QStringLiteral("siteField")));
    EXPECT_TRUE(keyboardOnAShownControl(HomeGuiFixture::window));
    press(Qt::Key_Backtab);
    EXPECT_TRUE(keyboardSettlesOnAShownControl(HomeGuiFixture::window));
    EXPECT_EQ(keyboardName(HomeGuiFixture::window), QStringLiteral("Remove shop.example.com"));
    keysKeepItShown();
}

// Renders the Sees tab's page under an X server: with only its four sections and with
// every optional one (name readers in their three states, six and more tabs left alone
// folded and unfolded, skipped sites), at the page widths of a wide and of a narrow
// Home window, in light, dark and dark high contrast, to
// <folder>/home/sees-<state>-<theme>.png (the AI chat apps installed only with the
// optional sections), and checks them mechanically: the sections
// shown, the log line's form, the fonts and no text cut but the ones that may be.
//
// usage: sees_screens <output folder>
#include "model/RuleBook.h"
#include "platform/fake/FakeOpener.h"
#include "seeing/InstalledApps.h"
#include "sorting/BrainFixture.h"
#include "views/home/sees/SeesTabView.h"
#include "support/visual/ScreenRender.h"

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// Page widths inside a Home window at its usual 1260 and its least 560 points wide
// (sidebar, hairline, margins).
constexpr int kWide = 1260 - 200 - 1 - 2 * 36;
// Comes to 327, against 987 for the wide page. These are the widths of the page itself; main adds
// 24 to each for the picture, and compares the bare value with kWide to know which form of the log
// line to expect.
constexpr int kNarrow = 560 - 188 - 1 - 2 * 22;

// The data behind a set of pictures. The views from model() get raw pointers into this object, so
// it has to outlive them. installed is declared after the catalog it is made from, and so is
// destroyed first.
struct Run : BrainFixture {
    FakeAppCatalog catalog;
    std::unique_ptr<InstalledApps> installed;
    FakeOpener opener;

    Run()
    {
        start();
        // Neither of the two AI chat apps is in this list; fill() adds them, which is why
        // checkSections expects aiChatRows only for the filled run.
        const struct {
            const char* id;
            const char* name;
        } apps[] = {{"org.example.editor", "Editor"}, {"org.example.browser", "Browser"},
            {"org.example.sheet", "Sheets"}, {"org.example.mail", "Mail"}, {"org.example.chat", "Chat"},
            {"md.obsidian", "Obsidian"}, {"com.microsoft.VSCode", "Code"}, {"net.shinyfrog.bear", "Bear"}};
        for (const auto& a : apps)
            catalog.installed.append({QString::fromLatin1(a.id), QString::fromLatin1(a.name), QString()});
        installed = std::make_unique<InstalledApps>(t.rt(), catalog);
    }

    // Meant for one call, before the first model(): a second would append the apps and the seven
    // rules again and upset the row counts that main checks.
    void fill()
    {
        catalog.installed.append({QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"), QString()});
        catalog.installed.append({QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"), QString()});
        NameReader chat;
        chat.app = QStringLiteral("ChatGPT");
        chat.example = QStringLiteral("Trip planning");
        // Four apps hide their names, and the readers below differ: Code has none, Obsidian has
        // one along with a last name, and Bear's is switched off. ChatGPT has a reader too, yet
        // must not get a row among them, which main checks.
        layer->setHidesNames({{QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code")},
            {QStringLiteral("md.obsidian"), QStringLiteral("Obsidian")},
            {QStringLiteral("net.shinyfrog.bear"), QStringLiteral("Bear")},
            {QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT")}});
        NameReader obsidian;
        obsidian.app = QStringLiteral("Obsidian");
        obsidian.example = QStringLiteral("Ideas");
        NameReader bear;
        bear.app = QStringLiteral("Bear");
        bear.on = false;
        bear.example = QStringLiteral("Groceries for the long weekend at the lake house with everyone");
        layer->setReaders({{QStringLiteral("md.obsidian"), obsidian}, {QStringLiteral("net.shinyfrog.bear"), bear},
            {QStringLiteral("com.openai.chat"), chat}});
        layer->setLastNames({{QStringLiteral("md.obsidian"), QStringLiteral("Quarterly plan")}});

        // Seven rules, the number in "See all 7". Chrome isn't in the catalog, so one of them is
        // for an app that isn't installed; the others mix a bare * with sites, a very long path
        // and right-to-left text.
        const struct {
            const char* id;
            const char* place;
        } rules[] = {{"org.example.browser", "news.example.com"}, {"org.example.chat", "*"},
            {"org.example.browser", "video.example.org/watch \u00B7 Cats compilation"},
            {"org.example.browser", "\u05D7\u05D3\u05E9\u05D5\u05EA.example.co.il/\u05E2\u05DE\u05D5\u05D3"},
            {"com.google.Chrome", "*"},
            {"org.example.browser",
                "shop.example.com/collections/summer/very-long-product-page-name-that-goes-on-and-on"},
            {"org.example.mail", "*"}};
        int minute = 0;
        for (const auto& r : rules) {
            Rule rule;
            rule.bundleID = QString::fromLatin1(r.id);
            // The places hold a middle dot and Hebrew letters, so they have to be read as UTF-8;
            // fromLatin1 would turn each of those into two wrong characters.
            rule.place = QString::fromUtf8(r.place);
            rule.confirmed = true;
            // minute goes up before it is used, so the rules are 60, 120 and so on up to 420
            // seconds old: no two share a time, and the list runs newest first.
            rule.at = t.clock.now().addSecs(-60 * ++minute);
            brain->rules().rules().append(rule);
        }
        // mail.google.com must not get a row among the skipped sites, as main checks, so at most
        // three of these four show there.
        layer->setSkipSites({QStringLiteral("mail.google.com"), QStringLiteral("bank.example.com"),
            QStringLiteral("health.example.org"),
            QStringLiteral("a-very-long-host-name-for-a-site-that-nobody-should-see.example.com")});
        // Chromium in front hides its pages: the apps section's line with its button.
        const QString chromium = QStringLiteral("org.chromium.Chromium");
        workspace.front = RunningApp{QStringLiteral("Chromium"), chromium, 210, 8};
        window.setWindow(210, QStringLiteral("Salary talk notes - Chromium"));
        browsers.setFrontTab(chromium, FrontTabAnswer{QString(), QString(), true});
        // Each round moves the clock, ticks the layer and delivers the fakes' waiting answers,
        // until the layer reports hidden pages. If ten rounds aren't enough the loop ends without
        // a message, and the browserButton check in main is what reports it.
        for (int i = 0; i < 10 && !layer->hiddenPages(); ++i) {
            t.clock.advance(1);
            layer->tick();
            accessibility.flush();
            browser.flush();
            settle();
        }
    }

    // Makes a new view for each picture, so a list unfolded in one doesn't stay unfolded in the
    // next. pagesShown answers with an optional that holds false, which is not the same as an
    // empty one.
    std::unique_ptr<SeesTabView> model()
    {
        SeesTabView::Actions actions;
        actions.opener = &opener;
        actions.installed = installed.get();
        actions.catalog = &catalog;
        actions.pagesShown = [](const QString&) { return std::optional<bool>(false); };
        actions.showPages = [](const QString&, bool) { return true; };
        return std::make_unique<SeesTabView>(t.rt(), *layer, *brain, actions);
    }
};

bool mayBeCut(QQuickItem* item)
{
    // Long subtitles, places and sites are shortened by design.
    const QString name = item->objectName();
    // A section's caption gives way to its title in a narrow window.
    const QString text = item->property("text").toString();
    if (text == SeesTabView::readersCaption() || text == SeesTabView::leftAloneCaption())
        return true;
    return name == QLatin1String("subtitle") || name == QLatin1String("label") || name == QLatin1String("siteText")
        || name == QLatin1String("tileName") || name == QLatin1String("chipName");
}

void checkSections(QQuickItem* root, const QString& where, bool optional)
{
    for (const char* name : {"logSection", "illustration", "aiChatsSection", "appsSection", "sitesSection"})
        expect(reallyVisible(findItem(root, QString::fromLatin1(name))), where + QStringLiteral(": %1 missing").arg(name));
    // Here the item has to be found even when it should be hidden, so in a bare run these four
    // must exist and be invisible; an absent one fails too.
    for (const char* name : {"readersSection", "leftAloneSection", "aiChatRows", "browserLine"}) {
        QQuickItem* item = findItem(root, QString::fromLatin1(name));
        expect(item && reallyVisible(item) == optional,
            where + QStringLiteral(": %1 %2").arg(name, optional ? "missing" : "shown"));
    }
}

void checkLogLine(QQuickItem* root, const QString& where, bool wide)
{
    QQuickItem* text = findItem(root, QStringLiteral("logText"));
    QQuickItem* buttons = findItem(root, QStringLiteral("logButtons"));
    if (!text || !buttons) {
        fail(where + QStringLiteral(": no log line"));
        return;
    }
    // One row means the buttons start above the bottom of the text: with the text at 10 and 20
    // high, buttons at 8 count as beside it, and at 30 or lower as wrapped. y() is relative to the
    // parent, so the comparison holds only if both items' parents stand at the same height.
    const bool oneRow = buttons->y() < text->y() + text->height();
    expect(oneRow == wide, where + (wide ? QStringLiteral(": log line wraps") : QStringLiteral(": log line on one row")));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "sees_screens", QStringLiteral("home"));
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({QStringLiteral("org.example.editor"), QStringLiteral("org.example.browser"),
        QStringLiteral("org.example.sheet"), QStringLiteral("org.example.mail"), QStringLiteral("org.example.chat"),
        QStringLiteral("md.obsidian"), QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.openai.chat"),
        QStringLiteral("com.anthropic.claudefordesktop")});

    Run bare;
    Run full;
    full.fill();
    struct State {
        const char* name;
        Run* run;
        int width;
        bool all;
    };
    const State states[] = {
        {"sees-bare", &bare, kWide, false},
        {"sees-full", &full, kWide, false},
        {"sees-full-all", &full, kWide, true},
        {"sees-narrow", &full, kNarrow, false},
    };
    const QByteArray body = "SeesTabPage { width: body.width; model: page.m }";
    for (const Theme3& theme : kThemes) {
        program.setTheme(theme);
        for (const State& s : states) {
            const QString where = QString::fromLatin1(s.name) + QLatin1Char('-') + QString::fromLatin1(theme.name);
            auto model = s.run->model();
            // The view starts folded, and being new in each round it needs just one toggle to show
            // all seven rows.
            if (s.all)
                model->toggleAllLeftAlone();
            const int width = s.width + 2 * 12;
            Rendered r = renderItem(program, pageSource(body, width, "windowBackground"),
                {{QStringLiteral("m"), QVariant::fromValue<QObject*>(model.get())}},
                program.theme().windowBackground(), width, where);
            if (!r)
                continue;
            checkRendered(r, width, where, 500, 3000);
            checkTexts(r.root.get(), where);
            checkNothingCut(r.root.get(), where, mayBeCut);
            checkSections(r.root.get(), where, s.run == &full);
            checkLogLine(r.root.get(), where, s.width == kWide);
            if (s.run == &full) {
                // Row names count from 0, so five rows means leftAloneRow-4 exists and
                // leftAloneRow-5 doesn't; the two lookups together pin the exact number.
                const int rows = s.all ? 7 : 5;
                expect(findItem(r.root.get(), QStringLiteral("leftAloneRow-%1").arg(rows - 1))
                        && !findItem(r.root.get(), QStringLiteral("leftAloneRow-%1").arg(rows)),
                    where + QStringLiteral(": %1 rows left alone expected").arg(rows));
                expect(showsText(r.root.get(), s.all ? QStringLiteral("Show fewer") : QStringLiteral("See all 7")),
                    where + QStringLiteral(": see-all button"));
                expect(!findItem(r.root.get(), QStringLiteral("readerRow-com.openai.chat")),
                    where + QStringLiteral(": an AI chat app among the readers"));
                expect(!findItem(r.root.get(), QStringLiteral("site-mail.google.com")),
                    where + QStringLiteral(": a picker site among the skipped sites"));
                expect(reallyVisible(findItem(r.root.get(), QStringLiteral("browserButton"))),
                    where + QStringLiteral(": no line about the browser that hides its pages"));
            }
            // Lets go of the items while the model they are bound to still exists, rather than
            // leaving it to the destructors at the end of the round.
            r.root.reset();
        }
    }
    return program.finish();
}

#include "platform/fake/FakeAccessibilityTree.h"
#include "seeing/NameReading.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vesk;

namespace {

using Props = FakeAccessibilityTree::Props;
using Id = FakeAccessibilityTree::Id;

const QDateTime kTaught = QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC);

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A chat window at (100, 50), 800 by 600: a header panel with the chat's name in a
// heading (with an identifier), a label without one, a message field and a button.
struct ChatWindow {
    FakeAccessibilityTree tree;
    qint64 pid;
    Id app;
    Id window;
    Id header;
    Id heading;
    Id status;
    Id field;
    Id button;

    explicit ChatWindow(qint64 processID = 4242, std::optional<QString> windowKind = s("frame"))
        : pid(processID)
    {
        app = tree.addApplication(pid, {.role = s("application")});
        window = tree.add(app, {.role = s("frame"), .subrole = windowKind, .title = s("Chat"),
                                .frame = QRectF(100, 50, 800, 600)});
        tree.setFocusedWindow(app, window);
        header = tree.add(window, {.role = s("panel"), .frame = QRectF(100, 50, 800, 60)});
        heading = tree.add(header, {.role = s("heading"), .identifier = s("chatTitle"), .value = s("Anna Schmidt"),
                                    .frame = QRectF(400, 60, 200, 20)});
        status = tree.add(header, {.role = s("label"), .value = s("online"), .frame = QRectF(120, 60, 60, 20)});
        field = tree.add(window, {.role = s("text"), .value = s("my secret draft"), .editable = true,
                                  .frame = QRectF(100, 600, 700, 40)});
        button = tree.add(window, {.role = s("push button"), .title = s("Send"), .frame = QRectF(800, 600, 100, 40)});
    }

    std::optional<NameReading::Built> teach(QPointF at) { return NameReading::build(tree, s("Chat"), pid, at, kTaught); }
    std::optional<QString> read(const NameReader& r) { return NameReading::read(tree, r, pid); }
    void setValue(Id id, std::optional<QString> value)
    {
        Props props = tree.props(id);
        props.value = std::move(value);
        tree.set(id, props);
    }
};

NameReader readerFor(QList<NameReader::Step> path, double fromTop, std::optional<QString> windowKind = s("frame"))
{
    NameReader r;
    r.app = s("Chat");
    r.path = std::move(path);
    r.fromTop = fromTop;
    r.windowSubrole = std::move(windowKind);
    r.shownAt = kTaught;
    return r;
}

} // namespace

TEST(NameReading, TeachingByAClickRecordsThePathPositionAndName)
{
    ChatWindow w;
    const auto built = w.teach(QPointF(450, 70));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->name, s("Anna Schmidt"));
    const NameReader& r = built->reader;
    EXPECT_EQ(r.app, s("Chat"));
    ASSERT_EQ(r.path.size(), 2);
    EXPECT_EQ(r.path[0], (NameReader::Step{s("panel"), std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(r.path[1], (NameReader::Step{s("heading"), std::nullopt, s("chatTitle"), 0}));
    EXPECT_DOUBLE_EQ(r.fromTop, 20.0); // centre y 70 minus window top 50
    EXPECT_FALSE(r.fromLeft);
    EXPECT_FALSE(r.fromRight);
    ASSERT_TRUE(r.widthShare);
    EXPECT_DOUBLE_EQ(*r.widthShare, 0.5); // centre x 500 is 400 into an 800-wide window
    EXPECT_EQ(r.windowSubrole, s("frame"));
    EXPECT_TRUE(r.on);
    EXPECT_EQ(r.shownAt, kTaught);
    EXPECT_EQ(r.example, s("Anna Schmidt"));
}

TEST(NameReading, ATaughtReaderReadsTheNameAfterItChanges)
{
    ChatWindow w;
    const auto built = w.teach(QPointF(450, 70));
    ASSERT_TRUE(built);
    w.setValue(w.heading, s("Team\nLunch  "));
    EXPECT_EQ(w.read(built->reader), s("Team Lunch"));
    EXPECT_EQ(w.tree.hitTests, 1); // only the teaching click; the walk found the element
}

TEST(NameReading, InputFieldsAreNeverReadWhateverTheirRole)
{
    ChatWindow w;
    // The message field itself (editable "text"), and clicks on it, give nothing.
    EXPECT_FALSE(w.teach(QPointF(300, 620)));
    EXPECT_FALSE(NameReading::readText(w.tree, w.tree.element(w.field)));

    struct Case {
        const char* what;
        Props props;
    };
    const Case cases[] = {
        {"entry role", {.role = s("entry"), .value = s("typed")}},
        {"password role", {.role = s("password text"), .value = s("hunter2")}},
        {"text area role", {.role = s("text"), .value = s("typed")}},
        {"search field kind", {.role = s("section"), .subrole = s("searchbox"), .value = s("typed")}},
        {"editable section (a composer)", {.role = s("section"), .value = s("typed"), .editable = true}},
    };
    for (const auto& c : cases) {
        const Id id = w.tree.add(w.window, c.props);
        EXPECT_TRUE(NameReading::isInput(w.tree, w.tree.element(id))) << c.what;
        EXPECT_FALSE(NameReading::readText(w.tree, w.tree.element(id))) << c.what;
        // A reader whose last step names such an element never reads it either.
        NameReader r = readerFor({{c.props.role.value_or(QString()), std::nullopt, std::nullopt, 0}}, 10);
        EXPECT_FALSE(w.read(r)) << c.what;
    }
}

TEST(NameReading, ReadTextTriesValueTitleDescriptionWithinTheLengthLimit)
{
    const QString x120(120, QLatin1Char('x'));
    const QString x121(121, QLatin1Char('x'));
    // Five letters with a combining accent each count as five characters.
    const QString accented = QString(QStringLiteral("e\u0301")).repeated(60);
    struct Case {
        const char* what;
        Props props;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"value first", {.role = s("label"), .value = s("V"), .title = s("T"), .description = s("D")}, s("V")},
        {"blank value, then title", {.role = s("label"), .value = s("  \n "), .title = s("T")}, s("T")},
        {"line feed becomes a blank", {.role = s("label"), .value = s("two\nwords")}, s("two words")},
        {"exactly 120 characters", {.role = s("label"), .value = x120}, x120},
        {"121 characters: next text", {.role = s("label"), .value = x121, .title = s("short")}, s("short")},
        {"121 characters and nothing else", {.role = s("label"), .value = x121}, std::nullopt},
        {"accents count once", {.role = s("label"), .value = accented}, accented},
        {"description last", {.role = s("label"), .description = s("D")}, s("D")},
        {"nothing at all", {.role = s("label")}, std::nullopt},
    };
    FakeAccessibilityTree tree;
    const Id app = tree.addApplication(1);
    for (const auto& c : cases) {
        const Id id = tree.add(app, c.props);
        EXPECT_EQ(NameReading::readText(tree, tree.element(id)), c.expected) << c.what;
    }
}

TEST(NameReading, WalkAndFallbackFollowTheRulesOfTheLastStep)
{
    // Each case changes the window after teaching and says what the reader reads and
    // whether the position fallback (a hit test) was tried.
    struct Case {
        const char* what;
        std::function<void(ChatWindow&)> change;
        std::optional<QString> expected;
        bool fallback;
    };
    const Case cases[] = {
        {"another heading inserted before: the identifier still finds the taught one",
         [](ChatWindow& w) {
             // The new heading comes first among the headings, so only the identifier
             // tells them apart.
             w.tree.detach(w.heading);
             const Id other = w.tree.add(w.header, {.role = s("heading"), .value = s("Other")});
             (void)other;
             w.tree.add(w.header, {.role = s("heading"), .identifier = s("chatTitle"), .value = s("Moved"),
                                   .frame = QRectF(700, 60, 100, 20)});
         },
         s("Moved"), false},
        {"the right element with an empty text: nothing, no fallback",
         [](ChatWindow& w) { w.setValue(w.heading, s("")); }, std::nullopt, false},
        {"the right element with a text over 120 characters: nothing, no fallback",
         [](ChatWindow& w) { w.setValue(w.heading, QString(121, QLatin1Char('y'))); }, std::nullopt, false},
        {"another identifier on the way: the element at the remembered place is read",
         [](ChatWindow& w) {
             w.tree.detach(w.heading);
             w.tree.add(w.header, {.role = s("heading"), .identifier = s("renamed"), .value = s("Elsewhere"),
                                   .frame = QRectF(200, 60, 100, 20)});
             // The taught heading now lives in another panel, on top, at the same place.
             const Id overlay = w.tree.add(w.window, {.role = s("panel"), .frame = QRectF(400, 55, 200, 30)});
             w.tree.add(overlay, {.role = s("heading"), .identifier = s("chatTitle"), .value = s("By place"),
                                  .frame = QRectF(400, 60, 200, 20)});
         },
         s("By place"), true},
        {"index beyond the same-role children: fallback, which finds nothing matching",
         [](ChatWindow& w) { w.tree.detach(w.heading); }, std::nullopt, true},
        {"wrong kind at the remembered place: nothing",
         [](ChatWindow& w) {
             w.tree.detach(w.heading);
             w.tree.add(w.header, {.role = s("label"), .value = s("not a heading"), .frame = QRectF(400, 60, 200, 20)});
         },
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        ChatWindow w;
        const auto built = w.teach(QPointF(450, 70));
        ASSERT_TRUE(built) << c.what;
        c.change(w);
        const int before = w.tree.hitTests;
        EXPECT_EQ(w.read(built->reader), c.expected) << c.what;
        EXPECT_EQ(w.tree.hitTests > before, c.fallback) << c.what;
    }
}

TEST(NameReading, FallbackUsesTheRememberedPositionOnlyForAMatchingElement)
{
    // A reader without identifier whose path no longer fits: the element at the
    // remembered place is read when its role matches; it is not searched below.
    ChatWindow w;
    const NameReader::Step gone{s("panel"), std::nullopt, std::nullopt, 5};
    const NameReader::Step label{s("label"), std::nullopt, std::nullopt, 0};
    struct Case {
        const char* what;
        NameReader reader;
        std::optional<QString> expected;
    };
    NameReader left = readerFor({gone, label}, 20);
    left.fromLeft = 50; // x 150: the status label
    NameReader right = readerFor({gone, label}, 20);
    right.fromRight = 750; // x 900 - 750 = 150
    NameReader middle = readerFor({gone, {s("heading"), std::nullopt, std::nullopt, 0}}, 20); // x 500
    NameReader share = readerFor({gone, label}, 20);
    share.widthShare = 0.05; // x 140
    NameReader inPanel = readerFor({gone, label}, 5);
    inPanel.fromLeft = 600; // x 700, y 55: the header panel itself
    const Case cases[] = {
        {"fromLeft", left, s("online")},
        {"fromRight", right, s("online")},
        {"none of the three: the middle", middle, s("Anna Schmidt")},
        {"widthShare", share, s("online")},
        {"a panel at the place: not searched below", inPanel, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.read(c.reader), c.expected) << c.what;
}

TEST(NameReading, TheWindowKindMustBeTheTaughtOne)
{
    const NameReader::Step panel{s("panel"), std::nullopt, std::nullopt, 0};
    const NameReader::Step heading{s("heading"), std::nullopt, s("chatTitle"), 0};
    struct Case {
        const char* what;
        std::optional<QString> windowKind;
        std::optional<QString> taught;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"same kind", s("frame"), s("frame"), s("Anna Schmidt")},
        {"a dialog in front", s("dialog"), s("frame"), std::nullopt},
        {"both absent", std::nullopt, std::nullopt, s("Anna Schmidt")},
        {"taught absent, now present", s("frame"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ChatWindow w(4242, c.windowKind);
        EXPECT_EQ(w.read(readerFor({panel, heading}, 20, c.taught)), c.expected) << c.what;
    }
}

TEST(NameReading, NothingIsReadWithoutApplicationWindowOrPath)
{
    ChatWindow w;
    const NameReader good = readerFor({{s("panel"), {}, {}, 0}, {s("heading"), {}, s("chatTitle"), 0}}, 20);
    EXPECT_FALSE(NameReading::read(w.tree, good, 999)); // a process without a tree
    EXPECT_FALSE(w.read(readerFor({}, 20)));              // an empty path
    w.tree.setFocusedWindow(w.app, std::nullopt);
    EXPECT_FALSE(w.read(good));
}

TEST(NameReading, TeachingTheWindowItselfGivesAnEmptyPathThatReadsNothing)
{
    FakeAccessibilityTree tree;
    const Id app = tree.addApplication(7);
    const Id window = tree.add(app, {.role = s("frame"), .title = s("Notes"), .frame = QRectF(0, 0, 400, 300)});
    tree.setFocusedWindow(app, window);
    const auto built = NameReading::build(tree, s("Notes"), 7, QPointF(10, 10), kTaught);
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->reader.path.isEmpty());
    EXPECT_FALSE(NameReading::read(tree, built->reader, 7));
}

TEST(NameReading, TheHorizontalFieldDependsOnWhereTheCentreLies)
{
    // Window from x 0, 1000 wide (or 0.5 wide); a 10-wide element centred at cx.
    struct Case {
        const char* what;
        double width;
        double cx;
        std::optional<double> fromLeft, fromRight, widthShare;
    };
    const Case cases[] = {
        {"left third", 1000, 200, 200.0, std::nullopt, std::nullopt},
        {"exactly 0.33: share", 1000, 330, std::nullopt, std::nullopt, 0.33},
        {"exactly 0.67: share", 1000, 670, std::nullopt, std::nullopt, 0.67},
        {"right third", 1000, 900, std::nullopt, 100.0, std::nullopt},
        {"window under a point wide", 0.5, 0.25, std::nullopt, std::nullopt, 0.25},
    };
    for (const auto& c : cases) {
        FakeAccessibilityTree tree;
        const Id app = tree.addApplication(8);
        const Id window = tree.add(app, {.role = s("frame"), .frame = QRectF(0, 0, c.width, 500)});
        tree.setFocusedWindow(app, window);
        const double w = c.width < 1 ? 0.1 : 10;
        tree.add(window, {.role = s("label"), .value = s("Name"), .frame = QRectF(c.cx - w / 2, 100, w, 20)});
        const auto built = NameReading::build(tree, s("A"), 8, QPointF(c.cx, 110), kTaught);
        ASSERT_TRUE(built) << c.what;
        const auto near = [](std::optional<double> a, std::optional<double> b) {
            return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
        };
        EXPECT_TRUE(near(built->reader.fromLeft, c.fromLeft)) << c.what;
        EXPECT_TRUE(near(built->reader.fromRight, c.fromRight)) << c.what;
        EXPECT_TRUE(near(built->reader.widthShare, c.widthShare)) << c.what;
    }
}

TEST(NameReading, PathsStopAtFiftyNineLevels)
{
    for (const int depth : {59, 60}) {
        FakeAccessibilityTree tree;
        const Id app = tree.addApplication(9);
        const Id window = tree.add(app, {.role = s("frame"), .frame = QRectF(0, 0, 500, 500)});
        tree.setFocusedWindow(app, window);
        Id parent = window;
        for (int i = 0; i < depth - 1; ++i)
            parent = tree.add(parent, {.role = s("panel")});
        const Id deep = tree.add(parent, {.role = s("label"), .value = s("Deep")});
        const auto path = NameReading::pathTo(tree, tree.element(deep), tree.element(window));
        if (depth == 59) {
            ASSERT_TRUE(path);
            EXPECT_EQ(path->size(), 59);
            EXPECT_EQ(path->last().role, s("label"));
            EXPECT_EQ(NameReading::walk(tree, *path, tree.element(window)), tree.element(deep));
        } else {
            EXPECT_FALSE(path);
        }
    }
}

TEST(NameReading, AnElementOfAnotherWindowHasNoPath)
{
    ChatWindow w;
    const Id other = w.tree.add(w.app, {.role = s("frame"), .frame = QRectF(1000, 0, 300, 300)});
    const Id label = w.tree.add(other, {.role = s("label"), .value = s("Elsewhere"), .frame = QRectF(1010, 10, 50, 20)});
    EXPECT_FALSE(NameReading::pathTo(w.tree, w.tree.element(label), w.tree.element(w.window)));
    EXPECT_FALSE(w.teach(QPointF(1020, 15)));
}

TEST(NameReading, TheSearchBelowAClickLooksSixWideAndTwoDeep)
{
    FakeAccessibilityTree tree;
    const Id app = tree.addApplication(10);
    const Id window = tree.add(app, {.role = s("frame"), .frame = QRectF(0, 0, 500, 500)});
    tree.setFocusedWindow(app, window);
    const Id box = tree.add(window, {.role = s("panel"), .frame = QRectF(0, 0, 500, 100)});
    // Six empty children, each with six empty children; the seventh child and a
    // grandchild's child hold texts that must not be reached.
    for (int i = 0; i < 6; ++i) {
        const Id child = tree.add(box, {.role = s("panel")});
        for (int j = 0; j < 6; ++j) {
            const Id grandchild = tree.add(child, {.role = s("panel")});
            tree.add(grandchild, {.role = s("label"), .value = s("too deep")});
        }
        tree.add(child, {.role = s("label"), .value = s("seventh grandchild")});
    }
    tree.add(box, {.role = s("label"), .value = s("seventh child")});
    EXPECT_FALSE(NameReading::findText(tree, tree.element(box)));
    EXPECT_FALSE(NameReading::build(tree, s("A"), 10, QPointF(10, 10), kTaught));

    // The probe then takes the element under the pointer itself.
    const auto probe = NameReading::probe(tree, 10, QPointF(10, 10));
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->frame, QRectF(0, 0, 500, 100));
    EXPECT_FALSE(probe->readable);
}

TEST(NameReading, ProbeShowsTheFrameOfWhatAClickWouldTake)
{
    ChatWindow w;
    struct Case {
        const char* what;
        QPointF at;
        std::optional<NameReading::Probe> expected;
    };
    const Case cases[] = {
        {"the heading", QPointF(450, 70), NameReading::Probe{QRectF(400, 60, 200, 20), true}},
        {"the message field: outlined, not readable", QPointF(300, 620),
         NameReading::Probe{QRectF(100, 600, 700, 40), false}},
        {"outside every window", QPointF(5, 5), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameReading::probe(w.tree, w.pid, c.at), c.expected) << c.what;
    EXPECT_TRUE(w.tree.manualAllowed.isEmpty()); // probing asks no application to open up
}

TEST(NameReading, EachProcessIsAskedToExposeItsTreeOnce)
{
    ChatWindow w(777001);
    const auto built = w.teach(QPointF(450, 70));
    ASSERT_TRUE(built);
    w.read(built->reader);
    w.read(built->reader);
    EXPECT_EQ(w.tree.manualAllowed, QList<Id>{w.app});

    ChatWindow relaunched(777002); // a relaunched application has a new process id
    relaunched.read(built->reader);
    EXPECT_EQ(relaunched.tree.manualAllowed, QList<Id>{relaunched.app});
}

TEST(NameReading, TheObservationLoopHandOffReadsForTheFrontProcess)
{
    ChatWindow w;
    const auto built = w.teach(QPointF(450, 70));
    ASSERT_TRUE(built);
    const auto readInside = NameReading::insideReader(w.tree);
    RunningApp app{s("Chat"), s("org.example.Chat"), w.pid, 0};
    EXPECT_EQ(readInside(built->reader, app), s("Anna Schmidt"));
}

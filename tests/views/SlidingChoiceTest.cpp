/*
 * Checks a three-way choice whose value belongs to its caller: the choice reads and writes an
 * optional id through a pair of functions and keeps its place by looking that id up among its
 * options. The first tests drive the object directly, the last one through its QML view with
 * clicks. Caller stands in for the owner of the value and records the writes, which tells a change
 * made by the choice from one made behind its back.
 */
#include "QmlViewFixture.h"
#include "views/threads/SlidingChoice.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The caller's optional text, with every write it receives.
struct Caller {
    std::optional<QString> value;
    QStringList writes;
    // Both functions capture this Caller by pointer, so it has to outlive the choice and stay
    // where it is. The tests declare it before the choice, which destroys it after.
    SlidingChoice::Binding binding()
    {
        return {[this] { return value; }, [this](const QString& id) {
                    value = id;
                    writes.append(id);
                }};
    }
};

} // namespace

TEST(SlidingChoice, SelectWritesTheIdEvenWhenAlreadyChosen)
{
    // The options stand in the order system, light, dark, so the expected index is 0, 1 or 2. An
    // unknown id stored beforehand, such as "gone", does not stop a known one from being picked.
    const struct {
        std::optional<QString> before;
        const char* pick;
        QStringList writes;
        int chosenAfter;
    } cases[] = {
        {std::nullopt, "light", {QStringLiteral("light")}, 1},
        {QStringLiteral("dark"), "dark", {QStringLiteral("dark")}, 2},
        {QStringLiteral("system"), "dark", {QStringLiteral("dark")}, 2},
        {QStringLiteral("gone"), "system", {QStringLiteral("system")}, 0},
        // Only the options' own ids are ever written; none never is.
        {QStringLiteral("light"), "", {}, 1},
        {QStringLiteral("light"), "sepia", {}, 1},
    };
    for (const auto& c : cases) {
        Caller caller{c.before, {}};
        SlidingChoice choice(SlidingChoice::appearanceOptions(), QStringLiteral("Appearance"), caller.binding());
        int changes = 0;
        QObject::connect(&choice, &SlidingChoice::changed, [&] { ++changes; });
        choice.select(QString::fromLatin1(c.pick));
        EXPECT_EQ(caller.writes, c.writes) << c.pick;
        EXPECT_EQ(choice.chosenIndex(), c.chosenAfter) << c.pick;
        // One signal for each write: picking "dark" again while it is chosen still signals once,
        // and a refused id signals nothing.
        EXPECT_EQ(changes, c.writes.size()) << c.pick;
        if (!c.writes.isEmpty()) {
            EXPECT_TRUE(choice.animated());
        }
    }
}

TEST(SlidingChoice, NothingChosenWithoutAKnownId)
{
    // No value at all and a value that matches no option both give -1, and reading the index does
    // not replace the unknown id.
    for (const std::optional<QString>& value : {std::optional<QString>(), std::optional<QString>(QStringLiteral("sepia"))}) {
        Caller caller{value, {}};
        SlidingChoice choice(SlidingChoice::appearanceOptions(), QStringLiteral("Appearance"), caller.binding());
        EXPECT_EQ(choice.chosenIndex(), -1);
    }
    // Built with an empty binding, as the rows depend on the options and not on a chosen value.
    const QVariantList rows = SlidingChoice(SlidingChoice::appearanceOptions(), {}, {}).optionRows();
    // Stops the test on a wrong count, since the loop below indexes three rows.
    ASSERT_EQ(rows.size(), 3);
    const QStringList words{QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")};
    const QStringList glyphs{QStringLiteral("mac"), QStringLiteral("sun"), QStringLiteral("moon")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].toMap().value(QStringLiteral("word")).toString(), words[i]);
        EXPECT_EQ(rows[i].toMap().value(QStringLiteral("glyph")).toString(), glyphs[i]);
    }
}

using SlidingChoiceView = QmlViewFixture;

// The plate appears under the first choice, follows clicks and changes made elsewhere,
// and reports the selected option to assistive tools.
TEST_F(SlidingChoiceView, PlateFollowsTheChoice)
{
    settings.lessMotion = true; // the plate jumps, so its place can be read at once
    settings.announceChange();
    Caller caller;
    SlidingChoice choice(SlidingChoice::appearanceOptions(), QStringLiteral("Appearance"), caller.binding());
    QQuickItem* view = make("SlidingChoice { width: 330 }", &choice);
    ASSERT_TRUE(view);
    QQuickItem* plate = find(QStringLiteral("slidingPlate"));
    ASSERT_TRUE(plate);
    // The caller starts without a value, so there is no option for the plate to lie under.
    EXPECT_FALSE(plate->isVisible());

    QQuickItem* dark = find(QStringLiteral("option-dark"));
    click(dark);
    EXPECT_EQ(caller.writes, QStringList{QStringLiteral("dark")});
    EXPECT_TRUE(plate->isVisible());
    // The view is 330 wide with a margin of 3 on each side, which leaves 324, or 108 for each
    // option. Dark is at index 2, so the plate starts at 3 + 2 * 108 = 219.
    EXPECT_DOUBLE_EQ(plate->x(), 3 + 2 * (330 - 6) / 3.0);
    EXPECT_TRUE(dark->property("chosen").toBool());

    click(dark); // the chosen one again: written again, nothing moves
    EXPECT_EQ(caller.writes.size(), 2);
    EXPECT_DOUBLE_EQ(plate->x(), 3 + 2 * (330 - 6) / 3.0);

    // Sets the value directly, past the binding, so the choice does not learn of it until
    // refresh() makes it read again.
    caller.value = QStringLiteral("system"); // from stored settings
    choice.refresh();
    EXPECT_DOUBLE_EQ(plate->x(), 3);
    EXPECT_FALSE(dark->property("chosen").toBool());
    // Still the two writes from the clicks: refreshing only reads, and must not write the value
    // back to its owner.
    EXPECT_EQ(caller.writes.size(), 2);
}

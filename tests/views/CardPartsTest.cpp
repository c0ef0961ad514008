/*
 * Checks the plain C++ behind two card parts, with no window or QML engine. A time of day is
 * looked up by name and then turned into a pair of colour names. The feeling picker keeps one
 * optional word: toggle() works out what a tap leaves stored, and options() turns that stored word
 * into the entries to show. The stored key and the word shown can differ, as okay appears as fine.
 */
#include "views/cards/DayTime.h"
#include "views/cards/FeelingPicker.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(DayMarkLook, EachTimeOfDayHasItsColoursAndOnlyAnyFollowsTheAppearance)
{
    struct Case {
        const char* name;
        DayTime time;
        const char* circle;
        const char* icon;
    };
    const Case cases[] = {
        {"any", DayTime::any, "accentSoft", "accent"},
        {"sunrise", DayTime::sunrise, "fixedAmber", "fixedInk"},
        {"sunset", DayTime::sunset, "fixedApricot", "fixedInk"},
        {"blueHour", DayTime::blueHour, "fixedNavy", "fixedPaper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayTimeFromName(QString::fromLatin1(c.name)), c.time);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(dayMarkLook(c.time), (DayMarkLook{QString::fromLatin1(c.circle), QString::fromLatin1(c.icon)}));
    }
    // Names match exactly: an unknown word and a capitalised "Sunset" both give nullopt, with no
    // fallback to any.
    EXPECT_EQ(dayTimeFromName(QStringLiteral("dusk")), std::nullopt);
    EXPECT_EQ(dayTimeFromName(QStringLiteral("Sunset")), std::nullopt);
}

TEST(FeelingPicker, TapsChooseReplaceAndClear)
{
    using S = std::optional<QString>;
    struct Case {
        const char* what;
        S selection;
        const char* tapped;
        S after;
    };
    const Case cases[] = {
        {"nothing chosen: fine stores okay", std::nullopt, "okay", QStringLiteral("okay")},
        {"the chosen one again clears", QStringLiteral("okay"), "okay", std::nullopt},
        {"another replaces in one tap", QStringLiteral("heavy"), "light", QStringLiteral("light")},
        {"an unknown stored word is replaced", QStringLiteral("tired"), "heavy", QStringLiteral("heavy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FeelingPicker::toggle(c.selection, QString::fromLatin1(c.tapped)), c.after);
    }
}

TEST(FeelingPicker, OptionsShowTheWordsAndMarkOnlyTheStoredOne)
{
    const auto none = FeelingPicker::options(std::nullopt, FeelingPicker::eveningWords());
    // Fatal on purpose, since the indexes below would run past a shorter list.
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none[0].shown, QStringLiteral("heavy"));
    EXPECT_EQ(none[1].key, QStringLiteral("okay"));
    EXPECT_EQ(none[1].shown, QStringLiteral("fine"));
    EXPECT_EQ(none[1].accessibleName, QStringLiteral("How did today feel? fine"));
    EXPECT_EQ(none[2].shown, QStringLiteral("light"));
    for (const auto& o : none)
        EXPECT_FALSE(o.selected);

    // Selection goes by the key: "okay" marks the middle entry, whose shown word is "fine".
    const auto fine = FeelingPicker::options(QStringLiteral("okay"), FeelingPicker::eveningWords());
    EXPECT_FALSE(fine[0].selected);
    EXPECT_TRUE(fine[1].selected);
    EXPECT_FALSE(fine[2].selected);

    // A word no option stores selects nothing.
    for (const auto& o : FeelingPicker::options(QStringLiteral("fine"), FeelingPicker::eveningWords()))
        EXPECT_FALSE(o.selected);
}

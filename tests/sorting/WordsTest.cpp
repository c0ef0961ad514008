#include "sorting/Matcher.h"
#include "sorting/Words.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(Words, SplitAtEverythingButLettersAndNumbers)
{
    const struct {
        const char* text;
        QList<QString> words;
        QList<QString> identifierWords;
    } cases[] = {
        {"Acme's marketing", {"Acme", "s", "marketing"}, {"Acme", "s", "marketing"}},
        {"Q3-plan_v2", {"Q3", "plan", "v2"}, {"Q3", "plan_v2"}},
        {"  Stra\u00dfe,,caf\u00e9 ", {"Stra\u00dfe", "caf\u00e9"}, {"Stra\u00dfe", "caf\u00e9"}},
        {"\u0663\u0664 \u65e5\u672c\u8a9e", {"\u0663\u0664", "\u65e5\u672c\u8a9e"}, {"\u0663\u0664", "\u65e5\u672c\u8a9e"}},
        {"\U0001D49Cbc", {"\U0001D49Cbc"}, {"\U0001D49Cbc"}}, // a letter outside the basic plane
        {"a\U0001F600b", {"a", "b"}, {"a", "b"}},              // an emoji separates
        {"__", {}, {"__"}},
        {"", {}, {}},
        {" ,;\u2014 ", {}, {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(splitWords(text), c.words) << c.text;
        EXPECT_EQ(splitIdentifierWords(text), c.identifierWords) << c.text;
    }
}

TEST(Words, ContainsWordOnlyAtWordBoundaries)
{
    const struct {
        const char* word;
        const char* text;
        bool contained;
    } cases[] = {
        {"plan", "the planning doc", false},
        {"plan", "plan: first steps", true},
        {"plan", "the plan", true},
        {"   ", "a   b", false},
        {"", "anything", false},
        {"ab", "abc ab", true},            // found after an occurrence inside a word
        {"ab", "abc xab", false},
        {" Plan\t", "my plan", true},      // the word is lower-cased and trimmed
        {"plan", "My Plan", false},        // the text is searched as given
        {"plan\n", "plan", false},         // line breaks are not trimmed
        {"foo", "foo_bar", true},          // "_" separates here
        {"2024", "q2024", false},
        {"2024", "v-2024", true},
        {"caf", "caf\u00e9", false},       // a non-ASCII letter is a letter
        {"caf\u00e9", "le caf\u00e9 cr\u00e8me", true},
        {"ber", "\u00fcber ber", true},
        {"ber", "\u00fcber", false},
        {"x", "x\u0663", false},           // Arabic-Indic digit after
        {"a", "a\U0001D49C", false},       // a letter outside the basic plane after
        {"a", "\U0001D49Ca", false},       // ... and before
        {"a", "\U0001F600a\U0001F600", true},
        {"acme", "acme", true},
        {"credit note", "credit note 12", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matcher::containsWord(QString::fromUtf8(c.word), QString::fromUtf8(c.text)), c.contained)
            << "\"" << c.word << "\" in \"" << c.text << "\"";
}

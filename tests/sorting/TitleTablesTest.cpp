/*
 * Checks the title helpers against literal tables. The first two tests run each row through one
 * function and stream the input title on a mismatch, so the failing row is named. The last test
 * pins the lookup tables by size.
 */
#include "sorting/TitleTables.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(TitleTables, GenericTitles)
{
    // A missing title counts as generic, just as an empty or blank one does.
    EXPECT_TRUE(isGenericTitle(std::nullopt));
    const struct {
        const char* title;
        bool generic;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"New Tab", true},
        {"Untitled 3", true},
        {"untitled folder", true},
        {"Untitled-notes", true},
        {"Claude", true},
        {"Google Gemini", true},
        {"\tDownloads ", true},
        {"New Tab - Google Chrome", true},   // cleaned first
        {"(4) Home", true},
        {"Home page redesign", false},
        {"Claude notes", false},
        {"My untitled draft", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isGenericTitle(QString::fromUtf8(c.title)), c.generic) << c.title;
}

TEST(TitleTables, TidyTitleDropsTheCutWord)
{
    // The rows fix the order of the cuts. "Notes: A, Be, Ce long…" first loses the mark and
    // "long", then the short tail ", Ce". That second cut happens once: "Notes: A, B, C, long…"
    // loses "long" and the bare comma but keeps ", C". A lone word such as "Budget…" loses just
    // its mark.
    const struct {
        const char* title;
        const char* tidy;
    } cases[] = {
        {"Quarterly report for the board of direc\u2026", "Quarterly report for the board of"},
        {"Quarterly report for \u2026", "Quarterly report for"},
        {"Invoice 2024, Q...", "Invoice 2024"},
        {"Budget\u2026", "Budget"},
        {"\u2026", "\u2026"},
        {"...", "..."},
        {"  \u2026", "  \u2026"}, // nothing left: the argument itself, untrimmed
        {"  Plain title  ", "Plain title"},
        {"Plain title\n", "Plain title\n"}, // line breaks are not trimmed
        {"Launch plan \u2014 v\u2026", "Launch plan"},
        {"Notes: A, B, C, long\u2026", "Notes: A, B, C"},
        {"Notes: A, Be, Ce long\u2026", "Notes: A, Be"},       // a comma and three characters
        {"Notes: A, Be, Cee long\u2026", "Notes: A, Be, Cee"}, // a comma and four characters
        {"Plain ending...", "Plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tidyTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.tidy)) << c.title;
}

TEST(TitleTables, TablesHoldTheirRows)
{
    // Adding or removing a row in a table means changing its count here.
    EXPECT_EQ(utilityApps().size(), 8);
    EXPECT_TRUE(utilityApps().contains(QStringLiteral("com.apple.finder")));
    EXPECT_FALSE(utilityApps().contains(QStringLiteral("com.apple.activitymonitor"))); // exact case
    EXPECT_EQ(genericTitles().size(), 13);
    EXPECT_EQ(aiChatTitles().size(), 4);
    EXPECT_EQ(webmailHosts().size(), 7);
    EXPECT_EQ(idPathWords().size(), 14);
    EXPECT_EQ(hostPathWords().size(), 1);
}

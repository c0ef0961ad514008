#include "seeing/FrontWindow.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct TitleCase {
    const char* title;
    const char* cleaned;
};

} // namespace

TEST(CleanTitle, CutsSuffixesCountersAddressesAndSeparators)
{
    const TitleCase cases[] = {
        {"Budget Q3 (12) \u2014 Google Chrome", "Budget Q3"},
        {"Report - Part of group Work - Microsoft Edge", "Report"},
        {"(3) Feed", "Feed"},
        {"Photos (1,234+)", "Photos"},
        {"Notes - - Plan", "Notes - Plan"},
        {"\u00b7 Inbox", "Inbox"},
        {"Docs - google chrome", "Docs"},
        {"Notes - Archive", "Notes"},
        // the Firefox family, whatever its build is called
        {"Plan \u2014 Mozilla Firefox", "Plan"},
        {"Plan \u2014 LibreWolf", "Plan"},
        // status phrases take everything after them along
        {"Editor - Audio playing - Brave", "Editor"},
        {"Chat \u2013 Camera or microphone recording", "Chat"},
        {"Plan \u2014 Teil der Gruppe Arbeit", "Plan"},
        // a group phrase needs a space after it
        {"Plan - Part of group", "Plan - Part of group"},
        // e-mail addresses go, with the separators they leave behind
        {"Inbox - anna.berg@example.com - Mail", "Inbox - Mail"},
        {"anna@example.de | Settings", "Settings"},
        // separators at both ends, runs of separators
        {"| Tasks |", "Tasks"},
        {"A | \u00b7 B", "A - B"},
        // a separator without a space before it is part of a word
        {"State-of-the-art", "State-of-the-art"},
        // counters need a digit first and a closing bracket
        {"Release (beta)", "Release (beta)"},
        {"Orders (\u0663\u0664)", "Orders"}, // Arabic-Indic digits are digits
        {"Feed (3", "Feed (3"},
        // a browser name in the middle of a title without a separator before it stays
        {"Safari tips", "Safari tips"},
        {"   ", ""},
        // without a space before it a leading separator is only a stray separator
        {"\u2014 Google Chrome", "Google Chrome"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrontWindow::cleanTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.cleaned)) << c.title;
}

TEST(CleanTitle, SuffixesEndAtTheEndOfTheText)
{
    // "." does not cross a line break and "$" is the end of the text (or a final line
    // break), so a suffix followed by a second line is not cut.
    EXPECT_EQ(FrontWindow::cleanTitle(QStringLiteral("Draft - Safari\nSecond line")),
              QStringLiteral("Draft - Safari\nSecond line"));
    EXPECT_EQ(FrontWindow::cleanTitle(QStringLiteral("Draft - Safari\u2028Second line")),
              QStringLiteral("Draft - Safari\u2028Second line"));
    EXPECT_EQ(FrontWindow::cleanTitle(QStringLiteral("Plan \u2014 Vivaldi\n")), QStringLiteral("Plan"));
    EXPECT_EQ(FrontWindow::cleanTitle(QStringLiteral("Plan \u2014 Vivaldi\u2028")), QStringLiteral("Plan"));
}

TEST(NoiseTitle, NamesNoRealPlace)
{
    const struct {
        const char* title;
        bool noise;
    } cases[] = {
        {"New Tab", true},
        {"UNTITLED", true},
        {"Sign in to your account", true},
        {"Open with Preview", true},
        {"example.com wants to: Show notifications", true},
        {"Untitled 2", false},
        {"New tab page", false},
        {"Please sign in to continue", false},
        {"Sign in", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNoiseTitle(QString::fromUtf8(c.title)), c.noise) << c.title;
}

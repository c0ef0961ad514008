#include "seeing/VagueNames.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(VagueNames, JudgesTheWordsLeftAfterFillers)
{
    const struct {
        const char* name;
        bool vague;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"?!\u2014", true},
        {"the new app", true},
        {"Marketing", true},
        {"MARKETING", true},
        {"my research notes", true},
        {"research and development", true},
        {"Acme marketing", true},
        {"Q3 planning", true},
        {"2024 planning", true},
        {"Sales-ops", true},
        {"\u00c9tude marketing", true},
        {"Acme launch marketing", false},
        {"Acme's marketing", false},
        {"Marketing for Acme", false},
        {"Website redesign", false},
        {"Stra\u00dfe design", true},
        {"Gr\u00fc\u00dfe Stra\u00dfe design", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isVagueName(QString::fromUtf8(c.name)), c.vague) << c.name;
}

TEST(VagueNames, ReplacesOnlyVagueNamesAndOnlyWithAName)
{
    Sighting s;
    s.app = QStringLiteral("Google Chrome");
    s.bundleID = QStringLiteral("com.google.Chrome");
    s.title = QStringLiteral("Acme launch plan - Google Docs - Google Chrome");

    EXPECT_EQ(replaceVagueName(QStringLiteral("Marketing"), s), QStringLiteral("Acme launch plan"));
    // Not vague: unchanged, surrounding spaces included.
    EXPECT_EQ(replaceVagueName(QStringLiteral("  Acme launch plan "), s), QStringLiteral("  Acme launch plan "));

    // A title that makes no name keeps the vague name.
    s.title = QStringLiteral(" \u2014 Google Chrome");
    EXPECT_EQ(replaceVagueName(QStringLiteral("Marketing"), s), QStringLiteral("Marketing"));
    s.title = QStringLiteral("\u2026");
    EXPECT_EQ(replaceVagueName(QStringLiteral("Marketing"), s), QStringLiteral("Marketing"));
}

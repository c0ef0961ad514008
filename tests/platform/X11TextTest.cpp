#include "platform/linux/X11Session.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(X11Text, LegacyTitlesDecodeAsUtf8WhenTheyCanElseLatin1)
{
    const QList<std::pair<QByteArray, QString>> rows{
        {"Plan", "Plan"},
        {"Caf\xc3\xa9 \xe2\x80\x94 Notes", QString::fromUtf8("Caf\u00e9 \u2014 Notes")}, // UTF-8 stored as STRING
        {"Caf\xe9 plan", QString::fromUtf8("Caf\u00e9 plan")},                           // real Latin-1
        {"Gr\xfc\xdf" "e \xc3\xa9", QString::fromLatin1("Gr\xfc\xdf" "e \xc3\xa9")},       // mixed: Latin-1 wins
        {"", ""},
    };
    for (const auto& [bytes, text] : rows)
        EXPECT_EQ(X11Session::decodeLegacyText(bytes), text) << bytes.toStdString();
}

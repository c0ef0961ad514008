#include "seeing/AppLists.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(AppLists, NeverNotedCoversPasswordAppsPromptsAndItself)
{
    for (const auto& id : passwordApps())
        EXPECT_TRUE(defaultOffApps().contains(id)) << id.toStdString();
    for (const char* id : {"com.quendelworks.halvorn", "com.apple.loginwindow", "com.apple.SecurityAgent",
                           "org.keepassxc.KeePassXC", "KeePassXC", "bitwarden", "gcr-prompter", "Pinentry",
                           "polkit-gnome-authentication-agent-1", "xscreensaver", "light-locker", "vesk"})
        EXPECT_TRUE(defaultOffApps().contains(QString::fromLatin1(id))) << id;
    // Ids are compared exactly, letter case included.
    EXPECT_TRUE(passwordApps().contains(QStringLiteral("com.apple.Passwords")));
    EXPECT_FALSE(passwordApps().contains(QStringLiteral("com.apple.passwords")));
    EXPECT_FALSE(defaultOffApps().contains(QStringLiteral("com.google.Chrome")));
}

TEST(AppLists, ChatAndMailIncludesEveryChatApp)
{
    for (const auto& id : chatApps())
        EXPECT_TRUE(chatAndMailApps().contains(id)) << id.toStdString();
    for (const auto& id : mailApps())
        EXPECT_TRUE(chatAndMailApps().contains(id)) << id.toStdString();
    EXPECT_TRUE(chatAndMailApps().contains(QStringLiteral("com.apple.finder")));
    EXPECT_TRUE(chatAndMailApps().contains(QStringLiteral("us.zoom.xos"))); // from the chat apps only
    // The Linux programs come on top of the macOS tables; Signal was in the chat-and-mail
    // list already.
    EXPECT_EQ(chatApps().size(), 9 + linuxChatApps().size());
    EXPECT_EQ(mailApps().size(), 4 + linuxMailApps().size());
    EXPECT_EQ(chatAndMailApps().size(), 9 + 12 - 5 + linuxChatApps().size() + linuxMailApps().size() - 1);
    for (const char* id : {"org.mozilla.Thunderbird", "org.gnome.Evolution", "org.gnome.Geary", "org.kde.kmail2"})
        EXPECT_TRUE(mailApps().contains(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(chatApps().contains(QStringLiteral("im.riot.Riot")));
}

TEST(AppLists, WebChatHostsAreTheChatRowsOfTheWebApps)
{
    const auto& rows = webAppNames();
    ASSERT_EQ(rows.size(), 12);
    QList<QString> names;
    QSet<QString> hosts;
    for (const auto& row : rows) {
        names.append(row.displayName);
        hosts.insert(row.host);
        EXPECT_FALSE(row.host.contains(QLatin1Char('/')));
        EXPECT_FALSE(row.host.contains(QLatin1Char(':')));
        EXPECT_EQ(row.host, row.host.toLower());
    }
    EXPECT_EQ(hosts.size(), 12);
    EXPECT_EQ(names, (QList<QString>{"Gmail", "Outlook", "Outlook 365", "Slack", "WhatsApp", "Teams", "Telegram",
                                     "Messages", "Discord", "Proton Mail", "Fastmail", "Yahoo Mail"}));
    QSet<QString> chat;
    for (qsizetype i = 3; i <= 8; ++i)
        chat.insert(rows[i].host);
    EXPECT_EQ(webChatHosts(), chat);
}

TEST(AppLists, BrowserFamiliesInOrder)
{
    EXPECT_EQ(chromiumBrowsers(), (QList<QString>{"com.google.Chrome", "com.brave.Browser", "com.microsoft.edgemac",
                                                  "com.vivaldi.Vivaldi", "company.thebrowser.Browser",
                                                  "org.chromium.Chromium"}));
    EXPECT_EQ(safariBrowsers(),
              (QList<QString>{"com.apple.Safari", "org.mozilla.firefox", "io.gitlab.librewolf-community"}));
}

// Linux system tools and mail clients reach the sorting tables through their app
// identity, by desktop-file id and by window class alike.
#include "platform/linux/AppIdentity.h"
#include "seeing/AppLists.h"
#include "seeing/PageKinds.h"
#include "sorting/PlaceKeys.h"
#include "sorting/TitleTables.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The two names of one program often differ in more than case, so each row is looked up once by
// either name and both must lead to the same identity. bundleID may be null where a test checks
// membership in a list instead of an exact id.
struct Known {
    const char* desktopId;   // the desktop file's id, without ".desktop"
    const char* windowClass; // the WM_CLASS class its windows carry
    const char* bundleID;
};

// No address or other detail is set, so the sorting functions have just the app's identity and the
// title to go by.
Sighting window(const QString& bundleID, const QString& title)
{
    Sighting s;
    s.app = QStringLiteral("App");
    s.bundleID = bundleID;
    s.title = title;
    return s;
}

} // namespace

TEST(AppIdentity, SystemToolsNeverBecomeAThreadsPlace)
{
    // The desktop id and the class can have nothing in common, as with org.gnome.Settings and
    // gnome-control-center, so one cannot be derived from the other. Several programs share one
    // identity, which lets tables keyed by that identity cover them all.
    const Known tools[] = {
        {"org.gnome.Nautilus", "org.gnome.Nautilus", "com.apple.finder"},
        {"org.kde.dolphin", "dolphin", "com.apple.finder"},
        {"thunar", "Thunar", "com.apple.finder"},
        {"nemo", "Nemo", "com.apple.finder"},
        {"pcmanfm", "Pcmanfm", "com.apple.finder"},
        {"org.gnome.Settings", "gnome-control-center", "com.apple.systempreferences"},
        {"systemsettings", "systemsettings", "com.apple.systempreferences"},
        {"org.gnome.SystemMonitor", "gnome-system-monitor", "com.apple.ActivityMonitor"},
        {"org.kde.plasma-systemmonitor", "plasma-systemmonitor", "com.apple.ActivityMonitor"},
        {"org.gnome.Calculator", "gnome-calculator", "com.apple.calculator"},
        {"org.kde.kcalc", "kcalc", "com.apple.calculator"},
        {"org.gnome.FileRoller", "File-roller", "com.apple.archiveutility"},
        {"org.kde.ark", "ark", "com.apple.archiveutility"},
    };
    for (const Known& k : tools) {
        // Just one name is passed in each call, so a missing entry for one of them cannot be
        // hidden by the other.
        const auto byDesktop = AppIdentity::bundleID(QString::fromLatin1(k.desktopId), QString(), QString());
        const auto byClass = AppIdentity::bundleID(std::nullopt, QString::fromLatin1(k.windowClass), QString());
        EXPECT_EQ(byDesktop, QString::fromLatin1(k.bundleID)) << k.desktopId;
        EXPECT_EQ(byClass, QString::fromLatin1(k.bundleID)) << k.windowClass;
        // Ties the identity to the sorting table: a mapping to an id that the utility list lacks
        // would pass the comparisons above and still fail here.
        ASSERT_TRUE(utilityApps().contains(*byDesktop)) << k.desktopId;
        // A folder named like a project stays out of the threads.
        EXPECT_FALSE(isThreadablePlace(window(*byDesktop, QStringLiteral("Quarterly report 2026")))) << k.desktopId;
    }
}

TEST(AppIdentity, TerminalsAreTheTerminal)
{
    // Desktop ids and window classes are mixed on purpose, as this lookup takes a single name
    // without being told which kind it is.
    for (const char* id : {"org.gnome.Terminal", "gnome-terminal-server", "org.kde.konsole", "konsole",
                           "xfce4-terminal", "org.gnome.Console", "xterm"})
        EXPECT_EQ(AppIdentity::knownBundleID(QString::fromLatin1(id)), QStringLiteral("com.apple.Terminal")) << id;
}

TEST(AppIdentity, MailClientsAreMailApps)
{
    // The desktop id may carry a version that the class lacks, as org.kde.kmail2 and kmail do, so
    // both spellings need to be known.
    const Known clients[] = {
        {"thunderbird", "thunderbird", "com.apple.mail"},
        {"org.mozilla.Thunderbird", "thunderbird", "com.apple.mail"},
        {"org.gnome.Evolution", "Evolution", "com.apple.mail"},
        {"org.gnome.Geary", "Geary", "com.apple.mail"},
        {"org.kde.kmail2", "kmail", "com.apple.mail"},
    };
    for (const Known& k : clients) {
        const auto byDesktop = AppIdentity::bundleID(QString::fromLatin1(k.desktopId), QString(), QString());
        const auto byClass = AppIdentity::bundleID(std::nullopt, QString::fromLatin1(k.windowClass), QString());
        EXPECT_EQ(byDesktop, QString::fromLatin1(k.bundleID)) << k.desktopId;
        EXPECT_EQ(byClass, QString::fromLatin1(k.bundleID)) << k.windowClass;
        // The inbox is recognised as one, and a conversation keyed by its subject.
        EXPECT_TRUE(isMailInbox(window(*byDesktop, QStringLiteral("Inbox (12)")))) << k.desktopId;
        // This title lacks the word inbox; the message count gives it away, and the comma in 1,204
        // must not get in the way.
        EXPECT_TRUE(isMailInbox(window(*byDesktop, QStringLiteral("Work \u2014 1,204 messages")))) << k.desktopId;
        // Both reply prefixes are removed, the English Re: and the German AW:, and the rest is put
        // in lower case, so every reply in a conversation gets the same key.
        EXPECT_EQ(candidateKey(window(*byDesktop, QStringLiteral("Re: AW: Budget 2026"))), QStringLiteral("mail:budget 2026"))
            << k.desktopId;
    }
    // Other programs keep their own ids.
    EXPECT_EQ(AppIdentity::bundleID(QStringLiteral("org.example.Mailer"), QString(), QString()),
              QStringLiteral("org.example.Mailer"));
    // A window class that merely reads Mail is not taken for a known client. It comes back as it
    // is, with its capital, and is preferred to the third argument.
    EXPECT_EQ(AppIdentity::bundleID(std::nullopt, QStringLiteral("Mail"), QStringLiteral("mail")), QStringLiteral("Mail"));
}

TEST(AppIdentity, FirefoxAndItsRebuildsAreATabReadFamily)
{
    // LibreWolf keeps an identity of its own and is not folded into Firefox, while the ESR build
    // shares Firefox's. Its class is listed in both spellings, LibreWolf and librewolf, and either
    // must be recognised.
    const Known browsers[] = {
        {"firefox-esr", "firefox-esr", "org.mozilla.firefox"},
        {"firefox", "firefox", "org.mozilla.firefox"},
        {"org.mozilla.firefox", "firefox", "org.mozilla.firefox"},
        {"librewolf", "LibreWolf", "io.gitlab.librewolf-community"},
        {"io.gitlab.librewolf-community", "librewolf", "io.gitlab.librewolf-community"},
    };
    for (const Known& k : browsers) {
        const auto byDesktop = AppIdentity::bundleID(QString::fromLatin1(k.desktopId), QString(), QString());
        const auto byClass = AppIdentity::bundleID(std::nullopt, QString::fromLatin1(k.windowClass), QString());
        EXPECT_EQ(byDesktop, QString::fromLatin1(k.bundleID)) << k.desktopId;
        EXPECT_EQ(byClass, QString::fromLatin1(k.bundleID)) << k.windowClass;
        // Having the right id is not enough: a browser missing from this set would not be treated
        // as part of the family whose tabs are read the same way.
        EXPECT_TRUE(safariBrowsers().contains(*byDesktop)) << k.desktopId;
    }
}

// The password managers Linux users run are never noted, whether the desktop names them
// by their desktop file or only their windows' class tells who they are.
TEST(AppIdentity, PasswordManagersAreNeverNoted)
{
    // No identity is given because the two lookups may return different ids for one program, which
    // is fine as long as each is on the lists. A class can differ completely from the desktop id,
    // as Secrets does for org.gnome.PasswordSafe.
    const Known managers[] = {
        {"org.keepassxc.KeePassXC", "KeePassXC", nullptr},
        {"keepass2", "KeePass2", nullptr},
        {"org.gnome.World.Secrets", "org.gnome.World.Secrets", nullptr},
        {"org.gnome.PasswordSafe", "Secrets", nullptr},
        {"enpass", "Enpass", nullptr},
        {"net.antelle.keeweb", "KeeWeb", nullptr},
        {"qtpass", "QtPass", nullptr},
        {"me.proton.Pass", "Proton Pass", nullptr},
        {"proton-pass", "Proton Pass", nullptr},
        {"com.bitwarden.desktop", "Bitwarden", nullptr},
    };
    for (const Known& k : managers) {
        const auto byDesktop = AppIdentity::bundleID(QString::fromLatin1(k.desktopId), QString(), QString());
        const auto byClass = AppIdentity::bundleID(std::nullopt, QString::fromLatin1(k.windowClass), QString());
        // Both results go through the same checks, since an entry for one name alone would leave
        // the program unprotected on desktops that supply the other.
        for (const auto& id : {byDesktop, byClass}) {
            // Stops the test before an empty result is dereferenced below.
            ASSERT_TRUE(id) << k.desktopId;
            EXPECT_TRUE(passwordApps().contains(*id)) << k.desktopId << " as " << id->toStdString();
            // Being known as a password manager and being off by default are separate lists, so a
            // newly added program has to be reachable in both.
            EXPECT_TRUE(defaultOffApps().contains(*id)) << k.desktopId;
        }
    }
}

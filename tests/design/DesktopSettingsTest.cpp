#include "platform/fake/FakeDesktopSettings.h"
#include "platform/linux/LinuxDesktopSettings.h"
#include "platform/fake/FakeAppCatalog.h"
#include "design/Theme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

LinuxDesktopSettings::GSettingsReader reader(QHash<QString, QString> values)
{
    return [values](const QString& schema, const QString& key) -> std::optional<QString> {
        const auto it = values.constFind(schema + QLatin1Char('/') + key);
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    };
}

} // namespace

TEST(LinuxDesktopSettings, GSettingsValuesMapToTheFlags)
{
    struct Case {
        const char* name;
        QHash<QString, QString> values;
        bool dark, hcTheme, moreContrast, lessMotion, screenReader;
    };
    const Case cases[] = {
        {"nothing answers: defaults", {}, false, false, false, false, false},
        {"prefer dark", {{"org.gnome.desktop.interface/color-scheme", "'prefer-dark'\n"}}, true, false, false, false,
            false},
        {"a dark theme name", {{"org.gnome.desktop.interface/gtk-theme", "'Adwaita-dark'"}}, true, false, false, false,
            false},
        {"high contrast theme",
            {{"org.gnome.desktop.interface/gtk-theme", "'HighContrast'"},
                {"org.gnome.desktop.a11y.interface/high-contrast", "true"}},
            false, true, true, false, false},
        {"inverse high contrast", {{"org.gnome.desktop.interface/gtk-theme", "'HighContrastInverse'"}}, true, true,
            false, false, false},
        {"animations off", {{"org.gnome.desktop.interface/enable-animations", "false"}}, false, false, false, true,
            false},
        {"animations on", {{"org.gnome.desktop.interface/enable-animations", "true"}}, false, false, false, false,
            false},
        {"screen reader", {{"org.gnome.desktop.a11y.applications/screen-reader-enabled", "true"}}, false, false, false,
            false, true},
    };
    for (const auto& c : cases) {
        LinuxDesktopSettings s(reader(c.values), true);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.darkAppearance(), c.dark);
        EXPECT_EQ(s.highContrastTheme(), c.hcTheme);
        EXPECT_EQ(s.increaseContrast(), c.moreContrast);
        EXPECT_EQ(s.reduceMotion(), c.lessMotion);
        EXPECT_EQ(s.screenReaderOn(), c.screenReader);
    }
}

TEST(LinuxDesktopSettings, PortalChangesAreFollowedLive)
{
    LinuxDesktopSettings s(reader({{"org.gnome.desktop.interface/color-scheme", "'prefer-dark'"}}), false);
    QSignalSpy changed(&s, &DesktopSettings::changed);
    EXPECT_TRUE(s.darkAppearance());
    // The portal's own key wins over GNOME's: 2 asks for light.
    s.apply(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant(2u));
    EXPECT_FALSE(s.darkAppearance());
    EXPECT_EQ(changed.count(), 1);
    s.apply(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant(0u));
    EXPECT_TRUE(s.darkAppearance()); // no preference: GNOME's key decides again
    s.apply(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), QVariant(1u));
    EXPECT_TRUE(s.increaseContrast());
    const int before = changed.count();
    s.apply(QStringLiteral("org.example"), QStringLiteral("anything"), QVariant(true));
    s.apply(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), QVariant(1u));
    EXPECT_EQ(changed.count(), before); // nothing changed, nothing told
    s.apply(QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"), QVariant(true));
    EXPECT_TRUE(s.screenReaderOn());
    EXPECT_FALSE(s.hasCompositor());
}

TEST(Theme, ColoursFollowTheDesktopAndThePreference)
{
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    Theme theme(settings, &apps);
    QSignalSpy changed(&theme, &Theme::changed);
    EXPECT_EQ(theme.surface().name(), "#ffffff");
    settings.dark = true;
    settings.announceChange();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(theme.surface().name(), "#1a2740");
    EXPECT_EQ(theme.textSecondary().name(), "#aab5c6");
    settings.moreContrast = true;
    EXPECT_EQ(theme.textSecondary().name(), "#cbd3df");
    theme.setAppearancePreference(QStringLiteral("light"));
    EXPECT_EQ(theme.surface().name(), "#ffffff");
    EXPECT_EQ(theme.textSecondary().name(), "#34435a");
    EXPECT_EQ(changed.count(), 2);
    theme.setAppearancePreference(QStringLiteral("system"));
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.tokenNamed(QStringLiteral("rimInner")).name(), "#141f33");
    EXPECT_FALSE(theme.tokenNamed(QStringLiteral("nope")).isValid());
}

TEST(Theme, AppBadgeChoosesTheAppIconTheGenericIconOrTheMark)
{
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    apps.apps.insert(QStringLiteral("org.mozilla.firefox"), QStringLiteral("/usr/share/icons/firefox.png"));
    apps.apps.insert(QStringLiteral("org.example.noicon"), QString());
    Theme theme(settings, &apps);
    EXPECT_EQ(theme.appBadge(QStringLiteral("org.mozilla.firefox")).value("kind"), "app");
    EXPECT_EQ(theme.appBadge(QStringLiteral("org.mozilla.firefox")).value("source").toUrl().toLocalFile(),
        "/usr/share/icons/firefox.png");
    EXPECT_EQ(theme.appBadge(QStringLiteral("com.nobody.has.this")).value("kind"), "generic");
    EXPECT_EQ(theme.appBadge(QStringLiteral("org.example.noicon")).value("kind"), "generic");
    EXPECT_EQ(theme.appBadge(QString()).value("kind"), "mark");
}

TEST(Theme, RevealDelaysStaggerAndCap)
{
    FakeDesktopSettings settings;
    Theme theme(settings, nullptr);
    EXPECT_EQ(theme.revealDelayMs(0), 0);
    EXPECT_EQ(theme.revealDelayMs(3), 135);
    EXPECT_EQ(theme.revealDelayMs(8), 360);
    EXPECT_EQ(theme.revealDelayMs(20), 360);
    EXPECT_EQ(theme.revealDelayMs(-1), 0);
}

#include "platform/fake/FakeEnvironment.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/DesktopCatalog.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

class DesktopCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.vars.insert("XDG_DATA_HOME", dir.path() + "/home");
        env.vars.insert("XDG_DATA_DIRS", dir.path() + "/local:" + dir.path() + "/usr");
        env.vars.insert("PATH", dir.path() + "/bin");
        env.vars.insert("LANG", "de_DE.UTF-8");
        env.vars.insert("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        QDir().mkpath(dir.path() + "/bin");
        QFile tool(dir.path() + "/bin/present-tool");
        tool.open(QIODevice::WriteOnly);
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void app(const QString& root, const QString& id, const QString& body)
    {
        const QString folder = dir.path() + "/" + root + "/applications";
        QDir().mkpath(folder);
        test::writeFile(folder + "/" + id, "[Desktop Entry]\n" + body.toUtf8());
    }

    QStringList ids(const QList<CatalogApp>& apps)
    {
        QStringList out;
        for (const auto& a : apps)
            out << a.id;
        return out;
    }

    QTemporaryDir dir;
    FakeEnvironment env;
    struct Start {
        QString program;
        QStringList args;
        QString workingDirectory;
    };
    QList<Start> starts;
    DesktopCatalog catalog{env,
                           [this](const QString& p, const QStringList& a, const QString& w) -> std::optional<qint64> {
                               starts.append({p, a, w});
                               return 4242;
                           },
                           QStringList{}};
};

TEST_F(DesktopCatalogTest, ListsMenuApplicationsWithTheFirstFolderWinning)
{
    app("usr", "writer.desktop", "Type=Application\nName=Writer\nName[de]=Schreiber\nExec=writer %U\n");
    app("local", "writer.desktop", "Type=Application\nName=Local Writer\nExec=writer\n");
    app("usr", "google-chrome.desktop", "Type=Application\nName=Google Chrome\nExec=/opt/chrome %U\n");
    app("usr", "masked.desktop", "Type=Application\nName=Masked\nExec=masked\n");
    app("home", "masked.desktop", "Type=Application\nHidden=true\n");
    app("usr", "nodisplay.desktop", "Type=Application\nName=Helper\nNoDisplay=true\nExec=h\n");
    app("usr", "link.desktop", "Type=Link\nName=Site\nURL=https://example.com\n");
    app("usr", "tryexec-missing.desktop", "Type=Application\nName=Gone\nTryExec=absent-tool\nExec=x\n");
    app("usr", "tryexec-present.desktop", "Type=Application\nName=Here\nTryExec=present-tool\nExec=x\n");
    app("usr", "kde-only.desktop", "Type=Application\nName=K\nOnlyShowIn=KDE;\nExec=k\n");
    app("usr", "gnome-only.desktop", "Type=Application\nName=G\nOnlyShowIn=GNOME;\nExec=g\n");
    app("usr", "not-gnome.desktop", "Type=Application\nName=N\nNotShowIn=GNOME;\nExec=n\n");
    app("usr", "no-exec.desktop", "Type=Application\nName=E\n");
    test::writeFile(dir.path() + "/usr/applications/broken.desktop", "Name=no group\n");

    const auto apps = catalog.installedApps();
    EXPECT_EQ(ids(apps), (QStringList{"writer", "gnome-only", "com.google.Chrome", "tryexec-present"}));
    EXPECT_EQ(apps.first().name, "Local Writer");
    EXPECT_EQ(apps.first().path, dir.path() + "/local/applications/writer.desktop");
    // Not in the menus, yet installed: it can still be found and started.
    EXPECT_EQ(catalog.application("nodisplay").value().name, "Helper");
    EXPECT_EQ(catalog.application("masked"), std::nullopt);
    EXPECT_EQ(catalog.application("com.google.Chrome").value().name, "Google Chrome");
}

TEST_F(DesktopCatalogTest, NamesFollowTheUserLanguageAndFolderChangesAreSeen)
{
    app("usr", "writer.desktop", "Type=Application\nName=Writer\nName[de]=Schreiber\nExec=writer\n");
    EXPECT_EQ(catalog.installedApps().value(0).name, "Schreiber");
    env.vars.insert("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(catalog.installedApps().value(0).name, "Writer");
    app("home", "notes.desktop", "Type=Application\nName=Notes\nExec=notes\n");
    EXPECT_EQ(ids(catalog.installedApps()), (QStringList{"notes", "writer"}));
}

TEST_F(DesktopCatalogTest, LaunchesWithAnArgumentList)
{
    app("usr", "writer.desktop", "Type=Application\nName=Writer\nExec=\"/opt/my writer/run\" --new %U\nPath=" + dir.path()
                                     + "\n");
    app("usr", "bad.desktop", "Type=Application\nName=Bad\nExec=bad %z\n");
    EXPECT_EQ(catalog.launch("writer", {QUrl("https://example.com/x")}), 4242);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].program, "/opt/my writer/run");
    EXPECT_EQ(starts[0].args, (QStringList{"--new", "https://example.com/x"}));
    EXPECT_EQ(starts[0].workingDirectory, dir.path());
    EXPECT_EQ(catalog.launch("bad", {}), std::nullopt);
    EXPECT_EQ(catalog.launch("unknown", {}), std::nullopt);
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(DesktopCatalogTest, IdentifiesWindowsByDesktopFile)
{
    app("usr", "org.gnome.TextEditor.desktop", "Type=Application\nName=Text Editor\nName[de]=Texteditor\nExec=t\n");
    app("usr", "code.desktop", "Type=Application\nName=Visual Studio Code\nExec=code\nStartupWMClass=Code\n");
    app("usr", "chromium.desktop", "Type=Application\nName=Chromium\nExec=chromium\n");
    app("usr", "gimp.desktop", "Type=Application\nName=GIMP\nExec=gimp\nNoDisplay=true\n");
    struct Case {
        QString instance, wmClass;
        std::optional<QString> gtk;
        DesktopCatalog::Identity identity;
    };
    const QList<Case> cases{
        {"gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor",
         {"org.gnome.TextEditor", "Texteditor", "org.gnome.TextEditor"}},
        {"code", "Code", std::nullopt, {"com.microsoft.VSCode", "Visual Studio Code", "code"}},
        {"chromium", "Chromium", std::nullopt, {"org.chromium.Chromium", "Chromium", "chromium"}},
        {"gimp-2.10", "Gimp", std::nullopt, {"gimp", "GIMP", "gimp"}},
        // No desktop file: the known table by window class, else the class itself.
        {"google-chrome", "Google-chrome", std::nullopt, {"com.google.Chrome", "Google-chrome", std::nullopt}},
        {"Navigator", "firefox-esr", std::nullopt, {"org.mozilla.firefox", "firefox-esr", std::nullopt}},
        {"xterm", "XTerm", std::nullopt, {"com.apple.Terminal", "XTerm", std::nullopt}},
        {"xclock", "XClock", std::nullopt, {"XClock", "XClock", std::nullopt}},
        {"", "", "org.example.App", {"org.example.App", "", "org.example.App"}},
        {"", "", std::nullopt, {std::nullopt, "", std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalog.identify(c.instance, c.wmClass, c.gtk), c.identity) << c.wmClass.toStdString();
}

TEST(AppIdentity, KnownDesktopIdsMapToBundleIds)
{
    const QList<std::pair<QString, QString>> rows{
        {"google-chrome", "com.google.Chrome"},      {"firefox-esr", "org.mozilla.firefox"},
        {"org.mozilla.firefox", "org.mozilla.firefox"}, {"chromium", "org.chromium.Chromium"},
        {"com.slack.Slack", "com.tinyspeck.slackmacgap"}, {"code_code", "com.microsoft.VSCode"},
        {"bitwarden", "com.bitwarden.desktop"},      {"org.telegram.desktop", "ru.keepcoder.Telegram"},
        {"vesk", "com.quendelworks.halvorn"}};
    for (const auto& [desktop, bundle] : rows)
        EXPECT_EQ(AppIdentity::knownBundleID(desktop), bundle) << desktop.toStdString();
    EXPECT_EQ(AppIdentity::knownBundleID("Google-chrome"), std::nullopt); // exact ids only
}

} // namespace

namespace {

TEST_F(DesktopCatalogTest, FindsIconsByPathOrThemeName)
{
    const QString absolute = dir.path() + "/own.png";
    test::writeFile(absolute, "png");
    QDir().mkpath(dir.path() + "/usr/icons/hicolor/48x48/apps");
    QDir().mkpath(dir.path() + "/usr/icons/hicolor/scalable/apps");
    QDir().mkpath(dir.path() + "/home/icons/hicolor/256x256/apps");
    QDir().mkpath(dir.path() + "/usr/pixmaps");
    test::writeFile(dir.path() + "/usr/icons/hicolor/48x48/apps/writer.png", "png");
    test::writeFile(dir.path() + "/home/icons/hicolor/256x256/apps/writer.png", "png");
    test::writeFile(dir.path() + "/usr/icons/hicolor/scalable/apps/vector.svg", "svg");
    test::writeFile(dir.path() + "/usr/pixmaps/old.xpm", "xpm");
    app("usr", "own.desktop", "Type=Application\nName=Own\nExec=own\nIcon=" + absolute + "\n");
    app("usr", "writer.desktop", "Type=Application\nName=Writer\nExec=w\nIcon=writer\n");
    app("usr", "vector.desktop", "Type=Application\nName=Vector\nExec=v\nIcon=vector\n");
    app("usr", "old.desktop", "Type=Application\nName=Old\nExec=o\nIcon=old\n");
    app("usr", "none.desktop", "Type=Application\nName=None\nExec=n\nIcon=missing\n");
    app("usr", "sneaky.desktop", "Type=Application\nName=S\nExec=s\nIcon=../../own\n");
    const QList<std::pair<QString, QString>> rows{
        {"own", absolute},
        {"writer", dir.path() + "/home/icons/hicolor/256x256/apps/writer.png"}, // the largest size
        {"vector", dir.path() + "/usr/icons/hicolor/scalable/apps/vector.svg"},
        {"old", dir.path() + "/usr/pixmaps/old.xpm"},
        {"none", ""},
        {"sneaky", ""},
        {"not-installed", ""},
    };
    for (const auto& [id, path] : rows)
        EXPECT_EQ(catalog.iconPathForBundleID(id), path) << id.toStdString();
    EXPECT_TRUE(catalog.hasApplication("none"));
    EXPECT_FALSE(catalog.hasApplication("not-installed"));
}

} // namespace

namespace {

// An environment that counts its reads and changes its revision only when told, as the
// program's own environment does.
class CountingEnvironment final : public Environment {
public:
    QHash<QString, QString> vars;
    std::uint64_t rev = 1;
    mutable int reads = 0;

    std::optional<QString> value(const QString& name) const override
    {
        ++reads;
        const auto it = vars.constFind(name);
        return it == vars.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QString tempPath() const override { return QStringLiteral("/tmp/"); }
    QString genericDataPath() const override { return {}; }
    QString homePath() const override { return {}; }
    std::uint64_t revision() const override { return rev; }
};

} // namespace

TEST(DesktopCatalogLocale, WindowsAreNamedWithoutReadingTheEnvironmentAgainUntilItChanges)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/usr/applications");
    test::writeFile(dir.path() + "/usr/applications/org.gnome.TextEditor.desktop",
                    "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\nName[fr]=Éditeur\nExec=t\n");
    CountingEnvironment env;
    env.vars.insert("XDG_DATA_HOME", dir.path() + "/home");
    env.vars.insert("XDG_DATA_DIRS", dir.path() + "/usr");
    env.vars.insert("LANG", "de_DE.UTF-8");
    DesktopCatalog catalog(env, {}, QStringList{});
    const auto name = [&] { return catalog.identify("gnome-text-editor", "Gnome-text-editor", QStringLiteral("org.gnome.TextEditor")).name; };

    EXPECT_EQ(name(), "Texteditor");
    EXPECT_EQ(catalog.locale(), "de_DE.UTF-8");
    // Every visit asks again: the answer comes from memory, the environment unread.
    const int reads = env.reads;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(name(), "Texteditor");
    EXPECT_EQ(env.reads, reads);

    // The language changes (a later revision): the next visit reads it and names anew.
    env.vars.insert("LC_ALL", "fr_FR.UTF-8");
    ++env.rev;
    EXPECT_EQ(name(), "Éditeur");
    EXPECT_EQ(catalog.locale(), "fr_FR.UTF-8");
    env.vars.remove("LC_ALL");
    env.vars.insert("LANG", "");
    ++env.rev;
    EXPECT_EQ(catalog.locale(), "");
    EXPECT_EQ(name(), "Text Editor");
}

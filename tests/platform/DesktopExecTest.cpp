#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopExec.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

DesktopEntry entry(const QString& exec, const QString& extra = {})
{
    const QByteArray text = "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=editor\nExec="
                            + exec.toUtf8() + "\n" + extra.toUtf8();
    return *DesktopEntry::parse(text, QStringLiteral("editor.desktop"), QStringLiteral("/apps/editor.desktop"));
}

const QUrl kFile = QUrl::fromLocalFile(QStringLiteral("/home/u/Plan Q3.odt"));
const QUrl kWeb(QStringLiteral("https://example.com/a?b=c d"));

} // namespace

TEST(DesktopExec, SplitsByTheQuotingRules)
{
    struct Case {
        QString exec;
        std::optional<QStringList> args;
    };
    const QList<Case> cases{
        {"editor --new-window", QStringList{"editor", "--new-window"}},
        {"  editor\t a  ", QStringList{"editor", "a"}},
        {"\"/opt/My App/run\" --x", QStringList{"/opt/My App/run", "--x"}},
        {R"(sh "a \"b\" \$HOME \`c\` \\ d")", QStringList{"sh", R"(a "b" $HOME `c` \ d)"}},
        {R"(ed "it\'s")", QStringList{"ed", R"(it\'s)"}}, // only four characters are escapable
        {"ed a\"b c\"d", QStringList{"ed", "ab cd"}},
        {"ed \"\"", QStringList{"ed", ""}},
        {"ed \"open", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExec::split(c.exec), c.args) << c.exec.toStdString();
}

TEST(DesktopExec, ExpandsFieldCodes)
{
    struct Case {
        QString exec;
        QList<QUrl> targets;
        std::optional<QStringList> args;
    };
    const QList<Case> cases{
        {"editor %f", {kFile}, QStringList{"editor", "/home/u/Plan Q3.odt"}},
        {"editor %F", {kFile, QUrl::fromLocalFile("/b")}, QStringList{"editor", "/home/u/Plan Q3.odt", "/b"}},
        {"editor %u", {kFile}, QStringList{"editor", "file:///home/u/Plan%20Q3.odt"}},
        {"browser %U", {kWeb}, QStringList{"browser", "https://example.com/a?b=c%20d"}},
        {"editor %f", {}, QStringList{"editor"}},           // no target: the code vanishes
        {"editor --file=%f", {}, QStringList{"editor"}},     // the argument carrying it too
        {"editor %i %c %k", {}, QStringList{"editor", "--icon", "editor", "Editor", "/apps/editor.desktop"}},
        {"editor 100%% %d %D %n %N %v %m", {}, QStringList{"editor", "100%"}},
        {"editor", {kFile}, QStringList{"editor", "/home/u/Plan Q3.odt"}}, // no code: appended
        {"flatpak run --file-forwarding org.Ed @@u %u @@", {kWeb},
         QStringList{"flatpak", "run", "--file-forwarding", "org.Ed", "@@u", "https://example.com/a?b=c%20d", "@@"}},
        {"editor %f", {kWeb}, std::nullopt},                  // a web address is no local file
        {"editor %f", {kFile, kFile}, std::nullopt},          // one code, one target
        {"editor %f %u", {kFile}, std::nullopt},              // two target codes
        {"editor %x", {}, std::nullopt},                      // unknown code
        {"editor a%F", {}, std::nullopt},                     // list codes stand alone
        {"editor %", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExec::expand(entry(c.exec), c.targets, QString()), c.args) << c.exec.toStdString();
}

TEST(DesktopExec, NoTargetReachesTheProgramAsAnOption)
{
    // A relative path or a bare word starting with "-" would be parsed as an option.
    const QUrl dashFile = QUrl::fromLocalFile(QStringLiteral("-rf"));
    ASSERT_TRUE(dashFile.toLocalFile().startsWith('-'));
    for (const QString exec : {"editor %f", "editor %F", "editor %u", "editor %U", "editor"})
        EXPECT_EQ(DesktopExec::expand(entry(exec), {dashFile}, QString()), std::nullopt) << exec.toStdString();
    EXPECT_EQ(DesktopExec::expand(entry("editor %U"), {QUrl(QStringLiteral("-x"))}, QString()), std::nullopt);
}

TEST(DesktopExec, NameFollowsTheLocaleAndEscapesAreUndone)
{
    EXPECT_EQ(DesktopExec::expand(entry("editor %c"), {}, QStringLiteral("de_AT.UTF-8")),
              (QStringList{"editor", "Bearbeiter"}));
    // String escapes first (\s, \\), then the quoting rules.
    EXPECT_EQ(DesktopExec::expand(entry(R"("/opt/a\sb/run" "x\\\\y")"), {}, QString()),
              (QStringList{"/opt/a b/run", R"(x\y)"}));
}

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    const QByteArray text = "# comment\n[Desktop Entry]\nName=Files\nName[de_DE]=Dateien\nName[de]=Datei\n"
                            "Name[sr@latin]=Fajlovi\nKeywords=a;b\\;c;;d\nNoDisplay=true\nName=Second\n"
                            "[Desktop Action new]\nName=New Window\nExec=files --new\n";
    const auto e = DesktopEntry::parse(text, "files.desktop", "/x/files.desktop");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->string("Name"), "Files"); // the first occurrence counts
    EXPECT_EQ(e->string("Exec"), "");      // the action's Exec is not the app's
    EXPECT_TRUE(e->boolean("NoDisplay"));
    EXPECT_EQ(e->list("Keywords"), (QStringList{"a", "b;c", "d"}));
    const QList<std::pair<QString, QString>> locales{
        {"de_DE.UTF-8", "Dateien"}, {"de_CH", "Datei"}, {"sr_RS@latin", "Fajlovi"}, {"fr_FR", "Files"},
        {"C", "Files"}, {"", "Files"}};
    for (const auto& [locale, name] : locales)
        EXPECT_EQ(e->localized("Name", locale), name) << locale.toStdString();
    EXPECT_EQ(DesktopEntry::parse("Name=x\n", "a.desktop", "/a"), std::nullopt);
}

#include "platform/linux/BrowserPagesEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

const QString kChromium = QStringLiteral("org.chromium.Chromium");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kInstalled = "[Desktop Entry]\n"
                              "Name=Chromium\n"
                              "Exec=/usr/bin/chromium %U\n"
                              "Actions=new-window;new-private-window;\n"
                              "\n"
                              "[Desktop Action new-window]\n"
                              "Exec=/usr/bin/chromium\n"
                              "\n"
                              "[Desktop Action new-private-window]\n"
                              "Exec=/usr/bin/chromium --incognito\n";

} // namespace

// The marker line of an entry as written: its value is the digest of the rest.
QByteArray markerOf(const QByteArray& entry)
{
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("X-Vesk-Shows-Pages="))
            return line;
    return {};
}

TEST(BrowserPagesEntry, EveryExecLineGetsTheFlagAfterItsProgramOnce)
{
    const QByteArray out = BrowserPagesEntry::withPages(kInstalled);
    const QByteArray body = "[Desktop Entry]\n"
                            "Name=Chromium\n"
                            "Exec=/usr/bin/chromium --force-renderer-accessibility %U\n"
                            "Actions=new-window;new-private-window;\n"
                            "\n"
                            "[Desktop Action new-window]\n"
                            "Exec=/usr/bin/chromium --force-renderer-accessibility\n"
                            "\n"
                            "[Desktop Action new-private-window]\n"
                            "Exec=/usr/bin/chromium --force-renderer-accessibility --incognito\n";
    const QByteArray mark = "X-Vesk-Shows-Pages=" + BrowserPagesEntry::digest(body);
    EXPECT_EQ(mark.size(), 19 + 16);
    QByteArray expected = body;
    expected.insert(expected.indexOf("\n\n[Desktop Action new-window]") + 1, mark + "\n");
    EXPECT_EQ(out, expected);
    EXPECT_EQ(BrowserPagesEntry::withPages(out), out) << "never twice";
    EXPECT_EQ(BrowserPagesEntry::withoutPages(out), kInstalled) << "the way back";
    // A quoted program keeps its quotes; an entry of one group ends with the marker.
    const QByteArray quoted = BrowserPagesEntry::withPages("[Desktop Entry]\nExec=\"/opt/my browser/chrome\" %U\n\n");
    EXPECT_TRUE(quoted.startsWith("[Desktop Entry]\nExec=\"/opt/my browser/chrome\" --force-renderer-accessibility %U\n"
                                  "X-Vesk-Shows-Pages="))
        << quoted.toStdString();
    EXPECT_TRUE(quoted.endsWith("\n\n"));
}

// The flag follows the program the line starts: past `env`, its options and its
// settings, and past quotes and escapes of both kinds a desktop entry has. A line whose
// program cannot be told is left as it is.
TEST(BrowserPagesEntry, TheFlagFollowsTheProgramPastEnvAndItsSettings)
{
    struct Case {
        const char* exec;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/bin/chromium %U", "/usr/bin/chromium --force-renderer-accessibility %U"},
        {"env GTK_THEME=Adwaita /usr/bin/chromium %U",
         "env GTK_THEME=Adwaita /usr/bin/chromium --force-renderer-accessibility %U"},
        {"/usr/bin/env -u LANG A=1 B=\"two words\" chromium --incognito",
         "/usr/bin/env -u LANG A=1 B=\"two words\" chromium --force-renderer-accessibility --incognito"},
        {"env -i -- PATH=/usr/bin chromium", "env -i -- PATH=/usr/bin chromium --force-renderer-accessibility"},
        {"env --unset=LANG chromium", "env --unset=LANG chromium --force-renderer-accessibility"},
        {"\"/opt/my browser/chrome\" %U", "\"/opt/my browser/chrome\" --force-renderer-accessibility %U"},
        {"\"/opt/say \\\\\"hi\\\\\"/chrome\" %U", "\"/opt/say \\\\\"hi\\\\\"/chrome\" --force-renderer-accessibility %U"},
        // A string escape of a space inside quotes stays in the program's name.
        {"\"/opt/my\\sbrowser/chrome\" %U", "\"/opt/my\\sbrowser/chrome\" --force-renderer-accessibility %U"},
        {"/usr/bin/chromium --force-renderer-accessibility %U", "/usr/bin/chromium --force-renderer-accessibility %U"},
        // Left alone: env taking its command from a string, env without a command, an
        // open quote.
        {"env -S \"chromium --incognito\"", "env -S \"chromium --incognito\""},
        {"env A=1", "env A=1"},
        {"\"/usr/bin/chromium %U", "\"/usr/bin/chromium %U"},
    };
    for (const Case& c : cases) {
        const QString exec = QString::fromUtf8(c.exec);
        EXPECT_EQ(BrowserPagesEntry::execWithFlag(exec), QString::fromUtf8(c.expected)) << c.exec;
        // The way back gives the line as it was, where the flag was added.
        const QByteArray entry = "[Desktop Entry]\nExec=" + QByteArray(c.exec) + "\n";
        if (!QByteArray(c.exec).contains("--force-renderer-accessibility")) {
            EXPECT_EQ(BrowserPagesEntry::withoutPages(BrowserPagesEntry::withPages(entry)), entry) << c.exec;
        }
    }
}

TEST(BrowserPagesEntry, AppliedAndUndoneInTheUsersOwnFolderOnly)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString system = dir.filePath(QStringLiteral("usr"));
    BrowserPagesEntry entry(home, {dir.filePath(QStringLiteral("none")), system});
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::unavailable) << "not installed";
    EXPECT_FALSE(entry.apply(kChromium));

    write(system + QStringLiteral("/applications/chromium.desktop"), kInstalled);
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::off);
    ASSERT_TRUE(entry.apply(kChromium));
    const QString mine = home + QStringLiteral("/applications/chromium.desktop");
    EXPECT_EQ(readAll(mine), BrowserPagesEntry::withPages(kInstalled));
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::on);
    EXPECT_EQ(readAll(system + QStringLiteral("/applications/chromium.desktop")), kInstalled) << "untouched";

    ASSERT_TRUE(entry.undo(kChromium));
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::off);
    EXPECT_FALSE(entry.undo(kChromium));

    // An entry the user made is theirs: neither replaced nor removed.
    write(mine, "[Desktop Entry]\nExec=/usr/bin/chromium --my-flag %U\n");
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::unavailable);
    EXPECT_FALSE(entry.apply(kChromium));
    EXPECT_FALSE(entry.undo(kChromium));
    EXPECT_EQ(readAll(mine), QByteArray("[Desktop Entry]\nExec=/usr/bin/chromium --my-flag %U\n"));

    // Browsers outside the family have nothing to fix.
    EXPECT_EQ(entry.state(QStringLiteral("org.mozilla.firefox")), BrowserPagesEntry::State::unavailable);
}

// What the user did to the entry is theirs: an Undo of an entry changed since it was
// written takes out only the flag and the marker; one nobody changed goes, also when the
// installed entry changed meanwhile (an update of the browser).
TEST(BrowserPagesEntry, UndoKeepsWhatTheUserChanged)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString system = dir.filePath(QStringLiteral("usr"));
    const QString installed = system + QStringLiteral("/applications/chromium.desktop");
    const QString mine = home + QStringLiteral("/applications/chromium.desktop");
    BrowserPagesEntry entry(home, {system});
    write(installed, kInstalled);

    ASSERT_TRUE(entry.apply(kChromium));
    QByteArray edited = readAll(mine);
    edited.replace("Name=Chromium\n", "Name=Chromium (work)\nStartupWMClass=chromium-work\n");
    edited.replace("Exec=/usr/bin/chromium --force-renderer-accessibility %U",
                   "Exec=env LANG=de_DE.UTF-8 /usr/bin/chromium --force-renderer-accessibility --user-data-dir=/w %U");
    write(mine, edited);
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::on);
    ASSERT_TRUE(entry.undo(kChromium));
    ASSERT_TRUE(QFile::exists(mine)) << "the user's changes stay";
    const QByteArray kept = readAll(mine);
    EXPECT_FALSE(kept.contains("--force-renderer-accessibility")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("X-Vesk-Shows-Pages"));
    EXPECT_TRUE(kept.contains("Name=Chromium (work)\nStartupWMClass=chromium-work\n"));
    EXPECT_TRUE(kept.contains("Exec=env LANG=de_DE.UTF-8 /usr/bin/chromium --user-data-dir=/w %U\n"));
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::unavailable) << "the entry is the user's own now";
    EXPECT_FALSE(entry.undo(kChromium));
    QFile::remove(mine);

    // Untouched since, while the browser's own entry was updated: it goes.
    ASSERT_TRUE(entry.apply(kChromium));
    write(installed, QByteArray(kInstalled).replace("Name=Chromium\n", "Name=Chromium\nName[de]=Chromium\n"));
    ASSERT_TRUE(entry.undo(kChromium));
    EXPECT_FALSE(QFile::exists(mine));

    // An entry an earlier version wrote (its marker "true") goes when it is the installed
    // one with the flag.
    QByteArray earlier = BrowserPagesEntry::withPages(readAll(installed));
    earlier.replace(markerOf(earlier), "X-Vesk-Shows-Pages=true");
    write(mine, earlier);
    ASSERT_TRUE(entry.undo(kChromium));
    EXPECT_FALSE(QFile::exists(mine));
}

// A folder that cannot be written: nothing is written, and the caller is told.
TEST(BrowserPagesEntry, AFolderThatCannotBeWrittenIsTold)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString system = dir.filePath(QStringLiteral("usr"));
    write(system + QStringLiteral("/applications/chromium.desktop"), kInstalled);
    BrowserPagesEntry entry(home, {system});
    // A file where the folder would be (writable by nobody, root included).
    write(home + QStringLiteral("/applications"), "not a folder");
    EXPECT_FALSE(entry.apply(kChromium));
    EXPECT_FALSE(entry.setShown(kChromium, true));
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::off);
    QFile::remove(home + QStringLiteral("/applications"));

    // A folder the user may not write to (root may write anywhere).
    if (::geteuid() == 0)
        return;
    const QString folder = home + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(entry.apply(kChromium));
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::off);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(entry.apply(kChromium));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(entry.undo(kChromium)) << "the undo cannot take it back";
    EXPECT_EQ(entry.state(kChromium), BrowserPagesEntry::State::on);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

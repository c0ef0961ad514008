#include "platform/linux/BrowserPagesEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

TEST(BrowserPagesEntry, EveryExecLineGetsTheFlagAfterItsProgramOnce)
{
    const QByteArray out = BrowserPagesEntry::withPages(kInstalled);
    EXPECT_EQ(out, QByteArray("[Desktop Entry]\n"
                              "Name=Chromium\n"
                              "Exec=/usr/bin/chromium --force-renderer-accessibility %U\n"
                              "Actions=new-window;new-private-window;\n"
                              "X-Vesk-Shows-Pages=true\n"
                              "\n"
                              "[Desktop Action new-window]\n"
                              "Exec=/usr/bin/chromium --force-renderer-accessibility\n"
                              "\n"
                              "[Desktop Action new-private-window]\n"
                              "Exec=/usr/bin/chromium --force-renderer-accessibility --incognito\n"));
    EXPECT_EQ(BrowserPagesEntry::withPages(out).count("--force-renderer-accessibility"), 3) << "never twice";
    // A quoted program keeps its quotes; an entry of one group ends with the marker.
    EXPECT_EQ(BrowserPagesEntry::withPages("[Desktop Entry]\nExec=\"/opt/my browser/chrome\" %U\n\n"),
              QByteArray("[Desktop Entry]\nExec=\"/opt/my browser/chrome\" --force-renderer-accessibility %U\n"
                         "X-Vesk-Shows-Pages=true\n\n"));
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

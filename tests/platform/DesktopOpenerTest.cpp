#include "platform/linux/DesktopOpener.h"
#include "platform/fake/FakeEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QDesktopServices>
#include <QObject>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Stands in for the desktop's handlers, so nothing is really opened.
class Handler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

TEST(DesktopOpener, PassesOnlyWebAddresses)
{
    Handler handler;
    const QStringList schemes{"http", "https", "file", "javascript", "mailto", "ftp", "tolm"};
    for (const QString& s : schemes)
        QDesktopServices::setUrlHandler(s, &handler, "open");
    DesktopOpener opener;
    for (const char* address : {"https://example.com/a", "HTTP://example.com/b", "file:///etc/passwd",
                                "javascript:alert(1)", "mailto:a@example.com", "ftp://example.com/x",
                                "tolm://open", "https://", "https:///path-only"})
        opener.openUrl(QUrl(QString::fromLatin1(address)));
    for (const QString& s : schemes)
        QDesktopServices::unsetUrlHandler(s);
    EXPECT_EQ(handler.opened, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("HTTP://example.com/b")}));
}

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A data folder with a log file and a folder of its own, beside files outside it.
struct LocalFiles {
    QTemporaryDir dir;
    QString data = dir.path() + QStringLiteral("/data");
    QString log = data + QStringLiteral("/seen/2026-03-05.jsonl");
    QString outside = dir.path() + QStringLiteral("/secret.txt");

    LocalFiles()
    {
        write(log, "{}\n");
        write(outside, "x");
        QFile::link(outside, data + QStringLiteral("/link.txt"));
        QFile::link(dir.path(), data + QStringLiteral("/up"));
    }
};

} // namespace

TEST(DesktopOpener, HandsOverOnlyPathsInsideTheDataFolder)
{
    LocalFiles files;
    struct Case {
        QString path;
        bool inside;
    };
    const Case cases[] = {
        {files.log, true},
        {files.data + QStringLiteral("/seen"), true},
        {files.data, true},
        {files.data + QStringLiteral("/seen/../../secret.txt"), false},
        {files.outside, false},
        {files.data + QStringLiteral("/link.txt"), false}, // a link that leads out
        {files.data + QStringLiteral("/up/secret.txt"), false},
        {QStringLiteral("data/seen/2026-03-05.jsonl"), false}, // relative
        {files.data + QStringLiteral("/missing.jsonl"), false},
        {files.data + QStringLiteral("-other/x"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Opener::insideFolder(c.path, files.data).isEmpty(), c.inside) << c.path.toStdString();
    EXPECT_TRUE(Opener::insideFolder(files.log, QString()).isEmpty());
}

TEST(DesktopOpener, OpensOnlyItsOwnFoldersInTheFileManager)
{
    LocalFiles files;
    Handler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    DesktopOpener opener;
    EXPECT_TRUE(opener.openFolder(files.data + QStringLiteral("/seen"), files.data));
    EXPECT_FALSE(opener.openFolder(files.log, files.data)) << "a file is not a folder";
    EXPECT_FALSE(opener.openFolder(files.dir.path(), files.data));
    EXPECT_FALSE(opener.openFolder(files.data + QStringLiteral("/up"), files.data));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(handler.opened, QList<QUrl>{QUrl::fromLocalFile(files.data + QStringLiteral("/seen"))});
}

TEST(DesktopOpener, OpensTextFilesWithTheUsersPlainTextHandler)
{
    LocalFiles files;
    const QString config = files.dir.path() + QStringLiteral("/config");
    const QString share = files.dir.path() + QStringLiteral("/share");
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.vars.insert(QStringLiteral("XDG_CONFIG_DIRS"), files.dir.path() + QStringLiteral("/none"));
    env.vars.insert(QStringLiteral("XDG_DATA_HOME"), share);
    env.vars.insert(QStringLiteral("XDG_DATA_DIRS"), files.dir.path() + QStringLiteral("/none"));
    write(config + QStringLiteral("/mimeapps.list"),
        "[Added Associations]\ntext/plain=other.desktop;\n[Default Applications]\n"
        "text/html=browser.desktop\ntext/plain=missing.desktop;editor.desktop;\n");
    write(share + QStringLiteral("/applications/editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/editor --new-window %F\n");

    QList<QStringList> started;
    DesktopOpener opener(&env, [&](const QString& program, const QStringList& args) -> std::optional<qint64> {
        started.append(QStringList{program} + args);
        return 42;
    });
    Handler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    EXPECT_TRUE(opener.openTextFile(files.log, files.data));
    EXPECT_FALSE(opener.openTextFile(files.outside, files.data));
    EXPECT_FALSE(opener.openTextFile(files.data + QStringLiteral("/link.txt"), files.data));
    EXPECT_FALSE(opener.openTextFile(files.data + QStringLiteral("/seen"), files.data)) << "a folder is not a text file";
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("/usr/bin/editor"), QStringLiteral("--new-window"), files.log}));
    EXPECT_TRUE(handler.opened.isEmpty());

    // Without a handler for plain text the desktop opens the file by its own type.
    QFile::remove(config + QStringLiteral("/mimeapps.list"));
    EXPECT_TRUE(opener.openTextFile(files.log, files.data));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(handler.opened, QList<QUrl>{QUrl::fromLocalFile(files.log)});
}

// Without a session bus (so without a file manager to ask) the file's folder is opened.
TEST(DesktopOpener, RevealWithoutAFileManagerOpensTheFolder)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vesk-test-bus");
    Handler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    DesktopOpener opener;
    opener.revealFile(QStringLiteral("/tmp/a folder/Vesk March.png"));
    opener.revealFile(QString()); // nothing to show
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(handler.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a folder"))});
}

#include "DesktopOpenerTest.moc"

// Showing a file through the file manager's D-Bus interface, against a stand-in file
// manager on the session bus (run in a private session by ctest).
#include "platform/linux/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

class Handler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

TEST(RevealFile, AsksTheFileManagerElseOpensTheFolder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")))
        GTEST_SKIP() << "a real file manager answers on this bus";
    Handler folders;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &folders, "open");
    FileManager manager;
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
        QDBusConnection::ExportAllSlots));

    DesktopOpener opener;
    opener.revealFile(QStringLiteral("/tmp/a folder/Vesk M\u00e4rz.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 5000));
    EXPECT_EQ(manager.shown, QStringList{QStringLiteral("file:///tmp/a%20folder/Vesk%20M%C3%A4rz.png")});

    // Without a file manager on the bus the folder opens instead.
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    opener.revealFile(QStringLiteral("/tmp/a folder/Vesk M\u00e4rz.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !folders.opened.isEmpty(); }, 5000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(folders.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a folder"))});
    EXPECT_EQ(manager.shown.size(), 1);
}

#include "RevealFileTest.moc"

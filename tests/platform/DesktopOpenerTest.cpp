#include "platform/linux/DesktopOpener.h"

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

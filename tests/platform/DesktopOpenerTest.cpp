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

#include "DesktopOpenerTest.moc"

// Test entry for the shell: a GUI application (fonts, windows, QML) in a fixed time
// zone, drawn with the software scene graph so no GPU or display is needed.
#include <QApplication>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Qt's own event loop, as in the program (see TestMain.cpp).
    setenv("QT_NO_GLIB", "1", 1);
    QApplication app(argc, argv);
    unsetenv("QT_NO_GLIB");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

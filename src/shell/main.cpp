#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "shell/SignalWatcher.h"
#include "shell/design/FontSet.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vesk"));
    QApplication::setOrganizationName(QStringLiteral("Halvorn"));
    // A background program: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    vesk::SystemClock clock;
    vesk::SystemEnvironment environment;
    vesk::Runtime runtime(clock, environment);

    vesk::SignalWatcher stopWatcher;
    QObject::connect(&stopWatcher, &vesk::SignalWatcher::stopRequested, &app, [&](int number) {
        vesk::debugLog(runtime, QStringLiteral("stopping on signal %1").arg(number));
        QApplication::quit();
    });

    vesk::ThreadStore threads(runtime);
    vesk::AppState state(runtime);
    // The program's own fonts; a missing file leaves the system sans-serif in its place.
    vesk::Design::registerFonts();
    vesk::Design::applyFontSet(state.prefs().fontSet);
    vesk::debugLog(runtime, QStringLiteral("launched"));

    const int status = QApplication::exec();
    runtime.logsQueue().flush();
    return status;
}

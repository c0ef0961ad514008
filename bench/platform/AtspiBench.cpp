// Reads through AT-SPI against a real application (the demo window) inside a private
// session: the cost of one taught-name read along its path, one read through the
// position fallback, one probe under the pointer, and one element's basic reads.
// Re-runs itself inside run-atspi-session.sh when it is not in a session yet.
#include "AtspiSession.h"
#include "model/SerialQueue.h"
#include "platform/linux/AtspiAccessibilityTree.h"
#include "seeing/NameReading.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vesk;

// Measures reads of a demo window's accessibility tree. The Session constructor starts the demo,
// talks to it over its standard input and output, learns where its heading is and builds a name
// reader for that spot; ok becomes true only when all these steps worked. The benchmarks share
// that one session through a global pointer and ask ready() before they use it. runAtspiBenchmarks
// makes the session before the run and deletes it afterwards.
struct Session {
    // The tree is given this queue by reference, so the queue is declared first and destroyed
    // after it.
    std::unique_ptr<SerialQueue> queue;
    std::unique_ptr<AtspiAccessibilityTree> tree;
    QProcess demo;
    std::optional<NameReader> reader;
    NameReader moved;
    QPointF heading;
    bool ok = false;

    Session()
    {
        queue = std::make_unique<SerialQueue>(QStringLiteral("tolm.accessibility"));
        tree = std::make_unique<AtspiAccessibilityTree>(*queue);
        tree->requestAccess();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        demo.setProcessEnvironment(env);
        demo.start(QStringLiteral(VESK_ATSPI_DEMO), {});
        if (!demo.waitForStarted(10000) || waitFor("ready").isEmpty())
            return;
        // write only buffers the command; the waiting inside waitFor sends it, as no event loop
        // runs here.
        demo.write("where\n");
        // Five fields are expected: the word, x, y, width and height. "heading 100 40 200 30"
        // gives the centre (200, 55). After a timeout the empty string splits into one field, so
        // the size test catches that too.
        const QStringList frame = waitFor("heading ").split(QLatin1Char(' '));
        if (frame.size() != 5)
            return;
        heading = QPointF(frame[1].toDouble() + frame[3].toDouble() / 2, frame[2].toDouble() + frame[4].toDouble() / 2);
        QElapsedTimer timer;
        timer.start();
        // The demo can answer before its tree can be read, so building is tried again for up to 15
        // s, with waitForReadyRead as a pause of at most 100 ms between tries.
        while (!reader && timer.elapsed() < 15000) {
            if (auto built = NameReading::build(*tree, QStringLiteral("Demo"), demo.processId(), heading, {}))
                reader = built->reader;
            else
                demo.waitForReadyRead(100);
        }
        if (!reader)
            return;
        moved = *reader;
        moved.path.last().index = 9; // the walk fails; the position fallback reads
        ok = true;
    }
    ~Session()
    {
        demo.write("quit\n");
        if (!demo.waitForFinished(5000))
            demo.kill();
        tree.reset();
    }

    // Reads whole lines until one starts with the prefix and throws the others away, so callers
    // must ask for lines in the order the demo prints them. Gives up after about 15 s with an
    // empty string.
    QString waitFor(const char* prefix)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000) {
            while (demo.canReadLine()) {
                const QString line = QString::fromUtf8(demo.readLine()).trimmed();
                if (line.startsWith(QLatin1String(prefix)))
                    return line;
            }
            demo.waitForReadyRead(100);
        }
        return {};
    }
};

Session* session = nullptr;

// SkipWithError marks the run but does not leave the caller, so a benchmark must return at once on
// false, before it touches session.
bool ready(benchmark::State& state)
{
    if (session && session->ok)
        return true;
    state.SkipWithError("no accessibility session or demo window");
    return false;
}

void BM_ReadTaughtNameAlongPath(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(NameReading::read(*session->tree, *session->reader, session->demo.processId()));
}
BENCHMARK(BM_ReadTaughtNameAlongPath)->Unit(benchmark::kMillisecond);

void BM_ReadTaughtNameByPosition(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(NameReading::read(*session->tree, session->moved, session->demo.processId()));
}
BENCHMARK(BM_ReadTaughtNameByPosition)->Unit(benchmark::kMillisecond);

void BM_ProbeUnderPointer(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(NameReading::probe(*session->tree, session->demo.processId(), session->heading));
}
BENCHMARK(BM_ProbeUnderPointer)->Unit(benchmark::kMillisecond);

// Role, name, frame and children of one element: what a search pays per element.
void BM_OneElementsBasicReads(benchmark::State& state)
{
    if (!ready(state))
        return;
    // Both lookups stay outside the loop, so that only the four reads are timed.
    const auto app = session->tree->application(session->demo.processId());
    const auto window = session->tree->focusedWindow(app);
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->tree->role(window));
        benchmark::DoNotOptimize(session->tree->text(window, AccessibilityTree::Text::Title));
        benchmark::DoNotOptimize(session->tree->frame(window));
        benchmark::DoNotOptimize(session->tree->children(window));
    }
}
BENCHMARK(BM_OneElementsBasicReads)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runAtspiBenchmarks(argc, argv, VESK_ATSPI_SESSION, session);
}

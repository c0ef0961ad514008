#include "integration/X11Harness.h"
#include "model/Environment.h"
#include "platform/linux/X11Desktop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

using namespace vesk;

// The session every benchmark reads: one managed, active window with a title,
// a class and a pid, and desktop files that name its application.
struct Session {
    test::X11Harness x;
    QTemporaryDir data;
    std::unique_ptr<X11Desktop> desktop;
    xcb_connection_t* client = nullptr;
    std::uint32_t window = 0;
    bool ok = false;

    class Env final : public Environment {
    public:
        QHash<QString, QString> vars;
        std::optional<QString> value(const QString& name) const override
        {
            const auto it = vars.constFind(name);
            return it == vars.constEnd() ? std::nullopt : std::optional(*it);
        }
        QString tempPath() const override { return QStringLiteral("/tmp/"); }
        QString genericDataPath() const override { return vars.value(QStringLiteral("XDG_DATA_HOME")); }
        QString homePath() const override { return QStringLiteral("/nonexistent"); }
        // The variables are set once, before the desktop is made.
        std::uint64_t revision() const override { return 0; }
    } env;

    Session()
    {
        QString error;
        if (!test::X11Harness::xvfbAvailable() || !x.start(&error)) {
            std::fprintf(stderr, "no X session: %s\n", qPrintable(error));
            return;
        }
        const QByteArray display = x.display().toLocal8Bit();
        setenv("DISPLAY", display.constData(), 1); // for xprop
        env.vars.insert("DISPLAY", x.display());
        env.vars.insert("XDG_DATA_HOME", data.path());
        env.vars.insert("XDG_DATA_DIRS", "/usr/share");
        desktop = X11Desktop::create(env);
        if (!desktop->session)
            return;
        // A window of our own, as a client would make it.
        client = xcb_connect(display.constData(), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client)).data;
        window = xcb_generate_id(client);
        xcb_create_window(client, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::string title = "Quarterly budget — Sheets";
        xcb_change_property(client, XCB_PROP_MODE_REPLACE, window, desktop->session->atom("_NET_WM_NAME"),
                            desktop->session->atom("UTF8_STRING"), 8, title.size(), title.data());
        const char wmClass[] = "sheets\0Sheets";
        xcb_change_property(client, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        const std::uint32_t pid = getpid();
        xcb_change_property(client, XCB_PROP_MODE_REPLACE, window, desktop->session->atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(client, window);
        xcb_flush(client);
        if (!x.waitManaged(window)) {
            std::fprintf(stderr, "the window manager did not take the window\n");
            return;
        }
        desktop->session->requestActivation(window);
        ok = test::X11Harness::waitFor([&] { return desktop->session->activeWindow() == window; });
        if (!ok)
            std::fprintf(stderr, "the window did not become active\n");
    }
    ~Session()
    {
        desktop.reset();
        if (client)
            xcb_disconnect(client);
    }
};

Session& session()
{
    static Session s;
    return s;
}

// Runs a program with its output in a pipe that is read to the end, as a tracker
// that parses xprop would.
void run(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[4096];
    while (read(fds[0], buffer, sizeof buffer) > 0) {
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
}

// What the observation loop does once a second: the front application (active
// window, its properties, its identity) and the title of its focused window.
void BM_FrontWindowRead(benchmark::State& state)
{
    Session& s = session();
    if (!s.ok) {
        state.SkipWithError("no X session (Xvfb missing?)");
        return;
    }
    for (auto _ : state) {
        const auto front = s.desktop->workspace->frontmostApplication();
        auto texts = s.desktop->frontWindow->focusedWindow(*front);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_FrontWindowRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same facts from two xprop runs per read.
void BM_XpropTwice(benchmark::State& state)
{
    Session& s = session();
    if (!s.ok) {
        state.SkipWithError("no X session (Xvfb missing?)");
        return;
    }
    const std::string id = std::to_string(s.window);
    for (auto _ : state) {
        run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
        run({"xprop", "-id", id, "_NET_WM_NAME", "WM_CLASS", "_NET_WM_PID"});
    }
}
BENCHMARK(BM_XpropTwice)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One bare round trip (the active window), the unit the reads above are made of.
void BM_RoundTrip(benchmark::State& state)
{
    Session& s = session();
    if (!s.ok) {
        state.SkipWithError("no X session (Xvfb missing?)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.desktop->session->activeWindow());
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The idle time read of every tick.
void BM_IdleRead(benchmark::State& state)
{
    Session& s = session();
    if (!s.ok) {
        state.SkipWithError("no X session (Xvfb missing?)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.desktop->idle->idleSeconds());
}
BENCHMARK(BM_IdleRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

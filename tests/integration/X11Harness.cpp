/*
 * Runs a private Xvfb display with openbox on it and starts test programs there as child
 * processes. Start-up goes in steps: the server reports its display number through a pipe, that
 * number goes into m_display, and openbox starts once a connection to the display succeeds.
 * spawnWithPipe does every fork, gives the child its environment from m_display and m_home, and
 * records the pid in m_children, which stop and terminate use to end and reap the processes.
 * Questions about the display go through short xcb connections, repeated by waitFor until the
 * answer holds or time runs out.
 */
#include "X11Harness.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef VESK_X11WINDOW
#error "VESK_X11WINDOW names the test window program"
#endif

extern char** environ;

namespace vesk::test {

namespace {

// Reads one line from `fd`, waiting at most `limit`.
std::optional<QByteArray> readLine(int fd, std::chrono::milliseconds limit)
{
    // Bytes are read one at a time so that nothing after the newline is consumed. End of file, a
    // read error or the deadline gives nullopt, and a partial line is dropped.
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The wait is at least 1 ms because poll takes a negative timeout as endless. A timeout or
        // an interrupting signal goes back to the deadline check.
        if (poll(&p, 1, static_cast<int>(std::max<qint64>(left.count(), 1))) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line.append(c);
    }
    return std::nullopt;
}

} // namespace

// Opens its own connection, so it also works while no other client is connected. A failed
// connection, an unknown atom and an absent property all give false.
bool X11Harness::rootHasProperty(const char* name) const
{
    const QByteArray display = m_display.toLocal8Bit();
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.constData(), &screenNumber);
    bool found = false;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        // The 1 asks for an existing atom only, so asking does not create the name on the server.
        // XCB_ATOM_NONE then means that no client has used the name yet.
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE && it.rem) {
            auto* prop = xcb_get_property_reply(
                c, xcb_get_property(c, 0, it.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
            // The server answers a request for a missing property with a valid reply of type NONE,
            // so a reply alone proves nothing.
            found = prop && prop->type != XCB_ATOM_NONE;
            std::free(prop);
        }
        std::free(atom);
    }
    // xcb_connect returns an object even when it fails, and that object has to be released too.
    xcb_disconnect(c);
    return found;
}

namespace {

// A short-lived connection to the harness's display.
struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    explicit Connection(const QString& display)
    {
        const QByteArray name = display.toLocal8Bit();
        int screenNumber = 0;
        c = xcb_connect(name.constData(), &screenNumber);
        if (xcb_connection_has_error(c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        // root stays 0 when the connection failed or the screen number is out of range, and ok()
        // tests just that. Check ok() before sending requests.
        if (it.rem)
            root = it.data->root;
    }
    ~Connection() { xcb_disconnect(c); }
    bool ok() const { return root != 0; }
    xcb_atom_t atom(const char* name) const
    {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }
};

} // namespace

bool X11Harness::rootListContains(const char* property, std::uint32_t window) const
{
    Connection x(m_display);
    if (!x.ok())
        return false;
    const xcb_atom_t atom = x.atom(property);
    if (atom == XCB_ATOM_NONE)
        return false;
    // The length counts 32-bit units, so up to 4096 window ids are fetched.
    auto* prop = xcb_get_property_reply(x.c, xcb_get_property(x.c, 0, x.root, atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool found = false;
    if (prop && prop->format == 32) {
        const auto* ids = static_cast<const std::uint32_t*>(xcb_get_property_value(prop));
        // The value length is in bytes: 12 bytes make 3 ids.
        const int n = xcb_get_property_value_length(prop) / 4;
        found = std::find(ids, ids + n, window) != ids + n;
    }
    std::free(prop);
    return found;
}

void X11Harness::mapAgain(std::uint32_t window) const
{
    Connection x(m_display);
    if (!x.ok())
        return;
    // Mapping a window that is already mapped does nothing, so it is unmapped first to make the
    // server issue a new map request to the window manager.
    xcb_unmap_window(x.c, window);
    xcb_map_window(x.c, window);
    // Requests sit in xcb's buffer until flushed, and the connection closes at the end of this
    // function.
    xcb_flush(x.c);
}

bool X11Harness::waitManaged(std::uint32_t window)
{
    // Ten rounds of one second each, with a remap after each round that fails, so a window that
    // never appears costs about ten seconds.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (waitFor([&] { return rootListContains("_NET_CLIENT_LIST", window); }, std::chrono::milliseconds(1000)))
            return true;
        mapAgain(window);
    }
    return false;
}

X11Harness::~X11Harness()
{
    stop();
}

bool X11Harness::startForApplication(bool onlyListing, QString* error)
{
    bool started = false;
    if (onlyListing)
        *error = QStringLiteral("only listing");
    else if (!xvfbAvailable())
        *error = QStringLiteral("Xvfb is not installed");
    else
        started = start(error);
    if (started) {
        // Qt reads these variables when the application object is created, so this has to run
        // before that.
        qputenv("DISPLAY", m_display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return started;
}

bool X11Harness::xvfbAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool X11Harness::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is tested before the deadline, so it runs at least once even with a limit
        // of zero. A slow condition can overrun the limit.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

pid_t X11Harness::spawnWithPipe(const QString& program, const QStringList& args, int* readFd, int keepFd,
                                const QString& errorLog)
{
    const QByteArray errorPath = errorLog.toLocal8Bit();
    int fds[2] = {-1, -1};
    // Close-on-exec keeps both ends out of programs started later. A stray copy of the write end
    // there would hold back end of file from the reader.
    if (readFd && pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const auto& a : args)
        storage.push_back(a.toLocal8Bit());
    // argv only points into storage, which therefore has to be complete and stay alive until exec.
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // The child's environment is built here: between fork and exec only plain system calls run.
    std::vector<QByteArray> envStorage;
    // Inherited values of these three are left out so that the child does not get two entries for
    // one name.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0
            && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            envStorage.emplace_back(*e);
    // m_display is still empty when Xvfb itself is started, so the server gets no DISPLAY.
    if (!m_display.isEmpty())
        envStorage.push_back("DISPLAY=" + m_display.toLocal8Bit());
    // The session's programs keep their caches and settings out of the user's folders.
    envStorage.push_back("XDG_CACHE_HOME=" + m_home.path().toLocal8Bit() + "/cache");
    envStorage.push_back("XDG_CONFIG_HOME=" + m_home.path().toLocal8Bit() + "/config");
    std::vector<char*> envp;
    for (auto& s : envStorage)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // dup2 clears close-on-exec on the copy, so standard output survives exec while the
        // original pipe ends close.
        if (readFd)
            dup2(fds[1], STDOUT_FILENO);
        else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        const int err = errorPath.isEmpty() ? open("/dev/null", O_WRONLY)
                                            : open(errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        // Cleared in the child alone, so the started program inherits this descriptor under the
        // same number and the parent's copy keeps its flag.
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        // The session goes with the test, even when the test dies.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execvpe(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and buffered output copied from the parent. The parent has
        // a positive pid by then, so a program that cannot be run shows up later as end of file or
        // a timeout, not as -1.
        _exit(127);
    }
    if (readFd) {
        // With the parent's write end closed, the reader sees end of file once the child is gone.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return -1;
        }
        *readFd = fds[0];
    }
    if (pid > 0)
        m_children.push_back(pid);
    return pid;
}

bool X11Harness::start(QString* error)
{
    // A loaded machine now and then leaves a fresh server or manager hanging; one
    // clean second attempt is enough to tell that from a real failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (startOnce(error))
            return true;
        std::fprintf(stderr, "X11 test session, attempt %d: %s\n", attempt + 1, qPrintable(*error));
        stop();
        // Cleared after stop, so the next attempt's server does not inherit the old display.
        m_display.clear();
    }
    return false;
}

bool X11Harness::startOnce(QString* error)
{
    // Xvfb picks a free display itself and writes its number to the given descriptor.
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return false;
    }
    const pid_t xvfb = spawnWithPipe(QStringLiteral("Xvfb"),
                                     {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-nolisten"),
                                      QStringLiteral("tcp"),
                                      // No reset when the last client leaves: the harness's own short
                                      // connections would otherwise reset it under openbox's feet.
                                      QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                                      QStringLiteral("800x600x24")},
                                     nullptr, fds[1]);
    // The child holds its own copy. Keeping this one open would make readLine wait the full 15
    // seconds if Xvfb exits early.
    close(fds[1]);
    if (xvfb <= 0) {
        close(fds[0]);
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    const auto number = readLine(fds[0], std::chrono::seconds(15));
    close(fds[0]);
    if (!number || number->trimmed().isEmpty()) {
        *error = QStringLiteral("Xvfb named no display");
        return false;
    }
    // A line of "7" becomes the display ":7". From here on, spawned programs get it as DISPLAY.
    m_display = QLatin1Char(':') + QString::fromLatin1(number->trimmed());
    // The number can come before the server takes connections when the machine is busy.
    if (!waitFor([&] { return Connection(m_display).ok(); }, std::chrono::seconds(15))) {
        *error = QStringLiteral("Xvfb on %1 takes no connections").arg(m_display);
        return false;
    }
    const QString log = m_home.path() + QStringLiteral("/openbox-stderr.log");
    const pid_t openbox = spawnWithPipe(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, nullptr, -1, log);
    if (openbox <= 0) {
        *error = QStringLiteral("openbox did not start");
        return false;
    }
    // openbox announces itself before it is ready to manage new windows; the work
    // area is among the last things it publishes at start-up.
    const bool ready = waitFor([&] { return rootHasProperty("_NET_WORKAREA"); }, std::chrono::seconds(15));
    if (!ready) {
        int status = 0;
        // WNOHANG tells a manager that has exited from one that is merely slow. If it has exited,
        // this call also reaps it.
        const bool exited = waitpid(openbox, &status, WNOHANG) == openbox;
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        QFile own(m_home.path() + QStringLiteral("/cache/openbox/openbox.log"));
        own.open(QIODevice::ReadOnly);
        const QString how = !exited                ? QString()
                            : WIFSIGNALED(status) ? QStringLiteral(" (killed by signal %1)").arg(WTERMSIG(status))
                                                  : QStringLiteral(" (exit status %1)").arg(WEXITSTATUS(status));
        *error = *error + QStringLiteral("openbox did not finish starting%1: %2\n")
                              .arg(how, QString::fromLocal8Bit(file.readAll() + own.readAll()));
        // Already reaped, so its pid may be reused by the system. Left in the list, stop would
        // send a signal to that number.
        if (exited)
            m_children.erase(std::find(m_children.begin(), m_children.end(), openbox));
    }
    QFile::remove(log);
    return ready;
}

pid_t X11Harness::spawn(const QString& program, const QStringList& args)
{
    return spawnWithPipe(program, args, nullptr);
}

std::optional<X11Harness::Window> X11Harness::openWindow(const QStringList& args)
{
    int out = -1;
    const pid_t pid = spawnWithPipe(QStringLiteral(VESK_X11WINDOW), args, &out);
    if (pid <= 0)
        return std::nullopt;
    const auto line = readLine(out, std::chrono::seconds(10));
    close(out);
    bool ok = false;
    // toUInt reads a decimal number here. On a missing or malformed line the program stays in
    // m_children and ends with stop.
    const uint id = line ? line->trimmed().toUInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return Window{pid, id};
}

void X11Harness::stop()
{
    // terminate removes the pid from the list, which is what ends this loop. Going from the back
    // ends the clients before the server they use.
    while (!m_children.empty())
        terminate(m_children.back());
}

void X11Harness::terminate(pid_t pid)
{
    // A pid that is not in the list is ignored, so a second call for the same process does
    // nothing.
    const auto it = std::find(m_children.begin(), m_children.end(), pid);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    kill(pid, SIGTERM);
    // waitpid with WNOHANG returns 0 while the child still runs. Its pid once reaped, or -1 on
    // error, ends the wait.
    int status = 0;
    // Give it a moment to go, then insist.
    if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) != 0; }, std::chrono::seconds(3))) {
        kill(pid, SIGKILL);
        // This wait may block, since SIGKILL cannot be caught or ignored.
        waitpid(pid, &status, 0);
    }
}

} // namespace vesk::test

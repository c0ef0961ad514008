#include "X11Harness.h"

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
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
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
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE && it.rem) {
            auto* prop = xcb_get_property_reply(
                c, xcb_get_property(c, 0, it.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
            found = prop && prop->type != XCB_ATOM_NONE;
            std::free(prop);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return found;
}

X11Harness::~X11Harness()
{
    stop();
}

bool X11Harness::xvfbAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool X11Harness::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

pid_t X11Harness::spawnWithPipe(const QString& program, const QStringList& args, int* readFd, int keepFd)
{
    int fds[2] = {-1, -1};
    if (readFd && pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const auto& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // The child's environment is built here: between fork and exec only plain system calls run.
    std::vector<QByteArray> envStorage;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            envStorage.emplace_back(*e);
    if (!m_display.isEmpty())
        envStorage.push_back("DISPLAY=" + m_display.toLocal8Bit());
    std::vector<char*> envp;
    for (auto& s : envStorage)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (readFd)
            dup2(fds[1], STDOUT_FILENO);
        else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        // The session goes with the test, even when the test dies.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (readFd) {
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
        stop();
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
                                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                      QStringLiteral("800x600x24")},
                                     nullptr, fds[1]);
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
    m_display = QLatin1Char(':') + QString::fromLatin1(number->trimmed());
    if (spawn(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}) <= 0) {
        *error = QStringLiteral("openbox did not start");
        return false;
    }
    // openbox announces itself before it is ready to manage new windows; the work
    // area is among the last things it publishes at start-up.
    if (!waitFor([&] { return rootHasProperty("_NET_WORKAREA"); }, std::chrono::seconds(15))) {
        *error = QStringLiteral("openbox did not finish starting");
        return false;
    }
    return true;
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
    const uint id = line ? line->trimmed().toUInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return Window{pid, id};
}

void X11Harness::stop()
{
    while (!m_children.empty())
        terminate(m_children.back());
}

void X11Harness::terminate(pid_t pid)
{
    const auto it = std::find(m_children.begin(), m_children.end(), pid);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    kill(pid, SIGTERM);
    int status = 0;
    // Give it a moment to go, then insist.
    if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) != 0; }, std::chrono::seconds(3))) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

} // namespace vesk::test

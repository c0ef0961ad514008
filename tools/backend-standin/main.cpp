// Runs the stand-in of the hosted backend on a loopback port until stopped, for trying
// the program by hand against it and for the tests of the real program.
// usage: backend-standin [--port N]
// Prints its address and publishable key, then one line "code <address> <code>" for
// every code it mails.
#include "BackendStandin.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--port N]\n", argv[0]);
            return 2;
        }
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    vesk::standin::BackendStandin standin;
    standin.setCodeListener([](const std::string& email, const std::string& code) {
        std::printf("code %s %s\n", email.c_str(), code.c_str());
        std::fflush(stdout);
    });
    try {
        standin.start(port);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backend-standin: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", standin.baseAddress().c_str());
    std::printf("publishable key: %s\n", vesk::standin::BackendStandin::kPublishableKey);
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    standin.stop();
    return 0;
}

// Runs the stand-in of the hosted backend on a free loopback port until stopped, for
// trying the program by hand against it.
#include "BackendStandin.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    vesk::standin::BackendStandin standin;
    standin.start();
    std::printf("%s\n", standin.baseAddress().c_str());
    std::printf("publishable key: %s\n", vesk::standin::BackendStandin::kPublishableKey);
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    standin.stop();
    return 0;
}

#pragma once

#include "platform/linux/AtspiAccessibilityTree.h"

#include <QByteArray>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

// Starts the benchmark program again inside `script` (run-atspi-session.sh: a private
// display, session bus and accessibility bus) unless it already runs in such a session;
// returns only when it does. Exits with 1 when the session cannot be started.
inline void enterAtspiSession(int argc, char** argv, const char* script)
{
    if (qgetenv("VESK_IN_ATSPI_SESSION") == "1")
        return;
    std::vector<char*> args{const_cast<char*>(script), argv[0]};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(script, args.data());
    std::fprintf(stderr, "%s: cannot start the accessibility session %s: %s\n", argv[0], script,
                 std::strerror(errno));
    std::exit(1);
}

// The whole main of a benchmark program that reads the tree of a private session: the
// benchmarks run with `session` (what they share: the tree, the programs they read)
// made once inside the session and ended before the program exits.
template <typename Session>
int runAtspiBenchmarks(int argc, char** argv, const char* script, Session*& session)
{
    enterAtspiSession(argc, argv, script);
    std::optional<vesk::AtspiAccessibilityTree::MainLoopWithoutGlib> ownLoop(std::in_place);
    QCoreApplication app(argc, argv);
    ownLoop.reset();
    benchmark::Initialize(&argc, argv);
    session = new Session;
    benchmark::RunSpecifiedBenchmarks();
    delete session;
    session = nullptr;
    benchmark::Shutdown();
    return 0;
}

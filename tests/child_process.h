#pragma once

// Servers a test starts for itself (an X server, a compositor, a notification area): they
// go with the test, even when the test dies.

#include <functional>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalidon::testing {

constexpr int skippedExitCode = 77;

inline pid_t startChild(const std::function<void()> &exec)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        exec();
        _exit(127);
    }
    return pid;
}

inline void stopChild(pid_t &pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

} // namespace kalidon::testing

/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop. The signal handler writes a byte
 * to two socket pairs: a QSocketNotifier reads one and runs the handler, and a watchdog thread
 * reads the other. The watchdog compares signalsSent with signalsTaken, and if the event loop has
 * not caught up within takeWithin, it restores the default action and raises the signal again.
 */
#include "quit_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kalidon {

namespace {

int signalPipe[2] = {-1, -1};
int watchPipe[2] = {-1, -1};
std::atomic<int> lastSignal = 0;
std::atomic<int> signalsSent = 0;
std::atomic<int> signalsTaken = 0;

constexpr auto takeWithin = std::chrono::seconds(3);

void onQuitSignal(int signal)
{
    lastSignal = signal;
    ++signalsSent;
    const char c = 1;
    // Only write() is called here, as it may be used inside a signal handler; its result is
    // ignored.
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
    [[maybe_unused]] const auto w = ::write(watchPipe[1], &c, 1);
}

// Sees that each signal reaches the event loop; one that does not is given its default
// action, which ends the program.
void watchSignals()
{
    for (;;) {
        char c;
        const auto n = ::read(watchPipe[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        const int sent = signalsSent.load();
        const auto deadline = std::chrono::steady_clock::now() + takeWithin;
        // Polls every 20 ms, for at most 3 seconds.
        while (signalsTaken.load() < sent && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (signalsTaken.load() < sent) {
            const int signal = lastSignal.load();
            // With SIG_DFL restored, raising the signal again ends the process as if it had no
            // handler.
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
    }
}

} // namespace

void HandleQuitSignals(QObject &owner, std::function<void()> handler)
{
    // If either pair cannot be made, nothing is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0
            || ::socketpair(AF_UNIX, SOCK_STREAM, 0, watchPipe) != 0)
        return;
    std::thread(watchSignals).detach();
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [handler = std::move(handler)] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        ++signalsTaken;
        handler();
    });
    struct sigaction sa = {};
    sa.sa_handler = &onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

} // namespace kalidon

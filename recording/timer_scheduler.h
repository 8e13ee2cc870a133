#pragma once

#include "recording/scheduler.h"

#include <QObject>

#include <chrono>
#include <map>

class QSocketNotifier;
class QTimer;

namespace kalidon {

// The real scheduler, on the user-interface thread's event loop. On Linux a timerfd with an
// absolute monotonic deadline wakes the loop to the microsecond; Qt's own timers wait in whole
// milliseconds and came out up to 4 ms late under load, more than a played note may be. Where
// there is no timerfd, a precise QTimer does the waiting.
// The clock must run on the monotonic clock (SteadyClock does).
class TimerScheduler final : public QObject, public Scheduler
{
public:
    enum class Waiting { Best, QtTimer };

    explicit TimerScheduler(
            const Clock &clock, QObject *parent = nullptr, Waiting waiting = Waiting::Best);
    ~TimerScheduler() override;

    std::int64_t nowMs() const override;

    Ticket callAt(std::int64_t dueMs, Task task) override;
    void cancel(Ticket ticket) override;

    bool usesTimerFd() const { return fd_ >= 0; }

private:
    void arm();
    void runDue();

    const Clock *clock_;
    // A clock reading and the monotonic time taken just after it, so a due time maps to a
    // deadline that is never before the clock shows it.
    mutable std::int64_t anchorMs_ = 0;
    mutable std::chrono::steady_clock::time_point anchor_;
    bool running_ = false;
    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *timer_ = nullptr;
    std::map<std::pair<std::int64_t, Ticket>, Task> tasks_;
    Ticket next_ = 1;
};

} // namespace kalidon

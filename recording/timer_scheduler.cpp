#include "recording/timer_scheduler.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <limits>

#ifdef __linux__
#    include <sys/timerfd.h>
#    include <unistd.h>
#endif

namespace kalidon {

TimerScheduler::TimerScheduler(const Clock &clock, QObject *parent, Waiting waiting)
    : QObject(parent),
      clock_(&clock),
      anchorMs_(clock.nowMs()),
      anchor_(std::chrono::steady_clock::now())
{
#ifdef __linux__
    if (waiting == Waiting::Best)
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            (void)!::read(fd_, &expirations, sizeof expirations);
            runDue();
        });
        return;
    }
#else
    (void)waiting;
#endif
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TimerScheduler::runDue);
}

TimerScheduler::~TimerScheduler()
{
#ifdef __linux__
    if (fd_ >= 0) {
        delete notifier_;
        ::close(fd_);
    }
#endif
}

Scheduler::Ticket TimerScheduler::callAt(std::int64_t dueMs, Task task)
{
    const Ticket ticket = next_++;
    tasks_.emplace(std::pair(dueMs, ticket), std::move(task));
    arm();
    return ticket;
}

void TimerScheduler::cancel(Ticket ticket)
{
    if (std::erase_if(tasks_, [ticket](const auto &entry) {
            return entry.first.second == ticket;
        }))
        arm();
}

std::int64_t TimerScheduler::nowMs() const
{
    const std::int64_t now = clock_->nowMs();
    if (tasks_.empty() && !running_) {
        // A caller starting a run of tasks counts from this reading: pinning the anchor to it
        // keeps every deadline within microseconds of the caller's time, not up to 1 ms off.
        anchorMs_ = now;
        anchor_ = std::chrono::steady_clock::now();
    }
    return now;
}

void TimerScheduler::runDue()
{
    running_ = true;
    // Only what is due now and was already waiting: a task that schedules another one for
    // now lets the event loop run before it.
    const Ticket waiting = next_;
    const std::int64_t now = clock_->nowMs();
    for (auto it = tasks_.begin(); it != tasks_.end() && it->first.first <= now;) {
        if (it->first.second >= waiting) {
            ++it;
            continue;
        }
        Task task = std::move(it->second);
        tasks_.erase(it);
        task();
        it = tasks_.begin();
    }
    running_ = false;
    arm();
}

void TimerScheduler::arm()
{
    if (tasks_.empty()) {
        if (timer_)
            timer_->stop();
#ifdef __linux__
        if (fd_ >= 0) {
            const itimerspec off{};
            timerfd_settime(fd_, 0, &off, nullptr);
        }
#endif
        return;
    }
    const std::int64_t due = tasks_.begin()->first.first;
#ifdef __linux__
    if (fd_ >= 0) {
        using namespace std::chrono;
        const auto deadline = anchor_ + milliseconds(due - anchorMs_);
        // An all-zero time would disarm: a deadline already past still has to fire.
        const auto ns = std::max<std::int64_t>(
                1, duration_cast<nanoseconds>(deadline.time_since_epoch()).count());
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
        return;
    }
#endif
    // Qt rounds the wait its own way: runDue() re-arms for whatever is not due yet.
    const std::int64_t wait =
            std::clamp<std::int64_t>(due - clock_->nowMs(), 0, std::numeric_limits<int>::max());
    timer_->start(static_cast<int>(wait));
}

} // namespace kalidon

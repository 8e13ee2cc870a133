#pragma once

#include "common/clock.h"

#include <cstdint>
#include <functional>
#include <map>

namespace kalidon {

// Calls a task at an absolute time on the clock. The player waits through this instead of
// sleeping, so the window keeps running and per-note work never adds up to drift.
class Scheduler
{
public:
    using Task = std::function<void()>;
    using Ticket = std::uint64_t;

    virtual ~Scheduler() = default;
    virtual std::int64_t nowMs() const = 0;
    // A due time in the past runs as soon as the event loop comes round.
    virtual Ticket callAt(std::int64_t dueMs, Task task) = 0;
    // Unknown or finished tickets are ignored.
    virtual void cancel(Ticket ticket) = 0;
};

// For tests: nothing runs until the test moves the clock.
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(ManualClock &clock) : clock_(&clock) { }

    std::int64_t nowMs() const override { return clock_->nowMs(); }

    Ticket callAt(std::int64_t dueMs, Task task) override;
    void cancel(Ticket ticket) override;

    // Moves the clock forward by ms, stopping at each due time on the way to run its task
    // (tasks scheduled meanwhile included). advance(0) runs what is due now.
    void advance(std::int64_t ms);
    // Runs until nothing is pending, at most `limit` tasks; the number run.
    int runAll(int limit = 1'000'000);

    std::size_t pending() const { return tasks_.size(); }

    // Due time of the earliest task; the clock's time when none is pending.
    std::int64_t nextDue() const;

private:
    ManualClock *clock_;
    // Ordered by due time, then by the order they were scheduled.
    std::map<std::pair<std::int64_t, Ticket>, Task> tasks_;
    Ticket next_ = 1;
};

} // namespace kalidon

/*
 * Runs scheduled tasks only when a test moves the clock. Tasks wait in a map keyed by due time and
 * ticket, so the earliest always sits at the front. advance() and runAll() each take the front
 * entry, move the clock up to its due time and call it. The clock never moves backwards.
 */
#include "recording/scheduler.h"

#include <algorithm>

namespace kalidon {

Scheduler::Ticket ManualScheduler::callAt(std::int64_t dueMs, Task task)
{
    const Ticket ticket = next_++;
    tasks_.emplace(std::pair(dueMs, ticket), std::move(task));
    return ticket;
}

void ManualScheduler::cancel(Ticket ticket)
{
    // The map is keyed by due time first, so finding a ticket means scanning every entry; an
    // unknown ticket erases nothing.
    std::erase_if(tasks_, [ticket](const auto &entry) {
        return entry.first.second == ticket;
    });
}

void ManualScheduler::advance(std::int64_t ms)
{
    const std::int64_t target = clock_->nowMs() + ms;
    while (!tasks_.empty() && tasks_.begin()->first.first <= target) {
        // The node leaves the map before its task runs, so the task can schedule or cancel freely.
        // A task already overdue leaves the clock where it is: with the clock at 100 and a task
        // due at 90, the clock stays at 100.
        auto node = tasks_.extract(tasks_.begin());
        clock_->set(std::max(clock_->nowMs(), node.key().first));
        node.mapped()();
    }
    clock_->set(std::max(clock_->nowMs(), target));
}

int ManualScheduler::runAll(int limit)
{
    int ran = 0;
    while (!tasks_.empty() && ran < limit) {
        auto node = tasks_.extract(tasks_.begin());
        clock_->set(std::max(clock_->nowMs(), node.key().first));
        node.mapped()();
        ++ran;
    }
    return ran;
}

std::int64_t ManualScheduler::nextDue() const
{
    return tasks_.empty() ? clock_->nowMs() : tasks_.begin()->first.first;
}

} // namespace kalidon

#include "common/stopwatch.h"

namespace kalidon {

void Stopwatch::stop()
{
    stop_ = clock_->nowMs();
    running_ = false;
}

void Stopwatch::start()
{
    start_ = clock_->nowMs();
    running_ = true;
}

std::int64_t Stopwatch::elapsedMs() const
{
    // Both ends are 64-bit milliseconds, so the difference never wraps, however long the
    // program has run.
    const std::int64_t start = start_.value_or(0);
    if (running_ || !stop_)
        return clock_->nowMs() - start;
    return *stop_ - start;
}

} // namespace kalidon

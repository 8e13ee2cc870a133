/*
 * Measures elapsed milliseconds from clock_: while running, up to now; once stopped, up to the
 * stop time; never started, from zero.
 */
#include "recording/cls_timer.h"

namespace kalidon {

void clsTimer::StopTimer()
{
    stop_ = clock_->nowMs();
    running_ = false;
}

void clsTimer::StartTimer()
{
    start_ = clock_->nowMs();
    running_ = true;
}

void clsTimer::DebugTrace() const
{
    (void)Elapsed();
}

std::int64_t clsTimer::Elapsed() const
{
    const std::int64_t start = start_.value_or(0);
    if (running_ || !stop_)
        return clock_->nowMs() - start;
    return *stop_ - start;
}

} // namespace kalidon

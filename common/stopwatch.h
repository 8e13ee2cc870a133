#pragma once

#include "common/clock.h"

#include <cstdint>
#include <optional>

namespace kalidon {

// Elapsed time between two moments, read off the injected clock. Times the gaps between
// key presses for the recorder and the length of a demonstration tune.
class Stopwatch
{
public:
    explicit Stopwatch(const Clock &clock) : clock_(&clock) { }

    void start();
    void stop();
    // Running: now minus start; stopped: stop minus start. An unset start counts as 0.
    std::int64_t elapsedMs() const;

    const Clock &clock() const { return *clock_; }

private:
    const Clock *clock_;
    std::optional<std::int64_t> start_;
    std::optional<std::int64_t> stop_;
    bool running_ = false;
};

} // namespace kalidon

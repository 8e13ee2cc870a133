#pragma once

#include <cstdint>

namespace kalidon {

// Monotonic millisecond clock. Injected everywhere time matters so tests can drive it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// Milliseconds since the process first asked; never jumps with the wall clock.
class SteadyClock final : public Clock
{
public:
    std::int64_t nowMs() const override;
};

class ManualClock final : public Clock
{
public:
    explicit ManualClock(std::int64_t start = 1000) : now_(start) { }

    std::int64_t nowMs() const override { return now_; }

    void advance(std::int64_t ms) { now_ += ms; }

    void set(std::int64_t ms) { now_ = ms; }

private:
    std::int64_t now_;
};

} // namespace kalidon

/*
 * Measures SteadyClock's milliseconds from one origin shared by the whole process.
 */
#include "common/clock.h"

#include <chrono>

namespace kalidon {

std::int64_t SteadyClock::nowMs() const
{
    using namespace std::chrono;
    // Set on the first call, so that call returns 0.
    static const auto origin = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - origin).count();
}

} // namespace kalidon

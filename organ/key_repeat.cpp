/*
 * Holds back at most one key release, so that a press with the same scan code and timestamp can be
 * taken as an auto-repeat instead of a release followed by a new press.
 */
#include "organ/key_repeat.h"

#include <utility>

namespace kalidon {

std::optional<ReleasePairing::Release> ReleasePairing::release(const Release &release)
{
    return std::exchange(pending_, release);
}

ReleasePairing::Press ReleasePairing::press(quint32 scanCode, quint64 timestamp)
{
    Press result;
    // On a match the held release is dropped. Any other press first hands the held release back to
    // be acted on.
    if (pending_ && pending_->scanCode == scanCode && pending_->timestamp == timestamp)
        result.repeat = true;
    else
        result.releaseFirst = pending_;
    pending_.reset();
    return result;
}

std::optional<ReleasePairing::Release> ReleasePairing::expire()
{
    return std::exchange(pending_, std::nullopt);
}

} // namespace kalidon

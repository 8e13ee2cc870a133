#pragma once

#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"

#include <chrono>
#include <optional>
#include <vector>

namespace kalidon::bench {

using steady = std::chrono::steady_clock;

// Takes everything, and stamps each note-on as it arrives.
class StampingPorts final : public midi::MidiPorts
{
public:
    std::vector<steady::time_point> noteOns;

    int deviceCount() override { return 0; }

    std::optional<QString> deviceName(int device) override
    {
        return device == midi::builtInSynthDevice ? std::optional(QStringLiteral("bench"))
                                                  : std::nullopt;
    }

    midi::MidiHandle open(int) override { return 1; }

    bool close(midi::MidiHandle) override { return true; }

    bool sendShort(midi::MidiHandle, std::uint32_t message) override
    {
        // The status sits in the low byte and the velocity in bits 16..23. A note-on with velocity
        // 0 is not stamped.
        if (midi::status::kindOf(static_cast<int>(message & 0xFF)) == midi::status::noteOn
                && ((message >> 16) & 0xFF) != 0)
            noteOns.push_back(steady::now());
        return true;
    }
};

} // namespace kalidon::bench

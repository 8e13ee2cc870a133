#pragma once

#include "common/result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kalidon::midi {

// 0 is never a valid handle, so a closed output reads as 0 like the classic API.
using MidiHandle = std::uint32_t;

// Device -1 is the built-in synthesizer; 0..deviceCount()-1 are the system's output ports.
inline constexpr int builtInSynthDevice = -1;

// Packed short message: status in the low byte, then data1, then data2.
constexpr std::uint32_t packShort(int status, int data1, int data2)
{
    return static_cast<std::uint32_t>(status) + static_cast<std::uint32_t>(data1) * 256u
            + static_cast<std::uint32_t>(data2) * 65536u;
}

constexpr int statusOf(std::uint32_t m)
{
    return static_cast<int>(m & 0xFFu);
}

constexpr int data1Of(std::uint32_t m)
{
    return static_cast<int>((m >> 8) & 0xFFu);
}

constexpr int data2Of(std::uint32_t m)
{
    return static_cast<int>((m >> 16) & 0xFFu);
}

// The operating system's MIDI output, as the organ sees it: a device list, handles and
// short messages. Every call reports failure as a value, never by throwing.
class MidiPorts
{
public:
    virtual ~MidiPorts() = default;

    virtual int deviceCount() = 0;
    // Empty when the device cannot be asked for its name (it is then left out of lists).
    virtual std::optional<QString> deviceName(int device) = 0;
    // 0 when the device cannot be opened.
    virtual MidiHandle open(int device) = 0;
    virtual bool close(MidiHandle handle) = 0;
    virtual bool sendShort(MidiHandle handle, std::uint32_t message) = 0;

    // Why the last open() answered 0, in words a user can act on; empty when unknown.
    virtual Problem lastOpenProblem() const { return {}; }

    // Whether the output behind handle went away with its system (its JACK server quit);
    // it plays nothing more, and closing it is still right.
    virtual bool lost(MidiHandle) const { return false; }

    // Called on the owner's thread when an open output is lost.
    void setOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }

protected:
    void announceLost()
    {
        if (onLost_)
            onLost_();
    }

private:
    std::function<void()> onLost_;
};

} // namespace kalidon::midi

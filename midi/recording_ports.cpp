/*
 * Implements the in-memory test back end: open hands out handles for devices that deviceName
 * accepts, sendShort appends each message to sent with its device and the clock's time, and bytes
 * formats that log. A handle stays valid until close erases it.
 */
#include "midi/recording_ports.h"

namespace kalidon::midi {

int RecordingMidiPorts::deviceCount()
{
    return static_cast<int>(systemPorts.size());
}

std::optional<QString> RecordingMidiPorts::deviceName(int device)
{
    if (device == builtInSynthDevice)
        return synthAnswers ? std::optional(synthName) : std::nullopt;
    if (device >= 0 && device < systemPorts.size())
        return systemPorts.at(device);
    return std::nullopt;
}

MidiHandle RecordingMidiPorts::open(int device)
{
    // Counted before any check, so refused opens also show in opens.
    ++opens;
    if (failOpens || !deviceName(device))
        return 0;
    // Handles start at 1, so the 0 returned on failure never names an open device.
    const MidiHandle handle = next_++;
    open_[handle] = device;
    return handle;
}

bool RecordingMidiPorts::close(MidiHandle handle)
{
    ++closes;
    return open_.erase(handle) > 0;
}

bool RecordingMidiPorts::sendShort(MidiHandle handle, std::uint32_t message)
{
    const auto it = open_.find(handle);
    if (it == open_.end())
        return false;
    // The time is 0 when no clock was given.
    sent.push_back({handle, it->second, message, clock_ ? clock_->nowMs() : 0});
    return true;
}

QStringList RecordingMidiPorts::bytes() const
{
    QStringList out;
    for (const Sent &s : sent)
        out << formatShort(s.message);
    return out;
}

QString formatShort(std::uint32_t message)
{
    return QStringLiteral("%1 %2 %3")
            .arg(statusOf(message), 2, 16, QLatin1Char('0'))
            .arg(data1Of(message), 2, 16, QLatin1Char('0'))
            .arg(data2Of(message), 2, 16, QLatin1Char('0'))
            .toUpper();
}

} // namespace kalidon::midi

#pragma once

// The MIDI status bytes (channel 0; add the channel) and controller numbers the organ sends
// and reads, by name.
namespace kalidon::midi {

namespace status {
inline constexpr int noteOff = 0x80;
inline constexpr int noteOn = 0x90;
inline constexpr int keyPressure = 0xA0;
inline constexpr int controlChange = 0xB0;
inline constexpr int programChange = 0xC0;
inline constexpr int channelPressure = 0xD0;
inline constexpr int pitchBend = 0xE0;
// Sysex, clock and the like: no channel, and no key to play.
inline constexpr int system = 0xF0;
// In a MIDI file: a sysex continued, and a meta event (tempo, track end, text).
inline constexpr int sysexEscape = 0xF7;
inline constexpr int fileMeta = 0xFF;

// A status byte has its top bit set; data bytes (and running status) do not.
constexpr bool isStatusByte(int byte)
{
    return (byte & 0x80) != 0;
}

// Whether a status byte starts a channel message (what plays or changes a sound).
constexpr bool isChannelMessage(int statusByte)
{
    return statusByte >= noteOff && statusByte < system;
}

// The kind of a channel message, without its channel.
constexpr int kindOf(int statusByte)
{
    return statusByte & 0xF0;
}

constexpr int channelOf(int statusByte)
{
    return statusByte & 0x0F;
}

// How many data bytes follow a channel message's status: one for a program change or channel
// pressure, two for the rest.
constexpr int dataBytesOf(int statusByte)
{
    const int kind = kindOf(statusByte);
    return kind == programChange || kind == channelPressure ? 1 : 2;
}
} // namespace status

namespace controller {
inline constexpr int bankSelect = 0;
inline constexpr int sustain = 64;
inline constexpr int allSoundOff = 120;
inline constexpr int allNotesOff = 123;
} // namespace controller

} // namespace kalidon::midi

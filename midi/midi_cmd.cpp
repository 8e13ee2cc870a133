/*
 * Turns channel requests into packed short messages on one MidiOutput. Each method adds the
 * channel (0..15) to a status byte and hands over two data bytes.
 */
#include "midi/channel_messages.h"

namespace kalidon::midi {

namespace {
constexpr int noteOn = 0x90;
constexpr int controlChange = 0xB0;
constexpr int programChange = 0xC0;
constexpr int pitchBend = 0xE0;
constexpr int bankSelect = 0;
constexpr int allSoundOff = 120;
constexpr int allNotesOff = 123;
} // namespace

void ChannelMessages::noteOn(int channel, int note, int velocity)
{
    out_->send(noteOn + channel, note, velocity);
}

void ChannelMessages::noteOff(int channel, int note)
{
    out_->send(noteOn + channel, note, 0);
}

void ChannelMessages::controlChange(int channel, int controller, int value)
{
    out_->send(controlChange + channel, controller, value);
}

void ChannelMessages::programChange(int channel, int bank, int program)
{
    controlChange(channel, bankSelect, bank);
    out_->send(programChange + channel, program, 0);
}

void ChannelMessages::pitchBend(int channel, int value)
{
    // Splits a 14-bit bend into two 7-bit data bytes, low first, and drops bits above 14. For
    // example, 8192 gives low 0 and high 8192/128 = 64.
    const int low = value & 0x7F;
    const int high = (value & 0x7F80) / 128;
    out_->send(pitchBend + channel, low, high);
}

void ChannelMessages::allOff()
{
    for (int channel = 0; channel < 16; ++channel) {
        controlChange(channel, allSoundOff, 0);
        controlChange(channel, allNotesOff, 0);
    }
}

} // namespace kalidon::midi

/*
 * Turns channel actions into short messages sent through out_, each status byte offset by the
 * channel, so the channel must be 0 to 15.
 */
#include "midi/channel_messages.h"

#include "midi/midi_bytes.h"

namespace kalidon::midi {

void ChannelMessages::noteOn(int channel, int note, int velocity)
{
    out_->send(status::noteOn + channel, note, velocity);
}

void ChannelMessages::noteOff(int channel, int note)
{
    // A note on with velocity 0 ends the note, as the MIDI standard allows.
    out_->send(status::noteOn + channel, note, 0);
}

void ChannelMessages::controlChange(int channel, int controller, int value)
{
    out_->send(status::controlChange + channel, controller, value);
}

void ChannelMessages::programChange(int channel, int bank, int program)
{
    controlChange(channel, controller::bankSelect, bank);
    out_->send(status::programChange + channel, program, 0);
}

void ChannelMessages::pitchBend(int channel, int value)
{
    // Splits a 14-bit value into two 7-bit bytes, low first: 8192 gives low 0 and high 64.
    const int low = value & 0x7F;
    const int high = (value & 0x7F80) / 128;
    out_->send(status::pitchBend + channel, low, high);
}

void ChannelMessages::allOff()
{
    for (int channel = 0; channel < 16; ++channel) {
        controlChange(channel, controller::allSoundOff, 0);
        controlChange(channel, controller::allNotesOff, 0);
    }
}

} // namespace kalidon::midi

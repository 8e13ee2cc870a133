#pragma once

#include "midi/midi_output.h"

namespace kalidon::midi {

// Channel messages, all sent on moduleOut. Channels are 0..15.
class ChannelMessages
{
public:
    explicit ChannelMessages(MidiOutput &out) : out_(&out) { }

    MidiOutput &out() const { return *out_; }

    void noteOn(int channel, int note, int velocity);
    // A note-on with velocity 0, which every receiver treats as a note-off.
    void noteOff(int channel, int note);
    void controlChange(int channel, int controller, int value);
    // Bank select first, so the program comes from the bank asked for.
    void programChange(int channel, int bank, int program);
    void pitchBend(int channel, int value);
    // All sound off and all notes off on every channel: 32 messages.
    void allOff();

private:
    MidiOutput *out_;
};

} // namespace kalidon::midi

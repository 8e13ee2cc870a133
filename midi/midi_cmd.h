#pragma once

#include "midi/midi_out.h"

namespace kalidon::midi {

// Channel messages, all sent on moduleOut. Channels are 0..15.
class MIDI_CMD
{
public:
    explicit MIDI_CMD(MIDI_OUT &out) : out_(&out) { }

    MIDI_OUT &out() const { return *out_; }

    void MidiNoteOn(int channel, int note, int velocity);
    // A note-on with velocity 0, which every receiver treats as a note-off.
    void MidiNoteOff(int channel, int note);
    void MidiControlChange(int channel, int controller, int value);
    // Bank select first, so the program comes from the bank asked for.
    void MidiProgramChange(int channel, int bank, int program);
    void MidiPitchBend(int channel, int value);
    // All sound off and all notes off on every channel: 32 messages.
    void MidiAllOff();

private:
    MIDI_OUT *out_;
};

} // namespace kalidon::midi

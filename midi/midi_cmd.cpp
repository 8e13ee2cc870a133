#include "midi/midi_cmd.h"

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

void MIDI_CMD::MidiNoteOn(int channel, int note, int velocity)
{
    out_->SendMidiShort(noteOn + channel, note, velocity);
}

void MIDI_CMD::MidiNoteOff(int channel, int note)
{
    out_->SendMidiShort(noteOn + channel, note, 0);
}

void MIDI_CMD::MidiControlChange(int channel, int controller, int value)
{
    out_->SendMidiShort(controlChange + channel, controller, value);
}

void MIDI_CMD::MidiProgramChange(int channel, int bank, int program)
{
    MidiControlChange(channel, bankSelect, bank);
    out_->SendMidiShort(programChange + channel, program, 0);
}

void MIDI_CMD::MidiPitchBend(int channel, int value)
{
    const int low = value & 0x7F;
    const int high = (value & 0x7F80) / 128;
    out_->SendMidiShort(pitchBend + channel, low, high);
}

void MIDI_CMD::MidiAllOff()
{
    for (int channel = 0; channel < 16; ++channel) {
        MidiControlChange(channel, allSoundOff, 0);
        MidiControlChange(channel, allNotesOff, 0);
    }
}

} // namespace kalidon::midi

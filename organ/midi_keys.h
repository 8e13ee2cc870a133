#pragma once

#include <array>
#include <cstdint>

namespace kalidon {

class OrganController;

// The organ key (0..60) that sounds note at this bass; a note beyond the keys is taken an
// octave at a time into them.
int organKeyOfNote(int note, int bass);

// How a MIDI keyboard plays the organ: each note presses and releases the key that sounds it,
// as a computer key does, at the keyboard's velocity scaled by the volume slider.
class MidiKeys
{
public:
    explicit MidiKeys(OrganController &controller);

    // One channel message from the keyboard; whatever plays no key is left alone.
    void play(std::uint32_t message);

    void noteOn(int note, int velocity);
    void noteOff(int note);
    // The sustain pedal goes on to the output, on the channel the preset plays.
    void sustain(int value);
    // The keyboard went away: whatever it held stops, the pedal too.
    void releaseAll();

    bool holds(int note) const { return held_[static_cast<std::size_t>(note & 0x7F)] >= 0; }

private:
    OrganController &controller_;
    std::array<int, 128> held_; // the organ key each held note pressed, or -1
    int pedalChannel_ = -1; // where the pedal went down, while it is down
};

} // namespace kalidon

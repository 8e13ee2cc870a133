/*
 * Turns MIDI channel messages from an external keyboard into organ key presses and releases. play
 * splits each message into status and data bytes and hands it to noteOn, noteOff or sustain. held_
 * maps each of the 128 notes to the organ key it pressed, so noteOff releases that same key even
 * if the bass has changed meanwhile. Notes folded by octaves can share one key, which is released
 * only when no note still holds it. releaseAll clears every held note and lifts a pedal left down.
 */
#include "organ/midi_keys.h"

#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"
#include "organ/organ_controller.h"

#include <algorithm>

namespace kalidon {

// Out-of-range notes are folded by whole octaves. For example, with bass 36, note 30 gives -6,
// which becomes 6.
int organKeyOfNote(int note, int bass)
{
    int index = note - bass;
    while (index < 0)
        index += 12;
    while (index >= keyCount)
        index -= 12;
    return index;
}

MidiKeys::MidiKeys(OrganController &controller) : controller_(controller)
{
    // -1 marks a note that holds no key.
    held_.fill(-1);
}

void MidiKeys::play(std::uint32_t message)
{
    const int status = midi::statusOf(message);
    const int note = midi::data1Of(message) & 0x7F;
    const int value = midi::data2Of(message) & 0x7F;
    switch (midi::status::kindOf(status)) {
    case midi::status::noteOn:
        noteOn(note, value);
        break;
    case midi::status::noteOff:
        noteOff(note);
        break;
    case midi::status::controlChange:
        if (note == midi::controller::sustain)
            sustain(value);
        break;
    default:
        break;
    }
}

void MidiKeys::noteOn(int note, int velocity)
{
    // A note-on with velocity 0 is the usual MIDI way to send a note-off.
    if (velocity == 0) {
        noteOff(note);
        return;
    }
    // A second note-on without its note-off strikes the key again.
    if (holds(note))
        noteOff(note);
    Organ &organ = controller_.organ();
    controller_.stopTuneForKey();
    const int index = organKeyOfNote(note, organ.bass());
    if (LightOfKey(index) != KeyLight::Rest)
        organ.setLight(index, LightOfKey(index));
    organ.returnToSavedChannel();
    // Velocity is scaled by the volume and rounded to the nearest value. Velocity 100 at volume
    // 127 gives (25400+127)/254 = 100. Velocity 64 at volume 64 gives (8192+127)/254 = 32.
    organ.pressKey(index, (velocity * organ.volume() * 2 + 127) / 254);
    held_[static_cast<std::size_t>(note)] = index;
}

void MidiKeys::noteOff(int note)
{
    int &held = held_[static_cast<std::size_t>(note & 0x7F)];
    const int index = held;
    if (index < 0)
        return;
    // The entry is cleared before the search, so the search sees only other notes that still hold
    // the key.
    held = -1;
    // Two notes an octave beyond the keys share one: it sounds while either is held.
    if (std::find(held_.begin(), held_.end(), index) != held_.end())
        return;
    Organ &organ = controller_.organ();
    organ.releaseKey(index);
    organ.setLight(index, KeyLight::Rest);
}

void MidiKeys::sustain(int value)
{
    const int channel = controller_.organ().pedalChannel();
    controller_.organ().cmd().controlChange(channel, midi::controller::sustain, value);
    // The channel is remembered only while the pedal is down (value 64 or more), so releaseAll
    // knows where to lift it.
    pedalChannel_ = value >= 64 ? channel : -1;
}

void MidiKeys::releaseAll()
{
    for (int note = 0; note < 128; ++note)
        noteOff(note);
    // A pedal left down would hold every note played after it.
    if (pedalChannel_ >= 0)
        controller_.organ().cmd().controlChange(pedalChannel_, midi::controller::sustain, 0);
    pedalChannel_ = -1;
}

} // namespace kalidon

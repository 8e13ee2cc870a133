/*
 * Keeps the state of the organ's keys and sends their notes out as MIDI. press picks the program
 * and channel through soundOf, sends the program change and note-on, and records the output
 * handle, channel and note in sounding_. releaseKey later uses that record to send the matching
 * note-off. Keys pressed only to show a melody are marked in shown_, and a user's press of the
 * same key wins over them. Each key's pressed, light and guide state changes through setters that
 * emit keyChanged only on a real change.
 */
#include "organ/organ.h"

#include "midi/midi_bytes.h"

namespace kalidon {

bool isBlackKey(int index)
{
    return IsBlackKeyIndex(index);
}

QString keyCaption(int index)
{
    const char16_t caption = CaptionOfKey(index);
    return caption ? QString(QChar(caption)) : QString();
}

Organ::Organ(midi::MidiOutput &out, const Clock &clock, QObject *parent)
    : QObject(parent),
      cmd_(out),
      noteTimer_(clock)
{ }

// Besides mapping the key code, this lights the key with its own light and returns to the saved
// channel, so every caller gets those side effects too.
int Organ::NoteFromKey(int keyCode)
{
    const int index = OrganKeyOfKeyCode(keyCode);
    if (LightOfKey(index) != KeyLight::Rest)
        setLight(index, LightOfKey(index));
    returnToSavedChannel();
    return index;
}

Organ::Sound Organ::soundOf(int preset) const
{
    // Presets 0..15 map through presetPrograms. Any other value falls back to savedChannel_ used
    // as the program. Program 9 means drums: it goes out on percussionChannel and is never
    // replaced by the mixer's program. Every other program goes out on channel 0 and follows the
    // mixer's program when one is set.
    int program = (preset >= 0 && preset <= 15) ? presetPrograms[static_cast<std::size_t>(preset)]
                                                : savedChannel_;
    const bool drums = program == 9;
    if (mixerProgram_ && !drums)
        program = *mixerProgram_;
    return {program, drums ? percussionChannel : 0};
}

void Organ::pressKey(int index, int velocity)
{
    press(index, velocity, currentChannel_, false);
}

void Organ::pressKeyToShow(int index)
{
    // The melody sounds with the preset even while a drum pad holds the percussion channel,
    // which it keeps.
    press(index, volume_, savedChannel_, true);
}

void Organ::press(int index, int velocity, int preset, bool toShow)
{
    // A key the organ only shows leaves the gaps of the user's own playing as they are.
    if (!toShow)
        noteTimer_.stop();
    // The meter moves 12.5 twips per key, so key 10 gives 125. Key 0 and negative indices leave
    // the meter where it is.
    if (index > 0)
        setMeterTwips(index * 12.5);
    // The user's press wins over a key the organ holds to show a melody.
    if (!toShow && isShown(index))
        releaseKey(index);
    // A key already down is not struck again, and an out-of-range index stops here after the meter
    // and shown checks.
    if (index < 0 || index >= keyCount || pressed_[index])
        return;
    if (onFreshPress && !toShow)
        onFreshPress(index);
    showPressed(index, true);

    const Sound sound = soundOf(preset);
    cmd_.programChange(0, 0, sound.program);
    const int channel = sound.channel;
    const int note = bass_ + index;
    cmd_.noteOn(channel, note, velocity);
    // The release must find this exact note again, whatever changes before it comes.
    sounding_[index] = {cmd_.out().moduleOut(), channel, note};
    // Shown keys return before the note timer restarts and before keyPlayed is emitted.
    if (toShow) {
        shown_[index] = true;
        return;
    }
    noteTimer_.start();
    // keyPlayed is not emitted while a drum pad holds the percussion channel.
    if (!drumPad_)
        emit keyPlayed(index);
}

bool Organ::isShown(int index) const
{
    return index >= 0 && index < keyCount && shown_[index];
}

void Organ::releaseKey(int index)
{
    // -1, a key code with no key, is ignored. Any other out-of-range index releases every key.
    if (index == -1)
        return;
    if (index < 0 || index >= keyCount) {
        releaseAllKeys();
        return;
    }
    showPressed(index, false);
    shown_[index] = false;
    Sounding &s = sounding_[index];
    // A zero handle means no note is sounding for this key, so only its pressed look and shown
    // mark were cleared.
    if (s.handle == 0)
        return;
    lastReleaseMessage_ = midi::packShort(midi::status::noteOff + s.channel, s.note, 0);
    cmd_.out().sendOn(s.handle, midi::status::noteOff + s.channel, s.note, 0);
    s = {};
}

void Organ::releaseAllKeys()
{
    for (int i = 0; i < keyCount; ++i) {
        if (pressed_[i] || sounding_[i].handle != 0)
            releaseKey(i);
    }
}

void Organ::selectPreset(int preset)
{
    // The output is reopened first. Then the current and saved channels both become the preset,
    // which ends any borrowing of the percussion channel by a drum pad.
    if (reopenOutput)
        reopenOutput();
    else
        reopenFromPlainList();
    currentChannel_ = preset;
    savedChannel_ = preset;
    drumPad_ = false;
}

void Organ::borrowPercussionChannel()
{
    // The current channel is saved only when it is not already the percussion channel, so repeated
    // drum strikes do not overwrite the saved preset.
    if (currentChannel_ != percussionChannel)
        savedChannel_ = currentChannel_;
    currentChannel_ = percussionChannel;
    drumPad_ = true;
}

void Organ::reopenFromPlainList()
{
    midi::MidiOutput &out = cmd_.out();
    out.listDevices(deviceList_);
    const int entry = out.entryToReopen(deviceList_.names());
    // When no listed entry can be reopened, the output is closed instead.
    if (entry < 0)
        out.close();
    else
        out.switchTo(deviceList_.items[static_cast<std::size_t>(entry)].device);
}

bool Organ::isPressed(int index) const
{
    return index >= 0 && index < keyCount && pressed_[index];
}

KeyLight Organ::light(int index) const
{
    return (index >= 0 && index < keyCount) ? light_[index] : KeyLight::Rest;
}

void Organ::setLight(int index, KeyLight light)
{
    if (index < 0 || index >= keyCount || light_[index] == light)
        return;
    light_[index] = light;
    emit keyChanged(index);
}

void Organ::restoreLights()
{
    for (int i = 0; i < keyCount; ++i)
        setLight(i, KeyLight::Rest);
}

KeyGuide Organ::guide(int index) const
{
    return (index >= 0 && index < keyCount) ? guide_[index] : KeyGuide::None;
}

void Organ::setGuide(int index, KeyGuide guide)
{
    if (index < 0 || index >= keyCount || guide_[index] == guide)
        return;
    guide_[index] = guide;
    emit keyChanged(index);
}

void Organ::setMeterTwips(double twips)
{
    meterTwips_ = twips;
    emit meterChanged(twips);
}

void Organ::showPressed(int index, bool pressed)
{
    // keyChanged is emitted only when the pressed state actually flips.
    if (pressed_[index] == pressed)
        return;
    pressed_[index] = pressed;
    emit keyChanged(index);
}

} // namespace kalidon

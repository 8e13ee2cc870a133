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
    int program = (preset >= 0 && preset <= 15) ? presetPrograms[static_cast<std::size_t>(preset)]
                                                : savedChannel_;
    const bool drums = program == 9;
    if (mixerProgram_ && !drums)
        program = *mixerProgram_;
    return {program, drums ? percussionChannel : 0};
}

void Organ::pressKey(int index, int velocity)
{
    noteTimer_.stop();
    if (index > 0)
        setMeterTwips(index * 12.5);
    if (index < 0 || index >= keyCount || pressed_[index])
        return;
    if (onFreshPress)
        onFreshPress(index);
    showPressed(index, true);

    const Sound sound = soundOf(currentChannel_);
    cmd_.programChange(0, 0, sound.program);
    const int channel = sound.channel;
    const int note = bass_ + index;
    cmd_.noteOn(channel, note, velocity);
    // The release must find this exact note again, whatever changes before it comes.
    sounding_[index] = {cmd_.out().moduleOut(), channel, note};
    noteTimer_.start();
}

void Organ::releaseKey(int index)
{
    if (index == -1)
        return;
    if (index < 0 || index >= keyCount) {
        releaseAllKeys();
        return;
    }
    showPressed(index, false);
    Sounding &s = sounding_[index];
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
    if (reopenOutput)
        reopenOutput();
    else
        reopenFromPlainList();
    currentChannel_ = preset;
    savedChannel_ = preset;
}

void Organ::borrowPercussionChannel()
{
    if (currentChannel_ != percussionChannel)
        savedChannel_ = currentChannel_;
    currentChannel_ = percussionChannel;
}

void Organ::reopenFromPlainList()
{
    midi::MidiOutput &out = cmd_.out();
    out.listDevices(deviceList_);
    const int entry = out.entryToReopen(deviceList_.names());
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

void Organ::setMeterTwips(double twips)
{
    meterTwips_ = twips;
    emit meterChanged(twips);
}

void Organ::showPressed(int index, bool pressed)
{
    if (pressed_[index] == pressed)
        return;
    pressed_[index] = pressed;
    emit keyChanged(index);
}

} // namespace kalidon

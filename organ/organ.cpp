#include "organ/organ.h"

#include "common/key_letters.h"

namespace kalidon {

const std::array<KeyMapEntry, 34> keyMap{{
        {'Z', 24, KeyLight::Blue},
        {'S', 25, KeyLight::Rest},
        {'X', 26, KeyLight::Cyan},
        {'D', 27, KeyLight::Rest},
        {'C', 28, KeyLight::Cyan},
        {'V', 29, KeyLight::Cyan},
        {'G', 30, KeyLight::Rest},
        {'B', 31, KeyLight::Cyan},
        {'H', 32, KeyLight::Rest},
        {'N', 33, KeyLight::Cyan},
        {'J', 34, KeyLight::Rest},
        {'M', 35, KeyLight::Cyan},
        {vk::Comma, 36, KeyLight::Cyan},
        {'L', 37, KeyLight::Rest},
        {vk::Period, 38, KeyLight::Cyan},
        {vk::Semicolon, 39, KeyLight::Rest},
        {vk::Slash, 40, KeyLight::Cyan},
        {'Q', 41, KeyLight::Blue},
        {'2', 42, KeyLight::Rest},
        {'W', 43, KeyLight::Cyan},
        {'3', 44, KeyLight::Rest},
        {'E', 45, KeyLight::Cyan},
        {'4', 46, KeyLight::Rest},
        {'R', 47, KeyLight::Cyan},
        {'T', 48, KeyLight::Cyan},
        {'6', 49, KeyLight::Rest},
        {'Y', 50, KeyLight::Cyan},
        {'7', 51, KeyLight::Rest},
        {'U', 52, KeyLight::Cyan},
        {'I', 53, KeyLight::Cyan},
        {'9', 54, KeyLight::Rest},
        {'O', 55, KeyLight::Cyan},
        {'0', 56, KeyLight::Rest},
        {'P', 57, KeyLight::Cyan},
}};

bool isBlackKey(int index)
{
    switch (index % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

QString keyCaption(int index)
{
    if (index < firstLetteredKey || index > lastLetteredKey)
        return {};
    return QString(QChar(keyLetters[static_cast<std::size_t>(index - firstLetteredKey)].caption));
}

Organ::Organ(midi::MIDI_OUT &out, const Clock &clock, QObject *parent)
    : QObject(parent),
      cmd_(out),
      noteTimer_(clock)
{ }

int Organ::NoteFromKey(int keyCode)
{
    int index = -1;
    for (const KeyMapEntry &e : keyMap) {
        if (e.keyCode == keyCode) {
            index = e.index;
            if (e.lit != KeyLight::Rest)
                setLight(index, e.lit);
            break;
        }
    }
    currentChannel = savedChannel;
    return index;
}

void Organ::PressKey(int index)
{
    noteTimer_.stop();
    if (index > 0)
        setMeterTwips(index * 12.5);
    if (index < 0 || index >= keyCount || pressed_[index])
        return;
    if (onFreshPress)
        onFreshPress(index);
    showPressed(index, true);

    const int program = (currentChannel >= 0 && currentChannel <= 15)
            ? presetPrograms[static_cast<std::size_t>(currentChannel)]
            : savedChannel;
    cmd_.MidiProgramChange(0, 0, program);
    const int channel = program == 9 ? percussionChannel : 0;
    const int note = bass + index;
    cmd_.MidiNoteOn(channel, note, volume);
    // The release must find this exact note again, whatever changes before it comes.
    sounding_[index] = {cmd_.out().moduleOut(), channel, note};
    noteTimer_.start();
}

void Organ::ReleaseKey(int index)
{
    if (index == -1)
        return;
    if (index < 0 || index >= keyCount) {
        ReleaseAllKeys();
        return;
    }
    showPressed(index, false);
    Sounding &s = sounding_[index];
    if (s.handle == 0)
        return;
    lastReleaseMessage = midi::packShort(0x80 + s.channel, s.note, 0);
    cmd_.out().SendMidiShortOn(s.handle, 0x80 + s.channel, s.note, 0);
    s = {};
}

void Organ::ReleaseAllKeys()
{
    for (int i = 0; i < keyCount; ++i) {
        if (pressed_[i] || sounding_[i].handle != 0)
            ReleaseKey(i);
    }
}

void Organ::SelectPreset(int preset)
{
    midi::MIDI_OUT &out = cmd_.out();
    out.CloseMidiOut();
    if (deviceList_.items.empty())
        out.ListMidiOutDevices(deviceList_);
    if (!deviceList_.items.empty())
        out.OpenMidiOut(deviceList_.items.front().device);
    out.ListMidiOutDevices(deviceList_);
    currentChannel = preset;
    savedChannel = preset;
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

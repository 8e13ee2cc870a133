#pragma once

#include "common/clock.h"
#include "common/key_table.h"
#include "common/stopwatch.h"
#include "midi/channel_messages.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kalidon {

inline constexpr int percussionChannel = 9;

// What play-along shows on a key, over its light: the key to play next, or for a moment a key
// played instead of it.
enum class KeyGuide { None, PlayMe, Wrong };

// General MIDI program of each preset channel; preset 9 plays on the percussion channel.
inline constexpr std::array<int, 16> presetPrograms{
        0, 10, 120, 38, 3, 25, 55, 13, 127, 9, 118, 114, 125, 31, 36, 97};

bool isBlackKey(int index);
// The letter printed on the key, empty for keys 0..23.
QString keyCaption(int index);

// Playing state of the organ and the only two ways a key sounds or stops. No widgets here:
// the window shows what this holds.
class Organ : public QObject
{
    Q_OBJECT

public:
    Organ(midi::MidiOutput &out, const Clock &clock, QObject *parent = nullptr);

    // The channel the keys play on: a preset's, or the percussion channel while the drum pads
    // borrow it. The saved channel is the one that returns when a key of the organ is played.
    int currentChannel() const { return currentChannel_; }

    int savedChannel() const { return savedChannel_; }

    // Set directly, as a recording's playback does before each press.
    void setChannel(int channel)
    {
        currentChannel_ = channel;
        drumPad_ = false;
    }

    // A drum pad: the keys play on the percussion channel, and the channel they left is kept.
    void borrowPercussionChannel();

    // A key of the organ, from any source: the saved channel returns.
    void returnToSavedChannel()
    {
        currentChannel_ = savedChannel_;
        drumPad_ = false;
    }

    // The channel a sustain pedal holds: the saved preset's sounding channel.
    int pedalChannel() const { return soundOf(savedChannel_).channel; }

    int bass() const { return bass_; }

    void setBass(int bass) { bass_ = bass; }

    int volume() const { return volume_; }

    void setVolume(int volume) { volume_ = volume; }

    // An instrument chosen in the mixer: the keys play it (drums stay drums) until a preset
    // button is pressed.
    std::optional<int> mixerProgram() const { return mixerProgram_; }

    void setMixerProgram(std::optional<int> program) { mixerProgram_ = program; }

    // The note-off of the last key released, packed as it went out.
    std::uint32_t lastReleaseMessage() const { return lastReleaseMessage_; }

    // What a key plays on a preset: the program pressKey changes to (on channel 0, drums
    // included) and the channel its note goes to.
    struct Sound
    {
        int program = 0;
        int channel = 0;
    };

    Sound soundOf(int preset) const;

    int NoteFromKey(int keyCode);

    void pressKey(int index) { pressKey(index, volume_); }

    // The same press at a velocity of its own (a MIDI keyboard's).
    void pressKey(int index, int velocity);
    // A key the organ plays itself to show a melody: it sounds and shows as any press, but it
    // is nobody's playing, so it is neither recorded nor told as keyPlayed.
    void pressKeyToShow(int index);
    // Held down by pressKeyToShow, until released.
    bool isShown(int index) const;
    void releaseKey(int index);
    // Releases every key that shows pressed (focus lost, panic, window closing).
    void releaseAllKeys();

    // Selecting a preset re-opens the output on the device the user chose (the first listed
    // one until then): through reopenOutput where the mixer's device list is wired in.
    void selectPreset(int preset);
    void reopenFromPlainList();
    std::function<void()> reopenOutput;

    midi::DeviceList &deviceList() { return deviceList_; }

    bool isPressed(int index) const;
    KeyLight light(int index) const;
    void setLight(int index, KeyLight light);
    // Lights of every white key out, as on any key-up.
    void restoreLights();

    KeyGuide guide(int index) const;
    void setGuide(int index, KeyGuide guide);

    // Level-meter width in twips: index × 12.5 after a press.
    double meterTwips() const { return meterTwips_; }

    void setMeterTwips(double twips);

    Stopwatch &noteTimer() { return noteTimer_; }

    midi::ChannelMessages &cmd() { return cmd_; }

    // Called inside a fresh press before the key sounds; the recorder hooks in here.
    std::function<void(int index)> onFreshPress;

signals:
    void keyChanged(int index);
    // A key of the organ was pressed afresh: from the computer keyboard, the
    // pointer or a MIDI keyboard, or by a recording's playback; not by a drum pad.
    void keyPlayed(int index);
    void meterChanged(double twips);

private:
    struct Sounding
    {
        midi::MidiHandle handle = 0;
        int channel = 0;
        int note = 0;
    };

    // A press with preset's sound; toShow: the organ's own, to show a melody (pressKeyToShow).
    void press(int index, int velocity, int preset, bool toShow);

    void showPressed(int index, bool pressed);

    int currentChannel_ = 0;
    int savedChannel_ = 0;
    int bass_ = 20;
    int volume_ = 100;
    std::uint32_t lastReleaseMessage_ = 0;
    std::optional<int> mixerProgram_;
    midi::ChannelMessages cmd_;
    Stopwatch noteTimer_;
    midi::DeviceList deviceList_;
    std::array<bool, keyCount> pressed_{};
    std::array<KeyLight, keyCount> light_{};
    std::array<KeyGuide, keyCount> guide_{};
    // The keys play for a drum pad, which borrowed the percussion channel.
    bool drumPad_ = false;
    std::array<bool, keyCount> shown_{};
    std::array<Sounding, keyCount> sounding_{};
    double meterTwips_ = 0;
};

} // namespace kalidon

#pragma once

#include "common/clock.h"
#include "common/stopwatch.h"
#include "midi/midi_cmd.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

namespace kalidon {

inline constexpr int keyCount = 61;
inline constexpr int percussionChannel = 9;

// General MIDI program of each preset channel; preset 9 plays on the percussion channel.
inline constexpr std::array<int, 16> presetPrograms{
        0, 10, 120, 38, 3, 25, 55, 13, 127, 9, 118, 114, 125, 31, 36, 97};

// How a white key lights while its computer key is held.
enum class KeyLight { Rest, Blue, Cyan };

// Windows virtual-key codes; the organ's key map is written in them.
namespace vk {
inline constexpr int Space = 32;
inline constexpr int F1 = 112;
inline constexpr int F12 = 123;
inline constexpr int Comma = 188;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int Semicolon = 186;
inline constexpr int Minus = 189;
} // namespace vk

struct KeyMapEntry
{
    int keyCode;
    int index;
    KeyLight lit; // Rest for black keys, which never light
};

// The 34 computer keys that play organ keys 24..57.
extern const std::array<KeyMapEntry, 34> keyMap;

bool isBlackKey(int index);
// The letter printed on the key, empty for keys 0..23.
QString keyCaption(int index);

// Playing state of the organ and the only two ways a key sounds or stops. No widgets here:
// the window shows what this holds.
class Organ : public QObject
{
    Q_OBJECT

public:
    Organ(midi::MIDI_OUT &out, const Clock &clock, QObject *parent = nullptr);

    int currentChannel = 0;
    int savedChannel = 0;
    int bass = 20;
    int volume = 100;
    std::uint32_t lastReleaseMessage = 0;

    int NoteFromKey(int keyCode);
    void PressKey(int index);
    void ReleaseKey(int index);
    // Releases every key that shows pressed (focus lost, panic, window closing).
    void ReleaseAllKeys();

    // Selecting a preset re-opens the output on the first listed device.
    void SelectPreset(int preset);

    midi::DeviceList &deviceList() { return deviceList_; }

    bool isPressed(int index) const;
    KeyLight light(int index) const;
    void setLight(int index, KeyLight light);
    // Lights of every white key out, as on any key-up.
    void restoreLights();

    // Level-meter width in twips: index × 12.5 after a press.
    double meterTwips() const { return meterTwips_; }

    void setMeterTwips(double twips);

    Stopwatch &noteTimer() { return noteTimer_; }

    midi::MIDI_CMD &cmd() { return cmd_; }

    // Called inside a fresh press before the key sounds; the recorder hooks in here.
    std::function<void(int index)> onFreshPress;

signals:
    void keyChanged(int index);
    void meterChanged(double twips);

private:
    struct Sounding
    {
        midi::MidiHandle handle = 0;
        int channel = 0;
        int note = 0;
    };

    void showPressed(int index, bool pressed);

    midi::MIDI_CMD cmd_;
    Stopwatch noteTimer_;
    midi::DeviceList deviceList_;
    std::array<bool, keyCount> pressed_{};
    std::array<KeyLight, keyCount> light_{};
    std::array<Sounding, keyCount> sounding_{};
    double meterTwips_ = 0;
};

} // namespace kalidon

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kalidon {

inline const QString midiFileSuffix = QStringLiteral(".mid");

// A recording as a standard MIDI file (format 0, one track, one tick = 1 ms), sounding as the
// player plays it at tempo 1 on the organ as it is when the file is made.
namespace midifile {

inline constexpr int ticksPerQuarter = 500;
inline constexpr int microsecondsPerQuarter = 500'000;

// What a key plays on a preset: the program, changed on channel 0 (as the organ sends it,
// drums included), and the channel its notes go to.
struct Sound
{
    int program = 0;
    int channel = 0;
};

struct Settings
{
    // Velocity of every note-on.
    int volume = 100;
    // A key's note is bass + key.
    int bass = 20;
    // The preset in force until the first record sets one.
    int preset = 0;
    // Unset: program 0, channel 0.
    std::function<Sound(int preset)> soundOf;
};

// One channel message of the recording as played at tempo 1: its time in ms from the start,
// its status byte and data bytes (a program change has one).
struct Message
{
    std::int64_t ms = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

// What playback at tempo 1 sends, in order: each note with its program, the last one
// ringing as in playback; endMs is when that last note is released.
struct Schedule
{
    std::vector<Message> messages;
    std::int64_t endMs = 0;
};

Schedule schedule(QByteArrayView recording, const Settings &settings);

// The file's bytes for the content of a recording file.
QByteArray fromRecording(QByteArrayView recording, const Settings &settings);

} // namespace midifile

} // namespace kalidon

// How much faster than real time a recording becomes a sound file: a minute of playing on
// several presets, rendered with TimGM6mb into a WAV file, SoundFont loading included.
#include "bench.h"
#include "midi/midi_ports.h"
#include "midi/sound_file.h"
#include "recording/midi_file.h"
#include "recording/recording_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

namespace kalidon::bench {
namespace {

// Sixty seconds at one record every 125 ms gives 480 records.
constexpr int recordingMs = 60'000;
constexpr int noteGapMs = 125;

std::vector<Figure> renderSpeed()
{
    QByteArray text;
    // The first record gets a gap of 0 and every later one 125. The third value steps through
    // 0..7, changing every 32 records. The fourth is 24 + (i*7)%30, which stays within 24..53: for
    // example, i = 5 gives 24 + 5 = 29.
    for (int ms = 0, i = 0; ms < recordingMs; ms += noteGapMs, ++i)
        recfile::appendRecord(text, ms == 0 ? 0 : noteGapMs, (i / 32) % 8, 24 + (i * 7) % 30);
    midifile::Settings settings;
    settings.soundOf = [](int preset) {
        // Preset p maps to {p*9, 0}, except preset 7, which maps to {63, 9}. For example, preset 3
        // gives {27, 0}.
        return midifile::Sound{preset * 9, preset == 7 ? 9 : 0};
    };
    const midifile::Schedule played = midifile::schedule(text, settings);

    QTemporaryDir dir;
    midi::RenderJob job;
    for (const midifile::Message &m : played.messages)
        job.messages.push_back({m.ms, midi::packShort(m.status, m.data1, m.data2)});
    job.endMs = played.endMs;
    job.synth.soundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    job.target = QDir(dir.path()).filePath(QStringLiteral("minute.wav"));
    // Nothing ever sets the flag, so the render runs to its end.
    const std::atomic<bool> cancel = false;
    const auto start = std::chrono::steady_clock::now();
    const midi::RenderResult result = midi::renderSoundFile(job, cancel);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failed render, or a time too small to divide by, returns no figure. main then prints
    // render_speed_x FAILED.
    if (result.code != midi::RenderResult::Code::Written || took.count() <= 0)
        return {};
    // Frames divided by the sample rate give seconds of audio, and that over the wall time is the
    // speed. For example, 60 s rendered in 2 s gives 30x.
    const double seconds = static_cast<double>(result.frames) / midi::renderSampleRate;
    return {{QStringLiteral("render_speed_x"), seconds / took.count(), QStringLiteral("x")}};
}

const Registration renderRegistration({QStringLiteral("render_speed_x")}, renderSpeed);

} // namespace
} // namespace kalidon::bench

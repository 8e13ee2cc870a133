// A demonstration tune's open and play, timed to its first sound out of the built-in
// synthesizer rendered offline.
#include "bench.h"
#include "common/clock.h"
#include "common/folders.h"
#include "midi/builtin_synth.h"
#include "midi/tune_player.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace kalidon::bench {

// What a listener waits from a click until the first sound: the time the click itself takes
// (start() does it) plus the audio the synthesizer plays before the first audible sample.
// Rendering offline runs far ahead of real time, so its own cost is left out, as a sound card
// would render in parallel. Negative when nothing is heard within limitMs of audio.
double clickToFirstSoundMs(
        midi::BuiltInSynth &synth, const std::function<void()> &start, double limitMs = 2000)
{
    using steady = std::chrono::steady_clock;
    constexpr int block = 64; // FluidSynth's own block: the finest step its player takes
    constexpr float audible = 1e-3f;
    std::array<float, block> left{}, right{};
    const auto before = steady::now();
    start();
    const double clickMs =
            std::chrono::duration<double, std::milli>(steady::now() - before).count();
    const double rate = synth.sampleRate();
    for (std::int64_t frames = 0; frames < limitMs * rate / 1000; frames += block) {
        if (!synth.render(left.data(), right.data(), block))
            return -1;
        for (int i = 0; i < block; ++i) {
            if (std::fabs(left[i]) > audible || std::fabs(right[i]) > audible)
                return clickMs + double(frames + i) * 1000.0 / rate;
        }
    }
    return -1;
}

namespace {

// Renders until a whole block is quiet, so the next measurement starts from silence.
void renderUntilQuiet(midi::BuiltInSynth &synth)
{
    std::array<float, 512> left{}, right{};
    for (int i = 0; i < 400; ++i) {
        synth.render(left.data(), right.data(), int(left.size()));
        float peak = 0;
        for (std::size_t k = 0; k < left.size(); ++k)
            peak = std::max({peak, std::fabs(left[k]), std::fabs(right[k])});
        if (peak < 1e-4f)
            return;
    }
}

std::vector<Figure> tuneClickToNote()
{
    midi::BuiltInSynth::Options o;
    o.output = midi::BuiltInSynth::Output::Offline;
    // Named, not the system's default: the first sound's level, and so when it counts as
    // heard, depends on the SoundFont, and the figure must compare across machines.
    o.soundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    auto synth = midi::BuiltInSynth::create(o);
    const QString tune =
            Folders{QString(), Folders::locateData()}.find(QStringLiteral("effect/1mid.mid"));
    if (!synth->canSound() || tune.isEmpty()) {
        std::fprintf(stderr, "tune_click_to_note_ms: %s\n",
                qPrintable(tune.isEmpty() ? QStringLiteral("effect/1mid.mid not found")
                                          : synth->problem()));
        return {};
    }
    SteadyClock clock;
    midi::TunePlayer player(*synth, clock);
    std::vector<double> ms;
    for (int run = 0; run < 21; ++run) {
        const double took = clickToFirstSoundMs(*synth, [&] {
            // As the organ starts a tune.
            player.stop();
            player.close();
            player.open(tune);
            player.play();
        });
        if (took < 0)
            return {};
        ms.push_back(took);
        player.close();
        renderUntilQuiet(*synth);
    }
    return {{QStringLiteral("tune_click_to_note_ms"), percentile(ms, 50), QStringLiteral("ms")}};
}

const Registration tuneRegistration({QStringLiteral("tune_click_to_note_ms")}, tuneClickToNote);

} // namespace
} // namespace kalidon::bench

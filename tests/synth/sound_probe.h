#pragma once

// Listening to the built-in synthesizer in tests: render offline, measure level and pitch.
#include "midi/builtin_synth.h"
#include "test_sound_font.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kalidon::midi {

using kalidon::testSoundFont;

// A synthesizer of the given kind on the test SoundFont.
inline BuiltInSynth::Options testSynthOptions(BuiltInSynth::Output output)
{
    BuiltInSynth::Options o;
    o.output = output;
    o.soundFont = testSoundFont();
    return o;
}

// Empty soundFont: the test SoundFont.
inline std::unique_ptr<BuiltInSynth> offline(
        double rate = 44100.0, const QStringList &settings = {}, const QString &soundFont = {})
{
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::Offline);
    o.sampleRate = rate;
    o.settings = settings;
    if (!soundFont.isEmpty())
        o.soundFont = soundFont;
    return BuiltInSynth::create(o);
}

// Silence is small, not zero: the reverb rings on after every voice has stopped, as loud as
// the sound was and as the SoundFont sends to it. So a level counts as silent below a small
// fraction of the level measured while the sound played, or below a floor no one would hear
// (for stretches with nothing to compare against); and it is measured only once the reverb
// has had reverbTail seconds to die away. Levels are root mean squares of full-scale samples.
constexpr double silentFraction = 0.02;
constexpr double silentFloor = 1e-4;
constexpr double reverbTail = 0.5;

inline bool isSilent(double level, double sounding = 0.0)
{
    return level >= 0.0 && level < std::max(silentFraction * sounding, silentFloor);
}

// Left and right mixed, the way a listener's pitch sense would take them.
inline std::vector<float> renderMono(BuiltInSynth &synth, double seconds)
{
    const int total = static_cast<int>(seconds * synth.sampleRate());
    std::vector<float> out;
    std::vector<float> l(512), r(512);
    while (static_cast<int>(out.size()) < total) {
        const int n = std::min(512, total - static_cast<int>(out.size()));
        if (!synth.render(l.data(), r.data(), n))
            return {};
        for (int i = 0; i < n; ++i)
            out.push_back(0.5f * (l[i] + r[i]));
    }
    return out;
}

inline double rms(const std::vector<float> &x, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Normalised autocorrelation peak over lags for 70..300 Hz: the true period scores near 1,
// while half the period scores lower and twice the period lies outside the range.
inline double pitchOf(const std::vector<float> &x, double rate)
{
    const int minLag = static_cast<int>(rate / 300.0);
    const int maxLag = static_cast<int>(rate / 70.0) + 1;
    const int n = static_cast<int>(x.size()) - maxLag - 1;
    std::vector<double> score(maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < n; ++i) {
            xy += double(x[i]) * x[i + lag];
            xx += double(x[i]) * x[i];
            yy += double(x[i + lag]) * x[i + lag];
        }
        score[lag] = xy / std::sqrt(xx * yy + 1e-30);
    }
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (score[lag] > score[best])
            best = lag;
    }
    const double a = score[best - 1], b = score[best], c = score[best + 1];
    const double denom = a - 2 * b + c;
    const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return rate / (best + shift);
}

} // namespace kalidon::midi

#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

struct _fluid_synth_t;

namespace kalidon::midi {

// The built-in General MIDI synthesizer (FluidSynth). It plays to the sound card, or in
// real time into a WAV file, or, for tests and benchmarks, only when asked to render.
class BuiltInSynth
{
public:
    enum class Output { SoundCard, WavFile, Offline };

    struct Options
    {
        Output output = Output::SoundCard;
        QString soundFont; // empty: the system's General MIDI SoundFont
        QString wavFile; // with Output::WavFile
        QStringList settings; // extra FluidSynth settings, "name=value"
        double sampleRate = 44100.0;
        // Loads the SoundFont on a thread of its own, so the program can show its windows
        // meanwhile. Messages sent before it is in are held, then played in order.
        bool loadInBackground = false;
        // Background loading only: runs on the loading thread once the SoundFont is in or
        // has failed (problem() then says why), before isLoading() turns false.
        std::function<void()> loaded;
        // Background loading only: runs on the loading thread before it starts; a test holds
        // the loading here.
        std::function<void()> beforeLoading;
        // Sound card only: the audio system tried first, before the usual ones.
        QString preferredDriver;
        // Loaded in place of soundFont when that one cannot be used; empty: none.
        QString fallbackSoundFont;
        // WAV file only: runs on the rendering thread when a write fails and the rest of the
        // sound is not recorded, with the system's words.
        std::function<void(const QString &why)> renderStopped;
    };

    // Never fails: a synthesizer that cannot make sound still takes messages and is silent.
    // problem() then says why, in one line a user can act on.
    static std::unique_ptr<BuiltInSynth> create(const Options &options);
    ~BuiltInSynth();

    BuiltInSynth(const BuiltInSynth &) = delete;
    BuiltInSynth &operator=(const BuiltInSynth &) = delete;

    // Plays one packed short message (status, data1, data2); thread-safe.
    void send(std::uint32_t message);
    // Every voice off at once, releases skipped.
    void silence();

    // Whether the SoundFont is still being loaded in the background.
    bool isLoading() const;
    // Returns once a background load has ended.
    void waitUntilLoaded();
    // Whether a thread of the synthesizer's own (the sound card's, the WAV file's) renders.
    bool rendersOnItsOwnThread() const;
    // Ends the output for good: every voice off, the sound card closed, the WAV file
    // finished. Messages after it are taken and dropped.
    void finishOutput();

    // Offline output only: renders the next frames into two channel buffers.
    bool render(float *left, float *right, int frames);

    bool canSound() const;
    QString problem() const;
    // Set when the SoundFont asked for at start could not be used: which, why, and what
    // plays instead, one problem for each part of the window's sentence. Empty when it plays.
    QList<Problem> soundFontNotice() const;
    QString soundFontPath() const;
    double sampleRate() const;
    // For the MIDI-file player that shares this synthesizer.
    _fluid_synth_t *fluidSynth() const;

    // What the sound card plays through now; empty with no sound card open.
    QString audioDriver() const;
    int periodSize() const;
    int periods() const;
    double gain() const;

    // Changes made while playing. Each one silences the synthesizer first, so no note hangs,
    // and answers done, else the problem, keeping what was there before.
    // Called from the thread that owns the synthesizer, never during a background load.
    Result<void> changeSoundFont(const QString &path);
    // Sound card output only: closes the sound card and opens it again this way.
    Result<void> changeAudio(const QString &driver, int periodSize);
    Result<void> changeGain(double gain);

    // An offline synthesizer's options that sound as this one does now: the SoundFont in
    // use, the settings given at start (those of the sound card left out) and today's gain.
    Options offlineCopy(double sampleRate) const;

    static QString defaultSoundFont();
    // The SoundFonts in the system's standard folder, the default first.
    static QStringList standardSoundFonts();
    // The audio systems this FluidSynth can play through, of those a desktop user picks from.
    static QStringList audioDrivers();
    // Whether FluidSynth takes this "name=value" setting: empty if so, else one line that
    // says why not. Checked on fresh settings, so a bad setting is refused before start.
    static QString checkSetting(const QString &setting);

private:
    BuiltInSynth();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kalidon::midi

#pragma once

#include "common/clock.h"
#include "common/folders.h"
#include "midi/midi_output.h"
#include "midi/tune_player.h"
#include "organ/organ.h"
#include "organ/playing_rules.h"
#include "recording/playback_target.h"
#include "recording/player.h"
#include "recording/recorder.h"
#include "recording/scheduler.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kalidon {

// The organ key each drum pad of F1..F12 strikes.
inline constexpr std::array<int, 12> drumKeys{18, 20, 26, 24, 25, 16, 27, 28, 29, 30, 31, 32};

// The organ's state and its rules, without widgets: the key model, the recorder and its
// player, the tunes, mute and volume, tempo and bass, the preset and the repeat count.
// The window forwards clicks here and draws what the signals say.
class OrganController : public QObject, private PlaybackTarget
{
    Q_OBJECT

public:
    // The scheduler times playback; without one the controller keeps its own on real timers.
    OrganController(midi::MidiOutput &out,
            const Clock &clock,
            const Folders &folders = {},
            Scheduler *scheduler = nullptr,
            QObject *parent = nullptr);
    ~OrganController() override;

    Organ &organ() { return organ_; }

    const Organ &organ() const { return organ_; }

    // Playing with the computer keyboard and the pointer.
    PlayingRules &playing() { return playing_; }

    const PlayingRules &playing() const { return playing_; }

    Recorder &recorder() { return recorder_; }

    Player &player() { return *player_; }

    // What times playback, and whatever else plays by the clock.
    Scheduler &scheduler() { return *scheduler_; }

    const Folders &folders() const { return folders_; }

    // What the window shows.
    int preset() const { return preset_; }

    bool isMuted() const { return muted_; }

    int volume() const { return organ_.volume(); }

    int tempo() const override { return tempo_; }

    int bass() const { return organ_.bass(); }

    bool isRecording() const { return recorder_.isRecording(); }

    bool isPlaying() const { return player_->isPlaying(); }

    // While recording, the indicator blinks; this is whether it shows now.
    bool recordingLightOn() const { return recordingLight_; }

    // The two lights take turns; true while the first shows red.
    bool firstLightRed() const { return firstLightRed_; }

    int playingTune() const { return tune_; } // 0..2, or -1 when no tune plays

    bool isTunePlaying() const { return tune_ >= 0; }

    bool repeatMode() const override { return repeatMode_; }

    // The skin shown, 0 the original.
    int skin() const { return skin_; }

    void setSkin(int skin) { skin_ = skin; }

    // Also what the player reads before every pass.
    int repeatCount() const override { return repeatCount_; }

    // Presets, drums and the sliders.
    void selectPreset(int preset);
    // A drum pad of F1..F12 (0..11): it plays on the percussion channel.
    void strikeDrum(int button);
    void releaseDrum(int button);
    void toggleMute();
    void setVolume(int value);
    void setTempo(int value);
    void setBass(int value);
    void stopEcho();

    // The recorder.
    void startRecording();
    void stopRecording();
    void togglePlayback();
    // Mouse pressed on the repeat box. Repeat off: asks the count, turns repeat on and answers
    // true (tick the box, and let the press go no further). Repeat on: answers false, and the
    // box's own click turns it off.
    bool repeatBoxPressed(const std::function<int()> &askCount);
    void setRepeatMode(bool on);

    // Demonstration tunes 0..2.
    void startTune(int tune);
    bool playMidiFile(const QString &path);
    // A computer key stops the tune and closes its file; a pointer press only forgets it.
    void stopTuneForKey();
    void forgetTune();
    // The 100 ms watcher: a tune ends once its fixed length has passed.
    void tuneWatchTick();

    // The 500 ms display tick: the lights, the recording indicator, the dancing meter.
    void displayTick();

    // The organ as it starts: first channel, bass 20, volume 100, preset 0 (which opens
    // the output).
    void load();
    // Stops everything on the way out; safe to call twice.
    void shutdown();

    // The demonstration tunes' player; without one no tune plays. It must outlive the
    // organ, or be taken back (null) before it goes.
    void setTunePlayer(midi::TuneSequencer *tunes) { tunes_ = tunes; }

    // Silences a tune that plays, leaving its file open (a window that played over it closed).
    void stopTuneSound();

signals:
    void presetChanged(int preset);
    void muteChanged(bool muted);
    void volumeChanged(int value);
    void tempoChanged(int value);
    void bassChanged(int value);
    void recordingChanged(bool recording);
    void recordingLightChanged(bool on);
    void playingChanged(bool playing);
    void repeatModeChanged(bool on);
    void tuneChanged(int tune);
    // The player would not open or play this tune file: code is its result, detail its words.
    void tuneRefused(const QString &path, int code, const QString &detail);
    void lightsChanged(bool firstRed);
    // The meter drawn without a press: dancing under a tune, or back to zero at its end.
    void meterShown(double twips);
    // The web link lights for a moment now and then to be noticed.
    void linkFlashed(bool lit);
    // The space bar: what the notes button does.
    void spacePressed();

private:
    // What the player needs of the organ.
    void setChannel(int channel) override;
    void pressKey(int index) override;
    void releaseKey(int index) override;
    void allOff() override;

    void setTune(int tune);

    Organ organ_;
    PlayingRules playing_{*this};
    Folders folders_;
    Recorder recorder_;
    std::unique_ptr<Scheduler> ownScheduler_;
    Scheduler *scheduler_ = nullptr;
    std::unique_ptr<Player> player_;
    QTimer displayTimer_{this};
    QTimer tuneWatch_{this};
    int preset_ = 0;
    bool muted_ = false;
    std::optional<int> rememberedVolume_;
    int tempo_ = 1;
    bool recordingLight_ = false;
    bool firstLightRed_ = false;
    int tune_ = -1;
    midi::TuneSequencer *tunes_ = nullptr;
    bool repeatMode_ = false;
    int repeatCount_ = 0;
    int skin_ = 0;
    int displayTicks_ = 0;
    int meterRandom_ = 0;
    bool shutDown_ = false;
};

} // namespace kalidon

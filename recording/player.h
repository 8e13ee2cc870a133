#pragma once

#include "recording/playback_target.h"
#include "recording/recording_file.h"
#include "recording/scheduler.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <optional>

namespace kalidon {

class Recorder;

// Plays the current playback file on the organ: per record it releases the previous key,
// sets the channel, presses the key and waits the gap divided by the tempo. The waits are
// timers against absolute time (start plus the sum of the pauses), so the window runs on
// between notes and the handling time of one note never delays the next ones.
class Player : public QObject
{
    Q_OBJECT

public:
    // After a stall this long (a suspended machine, a blocked window) the schedule starts
    // afresh from now rather than catching up with a burst of notes.
    static constexpr std::int64_t maxLateMs = 250;
    // The last note of a pass rings as long as a note of the recording does (its middle gap
    // at the playback tempo), within this; a recording without gaps gives it the default.
    static constexpr std::int64_t maxLastNoteMs = 2'000;
    static constexpr std::int64_t defaultLastNoteMs = 500;

    Player(PlaybackTarget &target,
            Recorder &recorder,
            Scheduler &scheduler,
            QObject *parent = nullptr);
    ~Player() override;

    // The play button: starts a playback when idle, stops the running one otherwise.
    void playOrStop();
    // The first note sounds before this returns; an empty or unreadable file, or repeat
    // mode with a count of 0, is back to idle before it returns.
    void play();
    // Takes effect at once: the next note is not played, every key the player pressed is
    // released and all notes are turned off.
    void stop();

    bool isPlaying() const { return playing_; }

    int passesDone() const { return passesDone_; }

signals:
    // true when a playback starts, false when it is over (last pass, stop, failure).
    void playingChanged(bool playing);

private:
    void openPass();
    void step();
    void endPass();
    // How long the last note of the pass rings before its release, at the current tempo.
    std::int64_t lastNoteMs() const;
    void finish();
    void releasePrevious();
    void scheduleStep();

    PlaybackTarget *target_;
    Recorder *recorder_;
    Scheduler *scheduler_;
    RecordingReader reader_;

    bool playing_ = false;
    bool stopRequested_ = false;
    bool inStep_ = false;
    bool repeat_ = false;
    int passesDone_ = 0;
    int previous_ = -1;
    std::int64_t due_ = 0;
    std::optional<Scheduler::Ticket> ticket_;

    // The lines of the record being read: channel, key, then the gap to the next record.
    bool skipFirst_ = false;
    int have_ = 0;
    std::array<std::optional<std::int64_t>, 3> fields_{};
    recfile::GapCounts gaps_;
};

} // namespace kalidon

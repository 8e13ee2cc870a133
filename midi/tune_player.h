#pragma once

#include "common/clock.h"
#include "common/result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace kalidon::midi {

class BuiltInSynth;

// What a standard MIDI file holds, read before FluidSynth ever sees it. FluidSynth's own
// reader can spin forever on some broken chunk headers, so only files that pass here are
// handed over.
struct MidiFileFacts
{
    std::int64_t lengthMs = 0; // time of the last event (end of track included), by tempo map
    std::uint16_t channels = 0; // one bit per channel that carries channel messages
    bool hasSysEx = false;
    int format = 0;
    int tracks = 0;
    int division = 0; // ticks per quarter note
};

// The facts of a file FluidSynth may be given, else why not (MidiFileNotMidi or
// MidiFileBroken, with the reason in words for the terminal).
Result<MidiFileFacts> inspectMidiFile(const QByteArray &bytes);

// The organ's one MIDI-file player for the demonstration tunes. Opening refuses while a file
// is open (AlreadyOpen, the open file is kept); play and stop need an open file (NotOpen);
// close with nothing open is NotOpen too. Play starts the open file from its beginning, and
// does nothing while it plays; stop silences the tune at once and keeps the file open; close
// silences it and closes the file. Every call returns NoError on success, otherwise a
// Result, and lastError() says why in a line a user can act on.
//
// The tune plays through FluidSynth's file player on the built-in synthesizer, in time with
// the synthesizer's own sample clock (with Output::Offline, a render() call moves the tune
// on). A play lasts at most the file's length plus Options::marginMs (and never more than
// Options::ceilingMs), measured on the injected clock: then the tune is silenced and ended()
// is emitted. Stop, close and that end sound off every channel the tune used and put back the
// programs and controllers those channels had before the tune.
//
// Call it from one thread only. The synthesizer must outlive it.
// What the organ asks of a tune player: each call answers 0 on success, else one of
// TunePlayer's results, with lastError() saying why. Tests put a fake in its place.
class TuneSequencer
{
public:
    virtual ~TuneSequencer() = default;

    // The file is taken as a path as it stands: never run, never split at blanks.
    virtual int open(const QString &path) = 0;
    // Starts the open file from its beginning; while playing, does nothing.
    virtual int play() = 0;
    // Silences the tune at once; the file stays open.
    virtual int stop() = 0;
    // Silences the tune and closes the file.
    virtual int close() = 0;
    virtual QString lastError() const = 0;
};

class TunePlayer : public QObject, public TuneSequencer
{
    Q_OBJECT

public:
    enum Result : int {
        NoError = 0,
        FileNotFound, // no regular file at the path
        FileUnreadable, // exists, but could not be read, or is larger than any tune should be
        NotMidiFile, // no standard MIDI file header
        CorruptMidiFile, // a header, but tracks that cannot be read safely
        AlreadyOpen,
        NotOpen,
        NoSynthesizer, // the built-in synthesizer could not be created
        SynthRefused, // FluidSynth failed a call; the tune was silenced all the same
    };

    struct Options
    {
        // Release tails of the last notes ring out before the end silences them.
        std::int64_t marginMs = 2000;
        // However long a file claims to be, no play lasts longer.
        std::int64_t ceilingMs = 30 * 60 * 1000;
        // Larger files are refused: reading and checking them would hold up the caller.
        qint64 maxFileBytes = 8 * 1024 * 1024;
    };

    TunePlayer(BuiltInSynth &synth, const Clock &clock, QObject *parent = nullptr);
    TunePlayer(BuiltInSynth &synth,
            const Clock &clock,
            const Options &options,
            QObject *parent = nullptr);
    ~TunePlayer() override;

    int open(const QString &path) override;
    int play() override;
    int stop() override;
    int close() override;

    bool isOpen() const;
    bool isPlaying() const;
    QString path() const;
    // Of the open file; 0 when none is open.
    std::int64_t lengthMs() const;
    // How long a play of the open file lasts at most: length plus margin, within the ceiling.
    std::int64_t capMs() const;
    // Clock time at which the current play ends by itself; 0 when not playing.
    std::int64_t endsAtMs() const;
    // A line a user can act on for the last failed call.
    QString lastError() const override;
    static QString errorText(int code);

    // Ends the play when the clock has reached its end. The player's own timer calls it;
    // tests driving a ManualClock call it after moving the clock.
    void poll();

    // Players waiting to be freed by the audio thread (see tune_player.cpp); for tests.
    int retiredPlayers() const;

signals:
    // A play reached its end on the clock and was silenced (stop() and close() do not emit
    // it).
    void ended();

private:
    int fail(int code, const QString &detail = {});

    struct Impl;
    std::unique_ptr<Impl> d;
    QTimer endTimer_;
};

} // namespace kalidon::midi

#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace kalidon {

// What failed, as the code that found it knows it. The lower folders report these and never
// words: the windows turn them into the user's text (shell/problem_text.h).
enum class ProblemCode {
    None,

    // Why a file could not be written whole (a problem's cause).
    DiskFull,
    FileTooLarge,
    NoWritePermission,
    ReadOnlyDisk,
    NoSuchFolder,
    WriteFailed, // details: path, then the system's own words if any

    // Recordings. details: the path, then the system's words.
    RecordingNotMirrored, // the working file was not rewritten; the recording is in memory
    RecordingNotSaved,
    RecordingNotAFile,
    RecordingUnreadable,

    // Sound files made from a recording. details: the sound file's path, then the SoundFont's.
    SoundFileBusy, // the one still being made
    SoundFileNoSynth,
    SoundFileNoSoundFont,
    SoundFileSoundFontMissing,
    SoundFileSoundFontUnusable,
    SoundFileNotEncoded,

    // Notes files. details: the path, then what the text counts (sizes, bytes, the line).
    NotesNotAFile,
    NotesTooLarge, // path, megabytes, lines
    NotesUnreadable, // path, the system's words
    NotesInvalidUtf8, // path, how many, first line, the stand-in shown
    NotesInvalidBytes,

    // Why a SoundFont cannot be used (a cause). details from index 1, after the path.
    SoundFontNotChosen,
    SoundFontMissing,
    SoundFontNoPermission,
    SoundFontNotAFile,
    SoundFontNotSoundFont,
    SoundFontCutShort, // the bytes its header declares, the bytes found
    SoundFontSizeMismatch,
    SoundFontNotLoaded, // FluidSynth's words

    // The built-in synthesizer. details: the SoundFont's path or the audio system first.
    SoundFontUnusable, // the one asked for at start; with its cause
    SoundFontStandardPlays, // the standard one plays instead
    SoundFontStandardUnusable, // nor the standard one; with its cause
    SoundFontNoOther, // and there is no other
    SoundFontRefused, // a change of SoundFont; with its cause
    SoundFontLoadFailed, // path, FluidSynth's words
    SynthNotStarted,
    SoundStopped,
    AudioGoesToFile,
    AudioSystemMissing, // the audio system
    BufferOutOfRange, // size, lowest, highest
    JackAudioNoServer,
    AudioSystemNotOpened, // the audio system, FluidSynth's words
    AudioSystemNotOpenedNoSound, // the same, and the one before did not open again
    GainOutOfRange, // gain, lowest, highest

    // MIDI ports, outputs and inputs. details: the system's words where there are any.
    SystemSaid, // only the system's words
    PortGone,
    SourceGone,
    JackNotRunning,
    JackRefusedPort,
    JackRefusedSource,
    JackServerClosed,
    AlsaSequencerMissing,
    AlsaRefusedPort,
    AlsaRefusedSource,
    SynthCannotSound,
    DeviceNotOpened,
    DeviceVanished,
    DeviceNotResponding,

    // A standard MIDI file refused before FluidSynth sees it. details: the reason, in words
    // for the terminal.
    MidiFileNotMidi,
    MidiFileBroken,
};

struct Problem
{
    ProblemCode code = ProblemCode::None;
    // What the text names, in order: a path first where there is one, then numbers or the
    // system's own words.
    QStringList details;
    // Why, when the failure has a cause of its own (a save that failed on a full disk).
    ProblemCode cause = ProblemCode::None;

    QString detail(qsizetype i) const { return details.value(i); }

    bool operator==(const Problem &) const = default;
};

// A value, or the problem that kept it from being made.
template <class T>
class [[nodiscard]] Result
{
public:
    Result(T value) : state_(std::move(value)) { }

    Result(Problem problem) : state_(std::move(problem)) { }

    bool ok() const { return state_.index() == 0; }

    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<0>(state_); }

    T &value() { return std::get<0>(state_); }

    const Problem &problem() const { return std::get<1>(state_); }

private:
    std::variant<T, Problem> state_;
};

// Done, or the problem that stopped it.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;

    Result(Problem problem) : problem_(std::move(problem)) { }

    bool ok() const { return !problem_; }

    explicit operator bool() const { return ok(); }

    const Problem &problem() const { return *problem_; }

private:
    std::optional<Problem> problem_;
};

} // namespace kalidon

#pragma once

#include "midi/builtin_synth.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace kalidon::midi {

enum class SoundFileType { Wav, Flac, Ogg };

// A channel message and when it is played, in ms from the start.
struct TimedMessage
{
    std::int64_t ms = 0;
    std::uint32_t message = 0;
};

// What to render: the messages in time order, then the sound that rings on after endMs.
struct RenderJob
{
    std::vector<TimedMessage> messages;
    std::int64_t endMs = 0;
    // An offline synthesizer of its own, made with these (BuiltInSynth::offlineCopy).
    BuiltInSynth::Options synth;
    SoundFileType type = SoundFileType::Wav;
    QString target;
};

struct RenderResult
{
    enum class Code {
        Written,
        Cancelled,
        // The SoundFont is missing or cannot be used; detail says why.
        SoundFontUnusable,
        // The file cannot be made where asked (no permission, a read-only disk, no folder).
        CannotCreate,
        // A write failed on the way (a full disk); nothing of it is left.
        WriteFailed,
        // The encoder refused (libsndfile's words in detail).
        EncoderFailed,
    };

    Code code = Code::Written;
    // The system's or the library's words, in English.
    QString detail;
    // errno of the failed call, 0 when there was none.
    int systemError = 0;
    // Length of the written sound.
    std::int64_t frames = 0;
};

inline constexpr int renderSampleRate = 44'100;
// The sound after the last note is kept until it stays below this (about -80 dBFS) for a
// tail block, at most tailMaxMs.
inline constexpr float tailSilence = 1.0e-4f;
inline constexpr int tailBlockMs = 10;
inline constexpr std::int64_t tailMaxMs = 3'000;

// Renders the job into its target at 44.1 kHz stereo: WAV and FLAC in 16 bits, Ogg Vorbis at
// a good quality. Written to a temporary file beside the target (unnamed where the system
// allows) that takes the target's name only when whole; a failure or a cancel leaves
// neither. `done` follows the frames rendered, at most maxFrames(job).
RenderResult renderSoundFile(const RenderJob &job,
        const std::atomic<bool> &cancel,
        std::atomic<std::int64_t> *done = nullptr);

// The recording and the longest tail, in frames.
std::int64_t maxFrames(const RenderJob &job);

// The same on a thread of its own; finished() comes on the thread that started it.
class SoundFileRender : public QObject
{
    Q_OBJECT

public:
    explicit SoundFileRender(QObject *parent = nullptr);
    // A render under way is cancelled and waited for: nothing of it is left.
    ~SoundFileRender() override;

    // False when one is already under way.
    bool start(RenderJob job);
    void cancel();

    bool isRunning() const { return running_; }

    // 0..1, how far the render under way is.
    double progress() const;

signals:
    void finished(const kalidon::midi::RenderResult &result);

private:
    void join();

    std::thread worker_;
    std::atomic<bool> cancel_ = false;
    std::atomic<std::int64_t> done_ = 0;
    std::atomic<std::int64_t> total_ = 1;
    bool running_ = false;
};

} // namespace kalidon::midi

Q_DECLARE_METATYPE(kalidon::midi::RenderResult)

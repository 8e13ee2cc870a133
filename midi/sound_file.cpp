/*
 * Renders a timed list of MIDI messages through an offline copy of the built-in synthesizer into a
 * WAV, FLAC or Ogg Vorbis file. Writer renders audio in blocks up to each message's frame, sends
 * the message, renders on to endMs and then lets the tail ring until it falls silent. It passes
 * the samples to libsndfile, whose virtual I/O callbacks write into a QSaveFile and keep the first
 * write error. SoundFileRender runs the same on a worker thread, sharing the cancel flag and the
 * frame count with it and reporting through a queued finished signal.
 */
#include "midi/sound_file.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <sndfile.h>

namespace kalidon::midi {

namespace {

constexpr int blockFrames = 1024;
// Vorbis quality 0..1: 0.5 is about 160 kbit/s in stereo, clean for music.
constexpr double vorbisQuality = 0.5;

std::int64_t frameOf(std::int64_t ms)
{
    // Rounds to the nearest frame and treats negative times as 0: 1500 ms gives
    // (1500*44100+500)/1000 = 66150 frames.
    return (std::max<std::int64_t>(0, ms) * renderSampleRate + 500) / 1000;
}

// libsndfile writes through these into the save file, so a failed write keeps its errno.
struct Sink
{
    QSaveFile *file = nullptr;
    int systemError = 0;
    QString detail;
};

Sink &sinkOf(void *user)
{
    return *static_cast<Sink *>(user);
}

sf_count_t sinkLength(void *user)
{
    return sinkOf(user).file->size();
}

sf_count_t sinkSeek(sf_count_t offset, int whence, void *user)
{
    QSaveFile &file = *sinkOf(user).file;
    qint64 to = offset;
    // Resolves SEEK_CUR and SEEK_END to an absolute offset; a negative result or a failed seek
    // returns -1.
    if (whence == SEEK_CUR)
        to += file.pos();
    else if (whence == SEEK_END)
        to += file.size();
    if (to < 0 || !file.seek(to))
        return -1;
    return file.pos();
}

sf_count_t sinkRead(void *, sf_count_t, void *)
{
    // Written only: no encoder of ours reads back.
    return 0;
}

sf_count_t sinkWrite(const void *data, sf_count_t count, void *user)
{
    Sink &sink = sinkOf(user);
    // errno is cleared so the value read after a short write belongs to that write; only the first
    // failure is kept, with EIO when the system set none.
    errno = 0;
    const qint64 written = sink.file->write(static_cast<const char *>(data), count);
    if (written != count && sink.systemError == 0) {
        sink.systemError = errno != 0 ? errno : EIO;
        sink.detail = sink.file->errorString();
    }
    return std::max<qint64>(0, written);
}

sf_count_t sinkTell(void *user)
{
    return sinkOf(user).file->pos();
}

int formatOf(SoundFileType type)
{
    switch (type) {
    case SoundFileType::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFileType::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileType::Wav:
        break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

class Writer
{
public:
    // The job and the cancel flag are held by reference and must outlive the Writer; the QSaveFile
    // leaves the target untouched until commit.
    Writer(const RenderJob &job, const std::atomic<bool> &cancel, std::atomic<std::int64_t> *done)
        : job_(job),
          cancel_(cancel),
          done_(done),
          file_(job.target)
    { }

    ~Writer()
    {
        if (sf_)
            sf_close(sf_);
    }

    RenderResult run();

private:
    // The encoder is closed before cancelWriting discards the temporary file, so no partial file
    // takes the target's name.
    RenderResult fail(RenderResult::Code code, const QString &detail, int systemError = 0)
    {
        if (sf_) {
            sf_close(sf_);
            sf_ = nullptr;
        }
        file_.cancelWriting();
        RenderResult result;
        result.code = code;
        result.detail = detail;
        result.systemError = systemError;
        return result;
    }

    // A failure of the encoder's: the write under it when there was one.
    RenderResult writeFailure()
    {
        if (sink_.systemError != 0)
            return fail(RenderResult::Code::WriteFailed, sink_.detail, sink_.systemError);
        return fail(RenderResult::Code::EncoderFailed, QString::fromUtf8(sf_strerror(sf_)));
    }

    // Renders `frames` more into the file; the peak of what was rendered in `peak`.
    bool renderFrames(std::int64_t frames, float *peak = nullptr);

    const RenderJob &job_;
    const std::atomic<bool> &cancel_;
    std::atomic<std::int64_t> *done_;
    std::unique_ptr<BuiltInSynth> synth_;
    QSaveFile file_;
    Sink sink_;
    SNDFILE *sf_ = nullptr;
    std::int64_t frame_ = 0;
    std::array<float, blockFrames> left_{};
    std::array<float, blockFrames> right_{};
    std::array<float, 2 * blockFrames> both_{};
};

// Works in blocks of at most 1024 frames: 2500 frames go as 1024, 1024, then 452. Each block
// checks cancel first, interleaves left and right as L,R pairs for libsndfile and publishes the
// running frame count. A count of zero or less writes nothing and returns true.
bool Writer::renderFrames(std::int64_t frames, float *peak)
{
    while (frames > 0) {
        if (cancel_.load(std::memory_order_relaxed))
            return false;
        const int n = static_cast<int>(std::min<std::int64_t>(frames, blockFrames));
        synth_->render(left_.data(), right_.data(), n);
        for (int i = 0; i < n; ++i) {
            both_[2 * static_cast<std::size_t>(i)] = left_[static_cast<std::size_t>(i)];
            both_[2 * static_cast<std::size_t>(i) + 1] = right_[static_cast<std::size_t>(i)];
        }
        if (peak) {
            for (int i = 0; i < 2 * n; ++i)
                *peak = std::max(*peak, std::fabs(both_[static_cast<std::size_t>(i)]));
        }
        // A short write ends rendering with false; run tells it from a cancel by reading the flag
        // again.
        if (sf_writef_float(sf_, both_.data(), n) != n)
            return false;
        frames -= n;
        frame_ += n;
        if (done_)
            done_->store(frame_, std::memory_order_relaxed);
    }
    return true;
}

RenderResult Writer::run()
{
    using Code = RenderResult::Code;
    // The job's options are copied, then forced to offline output at the file's sample rate with a
    // synchronous load.
    BuiltInSynth::Options options = job_.synth;
    options.output = BuiltInSynth::Output::Offline;
    options.sampleRate = renderSampleRate;
    options.loadInBackground = false;
    // The file sounds as the organ does, or is not made.
    options.fallbackSoundFont.clear();
    if (options.soundFont.isEmpty())
        return fail(Code::SoundFontUnusable, QStringLiteral("no SoundFont in use"));
    synth_ = BuiltInSynth::create(options);
    if (!synth_->canSound())
        return fail(Code::SoundFontUnusable, synth_->problem());
    if (cancel_)
        return fail(Code::Cancelled, {});

    // Cleared so a failed open reports its own errno, or EIO when none was set.
    errno = 0;
    // Unbuffered: a short write (a full disk) shows at once, with its errno.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(Code::CannotCreate, file_.errorString(), errno != 0 ? errno : EIO);
    sink_.file = &file_;
    SF_VIRTUAL_IO io{sinkLength, sinkSeek, sinkRead, sinkWrite, sinkTell};
    SF_INFO info{};
    info.samplerate = renderSampleRate;
    info.channels = 2;
    info.format = formatOf(job_.type);
    sf_ = sf_open_virtual(&io, SFM_WRITE, &info, &sink_);
    if (!sf_)
        return writeFailure();
    // Clipping makes libsndfile clamp samples beyond full scale rather than let them wrap in the
    // 16-bit formats.
    sf_command(sf_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (job_.type == SoundFileType::Ogg) {
        double quality = vorbisQuality;
        sf_command(sf_, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }

    // Messages must be in time order: one earlier than frame_ gives a negative count, which
    // renders nothing, so it is sent late at the current frame.
    for (const TimedMessage &m : job_.messages) {
        if (!renderFrames(frameOf(m.ms) - frame_))
            return cancel_ ? fail(Code::Cancelled, {}) : writeFailure();
        synth_->send(m.message);
    }
    if (!renderFrames(frameOf(job_.endMs) - frame_))
        return cancel_ ? fail(Code::Cancelled, {}) : writeFailure();
    // The reverb and the last releases ring on until they fall silent.
    const std::int64_t tailBlock = frameOf(tailBlockMs);
    // The tail goes in 10 ms blocks of 441 frames and stops after the first block whose peak is
    // below tailSilence, or after 300 blocks.
    for (std::int64_t ms = 0; ms < tailMaxMs; ms += tailBlockMs) {
        float peak = 0.0f;
        if (!renderFrames(tailBlock, &peak))
            return cancel_ ? fail(Code::Cancelled, {}) : writeFailure();
        if (peak < tailSilence)
            break;
    }

    // sf_close writes out what the encoder still holds, so both its result and the sink's error
    // are checked before committing.
    const int closed = sf_close(sf_);
    sf_ = nullptr;
    if (closed != 0 || sink_.systemError != 0) {
        if (sink_.systemError != 0)
            return fail(Code::WriteFailed, sink_.detail, sink_.systemError);
        return fail(Code::EncoderFailed, QString::fromUtf8(sf_error_number(closed)));
    }
    // A cancel that arrives after the last block was rendered still discards the file.
    if (cancel_)
        return fail(Code::Cancelled, {});
    errno = 0;
    if (!file_.commit()) {
        const int systemError = errno != 0 ? errno : EIO;
        return fail(Code::WriteFailed, file_.errorString(), systemError);
    }
    RenderResult result;
    result.frames = frame_;
    return result;
}

} // namespace

std::int64_t maxFrames(const RenderJob &job)
{
    // An upper bound for progress: the tail may end sooner, so a finished render can stop below
    // it.
    return frameOf(job.endMs) + frameOf(tailMaxMs);
}

RenderResult renderSoundFile(
        const RenderJob &job, const std::atomic<bool> &cancel, std::atomic<std::int64_t> *done)
{
    Writer writer(job, cancel, done);
    return writer.run();
}

SoundFileRender::SoundFileRender(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<RenderResult>();
}

SoundFileRender::~SoundFileRender()
{
    // Setting the flag first makes the worker stop at its next block, so join does not wait for
    // the whole render.
    cancel_ = true;
    join();
}

bool SoundFileRender::start(RenderJob job)
{
    if (running_)
        return false;
    join();
    cancel_ = false;
    done_ = 0;
    total_ = std::max<std::int64_t>(1, maxFrames(job));
    running_ = true;
    worker_ = std::thread([this, job = std::move(job)] {
        const RenderResult result = renderSoundFile(job, cancel_, &done_);
        // Dropped with this object, should it go first: its destructor waits for this thread.
        QMetaObject::invokeMethod(
                this,
                [this, result] {
                    // Runs on this object's thread after the worker posted it, so join returns
                    // almost at once; running_ is cleared before finished, so a slot may start
                    // another render.
                    join();
                    running_ = false;
                    emit finished(result);
                },
                Qt::QueuedConnection);
    });
    return true;
}

void SoundFileRender::cancel()
{
    if (running_)
        cancel_ = true;
}

double SoundFileRender::progress() const
{
    return std::clamp(
            static_cast<double>(done_.load()) / static_cast<double>(total_.load()), 0.0, 1.0);
}

void SoundFileRender::join()
{
    if (worker_.joinable())
        worker_.join();
}

} // namespace kalidon::midi

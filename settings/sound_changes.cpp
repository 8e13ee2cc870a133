/*
 * Applies synthesizer changes on a worker thread, one at a time. At most one sound font request
 * and one audio request wait; a newer request replaces an older one of the same kind. A sound font
 * request starts at once. An audio request waits for a short quiet timer. The result comes back on
 * this object's thread through a queued call. That call saves a successful choice, emits settled
 * and starts whatever waits next.
 */
#include "settings/sound_changes.h"

#include "settings/sound_settings_panel.h"
#include "shell/problem_text.h"

#include <QSettings>

namespace kalidon {

namespace {
// Longer than the pause between two wheel steps, short enough not to be noticed.
constexpr int burstSettleMs = 150;
} // namespace

SoundChanges::SoundChanges(midi::BuiltInSynth &synth, QSettings &settings, QObject *parent)
    : QObject(parent),
      synth_(synth),
      settings_(settings)
{
    settle_.setSingleShot(true);
    settle_.setInterval(burstSettleMs);
    connect(&settle_, &QTimer::timeout, this, &SoundChanges::startNext);
}

SoundChanges::~SoundChanges()
{
    join();
}

void SoundChanges::join()
{
    if (worker_.joinable())
        worker_.join();
}

void SoundChanges::chooseSoundFont(const QString &path)
{
    wantedFont_ = path;
    startNext();
}

void SoundChanges::chooseAudio(const QString &driver, int periodSize)
{
    // Each call restarts the timer. Steps at 0, 100 and 200 ms start a single change at 350 ms,
    // with the last values.
    wantedAudio_ = std::pair{driver, periodSize};
    settle_.start();
}

QString SoundChanges::chooseGain(double gain)
{
    // The gain changes right away on the calling thread and is saved only when it succeeds.
    const QString failure = problemText(synth_.changeGain(gain));
    if (failure.isEmpty()) {
        SoundChoice choice = LoadSoundChoice(settings_);
        choice.gain = gain;
        SaveSoundChoice(settings_, choice);
    }
    return failure;
}

std::optional<std::pair<QString, int>> SoundChanges::wantedAudio() const
{
    // A waiting request comes before the running one, so callers see the latest wish.
    if (wantedAudio_)
        return wantedAudio_;
    if (running_ && running_->kind == Job::Audio)
        return std::pair{running_->what, running_->periodSize};
    return std::nullopt;
}

QString SoundChanges::wantedSoundFont() const
{
    if (wantedFont_)
        return *wantedFont_;
    if (running_ && running_->kind == Job::SoundFont)
        return running_->what;
    return {};
}

bool SoundChanges::isBusy() const
{
    return running_ || wantedFont_ || wantedAudio_;
}

void SoundChanges::stop()
{
    // Nothing clears stopped_: after stop(), nothing starts, and finish() drops any late result.
    stopped_ = true;
    settle_.stop();
    wantedFont_.reset();
    wantedAudio_.reset();
    join();
    running_.reset();
}

void SoundChanges::startNext()
{
    // Only one change runs at a time; finish() calls here again when it is done.
    if (running_ || stopped_)
        return;
    Job job;
    if (wantedFont_) {
        job = {Job::SoundFont, *wantedFont_, 0};
        wantedFont_.reset();
    } else if (wantedAudio_ && !settle_.isActive()) {
        job = {Job::Audio, wantedAudio_->first, wantedAudio_->second};
        wantedAudio_.reset();
    } else {
        return;
    }
    // Assigning to a std::thread that is still joinable calls std::terminate, so the old thread is
    // joined first.
    join();
    running_ = job;
    emit started();
    // beforeEachChange is copied when the job starts, so changing it later does not affect this
    // job.
    worker_ = std::thread([this, job, before = beforeEachChange] {
        if (before)
            before();
        const QString failure = problemText(job.kind == Job::SoundFont
                        ? synth_.changeSoundFont(job.what)
                        : synth_.changeAudio(job.what, job.periodSize));
        // Queued to this object, whose destructor waits for this thread first.
        QMetaObject::invokeMethod(
                this,
                [this, job, failure] {
                    finish(job, failure);
                },
                Qt::QueuedConnection);
    });
}

void SoundChanges::finish(const Job &job, const QString &failure)
{
    // Posting the result is the worker's last step, so this join returns promptly.
    join();
    running_.reset();
    if (stopped_)
        return;
    // made_ counts finished changes, whether they failed or succeeded.
    ++made_;
    if (failure.isEmpty()) {
        // The stored choice is read again and only this job's fields change, so a gain saved
        // meanwhile is kept.
        SoundChoice choice = LoadSoundChoice(settings_);
        if (job.kind == Job::SoundFont) {
            choice.soundFont = job.what;
        } else {
            choice.audioDriver = job.what;
            choice.periodSize = job.periodSize;
        }
        SaveSoundChoice(settings_, choice);
    }
    emit settled(failure);
    startNext();
}

} // namespace kalidon

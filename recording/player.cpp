#include "recording/player.h"

#include "recording/recorder.h"

#include <algorithm>

namespace kalidon {

namespace {
bool within(const std::optional<std::int64_t> &value, int low, int high)
{
    return value && *value >= low && *value <= high;
}
} // namespace

Player::Player(PlaybackTarget &target, Recorder &recorder, Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      target_(&target),
      recorder_(&recorder),
      scheduler_(&scheduler)
{ }

Player::~Player()
{
    if (ticket_)
        scheduler_->cancel(*ticket_);
}

void Player::playOrStop()
{
    if (playing_)
        stop();
    else
        play();
}

void Player::play()
{
    if (playing_)
        return;
    playing_ = true;
    stopRequested_ = false;
    repeat_ = target_->repeatMode();
    passesDone_ = 0;
    previous_ = -1;
    if (recorder_->currentPlaybackFile().isEmpty())
        recorder_->setCurrentPlaybackFile(recorder_->workingFile());
    emit playingChanged(true);
    if (!playing_)
        return;
    due_ = scheduler_->nowMs();
    if (repeat_ && target_->repeatCount() <= 0) {
        finish();
        return;
    }
    openPass();
    step();
}

void Player::stop()
{
    if (!playing_)
        return;
    stopRequested_ = true;
    // From inside a step (a key handler that stops us) the step itself ends the playback.
    if (!inStep_)
        finish();
}

void Player::openPass()
{
    // In repeat mode a file loaded meanwhile is played from the next pass on.
    reader_.open(recorder_->fileToPlay());
    skipFirst_ = true;
    have_ = 0;
    gaps_.clear();
}

void Player::scheduleStep()
{
    ticket_ = scheduler_->callAt(due_, [this] {
        step();
    });
}

void Player::step()
{
    ticket_.reset();
    if (!playing_)
        return;
    if (stopRequested_) {
        finish();
        return;
    }
    const std::int64_t now = scheduler_->nowMs();
    if (now - due_ > maxLateMs)
        due_ = now;

    inStep_ = true;
    bool ended = false;
    while (skipFirst_ || have_ < 3) {
        std::optional<std::int64_t> number;
        const RecordingReader::Status status = reader_.next(number);
        if (status == RecordingReader::Status::Busy) {
            // A long stretch of junk: let the window breathe, then read on.
            inStep_ = false;
            scheduleStep();
            return;
        }
        if (status == RecordingReader::Status::End) {
            ended = true;
            break;
        }
        if (skipFirst_)
            skipFirst_ = false; // the first record's gap is measured from before the recording
        else
            fields_[static_cast<std::size_t>(have_++)] = number;
    }

    std::int64_t pause = 0;
    if (have_ > 0) {
        releasePrevious();
        // A channel or key the recorder cannot have written is skipped, not passed on: a key
        // outside the organ would release every key the user holds.
        if (within(fields_[0], recfile::minChannel, recfile::maxChannel))
            target_->setChannel(static_cast<int>(*fields_[0]));
        if (have_ > 1 && within(fields_[1], recfile::minKey, recfile::maxKey)) {
            previous_ = static_cast<int>(*fields_[1]);
            target_->pressKey(previous_);
        }
        if (have_ > 2 && fields_[2]) {
            pause = recfile::pauseMs(*fields_[2], target_->tempo());
            gaps_.add(*fields_[2]);
        }
    }
    have_ = 0;
    inStep_ = false;

    if (stopRequested_) {
        finish();
        return;
    }
    if (ended) {
        if (previous_ < 0) {
            endPass();
            return;
        }
        // Nothing follows the last note to end it: let it ring like the others, then release.
        due_ += lastNoteMs();
        ticket_ = scheduler_->callAt(due_, [this] {
            ticket_.reset();
            if (playing_)
                endPass();
        });
        return;
    }
    due_ += pause;
    scheduleStep();
}

void Player::endPass()
{
    reader_.close();
    releasePrevious();
    ++passesDone_;
    if (repeat_)
        target_->allOff();
    if (!playing_)
        return;
    if (repeat_ && passesDone_ < target_->repeatCount()) {
        openPass();
        scheduleStep();
        return;
    }
    finish();
}

std::int64_t Player::lastNoteMs() const
{
    return std::min(
            recfile::pauseMs(gaps_.middle(defaultLastNoteMs), target_->tempo()), maxLastNoteMs);
}

void Player::finish()
{
    if (!playing_)
        return;
    playing_ = false;
    stopRequested_ = false;
    if (ticket_) {
        scheduler_->cancel(*ticket_);
        ticket_.reset();
    }
    reader_.close();
    releasePrevious();
    recorder_->clearRecordingFlag();
    target_->allOff();
    emit playingChanged(false);
}

void Player::releasePrevious()
{
    if (previous_ < 0)
        return;
    const int key = previous_;
    previous_ = -1;
    target_->releaseKey(key);
}

} // namespace kalidon

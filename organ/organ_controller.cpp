#include "organ/organ_controller.h"

#include "organ/organ_window_names.h"
#include "recording/timer_scheduler.h"
#include "shell/problem_text.h"

#include <QDir>
#include <QRandomGenerator>

#include <array>
#include <cstdio>

namespace kalidon {

namespace {
struct Tune
{
    const char *file;
    std::int64_t endsAfterMs; // the tune's end window opens here
};

constexpr std::array<Tune, 3> tunes{{
        {"effect/1mid.mid", 197800},
        {"effect/2mid.mid", 229800},
        {"effect/3mid.mid", 231800},
}};
} // namespace

OrganController::OrganController(midi::MidiOutput &out,
        const Clock &clock,
        const Folders &folders,
        Scheduler *scheduler,
        QObject *parent)
    : QObject(parent),
      organ_(out, clock, this),
      folders_(folders),
      // The working file is rewritten right after the press, so its disk sync never delays the note.
      recorder_(folders.program, Recorder::afterThisEvent())
{
    setObjectName(QStringLiteral("organController"));
    if (!scheduler) {
        ownScheduler_ = std::make_unique<TimerScheduler>(organ_.noteTimer().clock());
        scheduler = ownScheduler_.get();
    }
    scheduler_ = scheduler;
    PlaybackTarget &target = *this;
    player_ = std::make_unique<Player>(target, recorder_, *scheduler);
    connect(player_.get(), &Player::playingChanged, this, &OrganController::playingChanged);
    // A failure with no window to show it (at the end) is the terminal's one line.
    recorder_.setEndReporter([](const Problem &problem) {
        std::fprintf(stderr, "kalidon: %s\n", problemText(problem).toLocal8Bit().constData());
    });
    organ_.onFreshPress = [this](int index) {
        recorder_.recordPress(organ_.noteTimer().elapsedMs(), organ_.currentChannel(), index);
    };

    displayTimer_.setObjectName(nameOf(OrganControl::DisplayTimer));
    displayTimer_.setInterval(500);
    connect(&displayTimer_, &QTimer::timeout, this, &OrganController::displayTick);
    tuneWatch_.setObjectName(nameOf(OrganControl::TuneWatchTimer));
    tuneWatch_.setInterval(100);
    connect(&tuneWatch_, &QTimer::timeout, this, &OrganController::tuneWatchTick);
    displayTimer_.start();
}

OrganController::~OrganController()
{
    shutdown();
}

void OrganController::selectPreset(int preset)
{
    preset_ = preset;
    organ_.setMixerProgram(std::nullopt);
    emit presetChanged(preset);
    organ_.selectPreset(preset);
}

void OrganController::strikeDrum(int button)
{
    organ_.borrowPercussionChannel();
    organ_.pressKey(drumKeys[static_cast<std::size_t>(button)]);
}

void OrganController::releaseDrum(int button)
{
    organ_.releaseKey(drumKeys[static_cast<std::size_t>(button)]);
}

void OrganController::toggleMute()
{
    muted_ = !muted_;
    emit muteChanged(muted_);
    if (muted_) {
        rememberedVolume_ = organ_.volume();
        setVolume(0);
    } else {
        setVolume(rememberedVolume_.value_or(0));
    }
}

void OrganController::setVolume(int value)
{
    organ_.setVolume(value);
    emit volumeChanged(value);
}

void OrganController::setTempo(int value)
{
    tempo_ = value;
    emit tempoChanged(value);
}

void OrganController::setBass(int value)
{
    organ_.setBass(value);
    emit bassChanged(value);
}

void OrganController::stopEcho()
{
    organ_.cmd().allOff();
}

void OrganController::startRecording()
{
    recorder_.startRecording();
    emit recordingChanged(true);
    organ_.cmd().allOff();
}

void OrganController::stopRecording()
{
    playing_.liftFinger();
    recorder_.stopRecording();
    emit recordingChanged(false);
    recordingLight_ = false;
    emit recordingLightChanged(false);
}

void OrganController::togglePlayback()
{
    player_->playOrStop();
}

bool OrganController::repeatBoxPressed(const std::function<int()> &askCount)
{
    if (repeatMode_)
        return false;
    repeatCount_ = askCount();
    setRepeatMode(true);
    return true;
}

void OrganController::setRepeatMode(bool on)
{
    if (repeatMode_ == on)
        return;
    repeatMode_ = on;
    emit repeatModeChanged(on);
}

void OrganController::setTune(int tune)
{
    if (tune_ == tune)
        return;
    tune_ = tune;
    emit tuneChanged(tune);
}

void OrganController::startTune(int tune)
{
    tuneWatch_.start();
    organ_.noteTimer().start();
    tune_ = -1; // a click on the playing tune starts it over, and says so
    setTune(tune);
    const QString file = QString::fromLatin1(tunes[static_cast<std::size_t>(tune)].file);
    const QString found = folders_.find(file);
    // A tune that is nowhere is still asked for, so the player can say what is missing.
    playMidiFile(found.isEmpty() ? QDir(folders_.data).filePath(file) : found);
}

bool OrganController::playMidiFile(const QString &path)
{
    // The player refuses what is not there, and says why.
    if (path.isEmpty() || !tunes_)
        return false;
    tunes_->stop();
    tunes_->close();
    int result = tunes_->open(path);
    if (result == midi::TunePlayer::NoError)
        result = tunes_->play();
    if (result != midi::TunePlayer::NoError)
        emit tuneRefused(path, result, tunes_->lastError());
    return result == midi::TunePlayer::NoError;
}

void OrganController::stopTuneSound()
{
    if (tunes_)
        tunes_->stop();
}

void OrganController::stopTuneForKey()
{
    setTune(-1);
    if (tunes_) {
        tunes_->stop();
        tunes_->close();
    }
}

void OrganController::forgetTune()
{
    setTune(-1);
}

void OrganController::tuneWatchTick()
{
    organ_.noteTimer().stop();
    if (tune_ < 0) {
        tuneWatch_.stop();
        return;
    }
    // Any tick at or past the start of the end window ends the tune, so a late tick can't
    // leave it running.
    if (organ_.noteTimer().elapsedMs() < tunes[static_cast<std::size_t>(tune_)].endsAfterMs)
        return;
    setTune(-1);
    stopTuneSound();
    emit meterShown(0);
    tuneWatch_.stop();
}

void OrganController::displayTick()
{
    // The web link flashes for 2.5 s every 77.5 s.
    ++displayTicks_;
    if (displayTicks_ == 150) {
        emit linkFlashed(true);
    } else if (displayTicks_ == 155) {
        displayTicks_ = 0;
        emit linkFlashed(false);
    }

    firstLightRed_ = !firstLightRed_;
    emit lightsChanged(firstLightRed_);

    // While a recording runs its indicator blinks.
    if (isRecording()) {
        recordingLight_ = !recordingLight_;
        emit recordingLightChanged(recordingLight_);
    }

    // While a tune plays the meter dances on its own.
    if (isTunePlaying())
        emit meterShown(meterRandom_ * 12.5);
    meterRandom_ = QRandomGenerator::global()->bounded(1, 61);
}

void OrganController::load()
{
    organ_.setChannel(0);
    setBass(20);
    setVolume(100);
    selectPreset(0);
}

void OrganController::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    stopTuneSound();
    player_->stop();
    // Nothing may go on sounding once the organ is gone.
    organ_.releaseAllKeys();
    // The last recorded note may still wait for its write.
    recorder_.flushAtEnd();
}

void OrganController::setChannel(int channel)
{
    organ_.setChannel(channel);
}

void OrganController::pressKey(int index)
{
    organ_.pressKey(index);
}

void OrganController::releaseKey(int index)
{
    organ_.releaseKey(index);
}

void OrganController::allOff()
{
    organ_.cmd().allOff();
}

} // namespace kalidon

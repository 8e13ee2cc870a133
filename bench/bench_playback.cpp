// Playback timing against real time on the real timer scheduler, and the cost of one
// recorded press when the whole working file is rewritten.
#include "bench.h"
#include "midi/midi_ports.h"
#include "organ/organ.h"
#include "recording/player.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"
#include "recording/timer_scheduler.h"
#include "stamping_ports.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace kalidon::bench {
namespace {

// Passes the player's commands straight to the organ, with a fixed tempo and repeats off, so
// playback presses real keys whose note-ons the stamping port records.
class OrganTarget final : public PlaybackTarget
{
public:
    OrganTarget(Organ &organ, int tempo) : organ_(&organ), tempo_(tempo) { }

    void setChannel(int channel) override { organ_->setChannel(channel); }

    void pressKey(int index) override { organ_->pressKey(index); }

    void releaseKey(int index) override { organ_->releaseKey(index); }

    void allOff() override { organ_->cmd().allOff(); }

    int tempo() const override { return tempo_; }

    bool repeatMode() const override { return false; }

    int repeatCount() const override { return 0; }

private:
    Organ *organ_;
    int tempo_;
};

// The file holds a thousand notes 20 ms apart. The pause actually expected at a tempo comes from
// recfile::pauseMs.
constexpr int notes = 1000;
constexpr int gapMs = 20;

// Lateness of every note against the schedule: the moment play was asked for plus the ideal
// sum of the pauses, in ms. (Measured from the first note, one late first note would make
// every later one look early.)
std::vector<double> playAtTempo(const QString &file, int tempo)
{
    StampingPorts ports;
    midi::MidiOutput out(ports);
    SteadyClock clock;
    Organ organ(out, clock);
    organ.selectPreset(0);
    Recorder recorder(QFileInfo(file).absolutePath());
    recorder.setCurrentPlaybackFile(file);
    TimerScheduler scheduler(clock);
    OrganTarget target(organ, tempo);
    Player player(target, recorder, scheduler);
    QEventLoop loop;
    // The nested loop runs the timer scheduler until the player reports it has stopped. exec() is
    // skipped when play() does not start playing, so the loop never waits for a stop that cannot
    // come.
    QObject::connect(&player, &Player::playingChanged, &loop, [&](bool playing) {
        if (!playing)
            loop.quit();
    });
    // start is taken before play(), so every note's lateness also includes play()'s own set-up.
    const steady::time_point start = steady::now();
    player.play();
    if (player.isPlaying())
        loop.exec();

    const double pause = static_cast<double>(recfile::pauseMs(gapMs, tempo));
    std::vector<double> late;
    // Note k is due k pauses after start, because the first record has no gap. For example, with a
    // 20 ms pause, note 10 stamped 203 ms after start is 3 ms late.
    for (std::size_t k = 0; k < ports.noteOns.size(); ++k) {
        const double at =
                std::chrono::duration<double, std::milli>(ports.noteOns[k] - start).count();
        late.push_back(at - pause * static_cast<double>(k));
    }
    return late;
}

std::vector<Figure> playback()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.rec"));
    QByteArray text;
    for (int i = 0; i < notes; ++i)
        recfile::appendRecord(text, i == 0 ? 0 : gapMs, 0, 24 + i % 24);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(recfile::fileBytes(text)) < 0)
        return {};
    f.close();

    std::vector<Figure> figures;
    for (const int tempo : {1, 10}) {
        const std::vector<double> late = playAtTempo(file, tempo);
        // A run with a different number of notes gives no figures at all, because lateness by
        // index would no longer match the schedule.
        if (late.size() != notes)
            return {};
        const QString suffix = QStringLiteral("_tempo%1").arg(tempo);
        // Drift is the last note's lateness, which is how far the schedule has slipped by the end
        // of the run.
        figures.push_back(
                {QStringLiteral("playback_drift_ms") + suffix, late.back(), QStringLiteral("ms")});
        figures.push_back({QStringLiteral("playback_late_p99_ms") + suffix, percentile(late, 99),
                QStringLiteral("ms")});
    }
    return figures;
}

std::vector<Figure> recordPress()
{
    QTemporaryDir dir;
    // 5000 presses are recorded first, then 200 more single presses are timed, so each timed press
    // goes into a recording that is already large.
    Recorder recorder(dir.path());
    recorder.startRecording();
    for (int i = 0; i < 5000; ++i)
        recorder.recordPress(180 + i % 300, i % 16, i % 61);
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto start = steady::now();
        recorder.recordPress(250, 0, 24);
        ms.push_back(std::chrono::duration<double, std::milli>(steady::now() - start).count());
    }
    return {{QStringLiteral("record_press_5000_ms"), percentile(ms, 50), QStringLiteral("ms")}};
}

const Registration playbackRegistration(
        {QStringLiteral("playback_drift_ms_tempo1"), QStringLiteral("playback_drift_ms_tempo10"),
                QStringLiteral("playback_late_p99_ms_tempo1"),
                QStringLiteral("playback_late_p99_ms_tempo10")},
        playback);
const Registration recordRegistration({QStringLiteral("record_press_5000_ms")}, recordPress);

} // namespace
} // namespace kalidon::bench

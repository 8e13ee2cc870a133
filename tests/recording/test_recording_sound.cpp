// Playback heard for real: the player drives the organ into the built-in synthesizer, rendered
// offline in step with the manual clock.
#include "../synth/sound_probe.h"
#include "midi/system_ports.h"
#include "rig.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;
using namespace kalidon::midi;

namespace {
// Keys 24, 26, 28 and 30, half a second apart.
const QByteArray fourKeys =
        "0\r\n0\r\n24\r\n500\r\n0\r\n26\r\n500\r\n0\r\n28\r\n500\r\n0\r\n30\r\n\r\n";

struct SoundRig
{
    QTemporaryDir dir;
    std::unique_ptr<BuiltInSynth> synth = offline();
    SystemMidiPorts ports{synth.get()};
    MidiOutput out{ports};
    ManualClock clock{1000};
    Organ organ{out, clock};
    Recorder recorder{dir.path()};
    ManualScheduler scheduler{clock};
    test::OrganTarget target{organ};
    Player player{target, recorder, scheduler};
    // Everything heard since the playback started, one sample per 1/44100 s.
    std::vector<float> heard;

    SoundRig() { organ.selectPreset(0); }

    // Moves the clock and the sound on together, in 10 ms steps.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            scheduler.advance(10);
            const std::vector<float> block = renderMono(*synth, 0.010);
            heard.insert(heard.end(), block.begin(), block.end());
        }
    }

    std::vector<float> span(int fromMs, int toMs) const
    {
        const auto at = [this](int ms) {
            return heard.begin() + static_cast<std::ptrdiff_t>(ms * synth->sampleRate() / 1000);
        };
        return {at(fromMs), at(toMs)};
    }

    double level(int fromMs, int toMs) const
    {
        const std::vector<float> x = span(fromMs, toMs);
        return rms(x, 0, x.size());
    }
};
} // namespace

class TestRecordingSound : public QObject
{
    Q_OBJECT

private slots:
    void lastNoteIsHeardThenReleased();
    void stopSilencesAtOnce();
};

void TestRecordingSound::lastNoteIsHeardThenReleased()
{
    SoundRig r;
    QVERIFY2(r.synth->canSound(), qPrintable(r.synth->problem()));
    QVERIFY(test::Rig::write(r.recorder.workingFile(), fourKeys));
    r.player.play();
    r.run(4000);
    QVERIFY(!r.player.isPlaying());

    // The third note, well inside its half second, is what a note of this recording sounds like.
    const double third = r.level(1050, 1450);
    QVERIFY(third > 0.005);
    // The last one (key 30, 146.8 Hz at bass 20) sounds as long and as loud, at its own pitch.
    const double last = r.level(1550, 1950);
    QVERIFY2(last > third * 0.5, qPrintable(QStringLiteral("%1 against %2").arg(last).arg(third)));
    const double hz = pitchOf(r.span(1600, 1950), r.synth->sampleRate());
    QVERIFY2(std::abs(hz - 146.83) < 146.83 * 0.02, qPrintable(QString::number(hz)));
    // Released at 2 s: silent once its release has died away.
    QVERIFY(r.level(3500, 4000) < third * 0.02);
}

void TestRecordingSound::stopSilencesAtOnce()
{
    SoundRig r;
    QVERIFY(test::Rig::write(r.recorder.workingFile(), fourKeys));
    r.player.play();
    r.run(1700);
    const double sounding = r.level(1550, 1700);
    QVERIFY(sounding > 0.005);
    r.player.stop();
    r.run(310);
    // Unstopped, the last note would sound on at full strength until 2 s; only the room's
    // echo is left of it.
    const double after = r.level(1850, 2000);
    QVERIFY2(after < sounding * 0.1,
            qPrintable(QStringLiteral("%1 against %2").arg(after).arg(sounding)));
}

KALIDON_TEST_MAIN(TestRecordingSound)
#include "test_recording_sound.moc"

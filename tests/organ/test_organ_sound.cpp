// The organ heard for real: keys through the system back end into the built-in synthesizer.
#include "../synth/sound_probe.h"
#include "midi/system_ports.h"
#include "organ/organ.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;
using namespace kalidon::midi;

class TestOrganSound : public QObject
{
    Q_OBJECT

private slots:
    void keyIsHeardAtItsPitchAndStopsOnRelease();
    void closingTheOutputStopsWhatItStarted();
};

namespace {
struct Rig
{
    std::unique_ptr<BuiltInSynth> synth = offline();
    SystemMidiPorts ports{synth.get()};
    MidiOutput out{ports};
    ManualClock clock;
    Organ organ{out, clock};

    Rig() { organ.selectPreset(0); }

    double level(double seconds)
    {
        const std::vector<float> x = renderMono(*synth, seconds);
        return rms(x, 0, x.size());
    }
};
} // namespace

void TestOrganSound::keyIsHeardAtItsPitchAndStopsOnRelease()
{
    Rig r;
    QVERIFY(r.synth->canSound());
    QCOMPARE(r.organ.bass(), 20);
    r.organ.pressKey(24);
    const std::vector<float> heard = renderMono(*r.synth, 0.5);
    const double sounding = rms(heard, 0, heard.size());
    QVERIFY(sounding > 0.005);
    const double hz =
            pitchOf(std::vector<float>(heard.begin() + 4410, heard.end()), r.synth->sampleRate());
    QVERIFY2(std::abs(hz - 103.83) < 103.83 * 0.02, qPrintable(QString::number(hz)));

    r.organ.releaseKey(24);
    r.level(1.0);
    QVERIFY(isSilent(r.level(0.2), sounding));
}

void TestOrganSound::closingTheOutputStopsWhatItStarted()
{
    // A preset change re-opens the output while the key is down; the note must not hang.
    Rig r;
    r.organ.pressKey(30);
    const double sounding = r.level(0.3);
    r.organ.selectPreset(5);
    r.level(1.0);
    QVERIFY(isSilent(r.level(0.2), sounding));
    r.organ.releaseKey(30); // its old output is gone: nothing more to stop
    QVERIFY(!r.organ.isPressed(30));
}

KALIDON_TEST_MAIN(TestOrganSound)
#include "test_organ_sound.moc"

// The SoundFont loading while the program comes up: what is played meanwhile sounds once it
// is in, in the order it was played.
#include "midi/builtin_synth.h"
#include "midi/midi_ports.h"
#include "sound_probe.h"
#include "test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <semaphore>
#include <vector>

using namespace kalidon::midi;

namespace {

// Note 44 is 25 semitones below A4 (note 69): 440 × 2^(−25/12) ≈ 103.8 Hz, inside pitchOf's
// 70..300 Hz range.
const double g2Hz = 440.0 * std::pow(2.0, (44 - 69) / 12.0);
const std::uint32_t silenceAll = 0; // stands for a call of silence() in a row's messages

// A synthesizer whose loading waits at the gate until the test lets it go.
struct HeldLoad
{
    // The gate starts closed, so beforeLoading blocks at acquire until letLoad or the destructor
    // releases it.
    std::binary_semaphore gate{0};
    // Counts calls of the loaded callback; each test expects exactly one per load.
    std::atomic<int> loadedCalls = 0;
    std::unique_ptr<BuiltInSynth> synth;

    explicit HeldLoad(const QString &soundFont = testSoundFont())
    {
        BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::Offline);
        o.soundFont = soundFont;
        o.loadInBackground = true;
        // Both callbacks capture this, so a HeldLoad must outlive its synthesizer's load.
        o.beforeLoading = [this] {
            gate.acquire();
        };
        o.loaded = [this] {
            ++loadedCalls;
        };
        synth = BuiltInSynth::create(o);
    }

    // Release first, then wait: once this returns the load is over, so canSound, problem and
    // loadedCalls can be checked without racing it.
    void letLoad()
    {
        gate.release();
        synth->waitUntilLoaded();
    }

    // A test that fails before letLoad leaves the load parked at the gate. The destructor's body
    // runs before the members are destroyed, so the gate opens before synth goes, and the
    // synthesizer does not wait for ever on a load that can never end.
    ~HeldLoad()
    {
        if (synth && synth->isLoading())
            gate.release();
    }
};

// Rows mix MIDI messages with silenceAll markers; replaying them in order puts silence() exactly
// where the row wrote it.
void sendAll(BuiltInSynth &synth, const std::vector<std::uint32_t> &messages)
{
    for (const std::uint32_t m : messages) {
        if (m == silenceAll)
            synth.silence();
        else
            synth.send(m);
    }
}

} // namespace

class TestBackgroundLoad : public QObject
{
    Q_OBJECT

private slots:
    void playedWhileLoading_data();
    void playedWhileLoading();
    void badSoundFontSaidAfterLoading();
    void endedWhileLoading();
};

void TestBackgroundLoad::playedWhileLoading_data()
{
    QTest::addColumn<std::vector<std::uint32_t>>("whileLoading");
    QTest::addColumn<std::vector<std::uint32_t>>("afterwards");
    QTest::addColumn<bool>("sounds");
    // Bank select 0, program 0, then a note-on for key 44 at velocity 100, all on channel 0: the
    // piano, whose pitch is plain to measure.
    const std::vector<std::uint32_t> pianoG2 = {
            packShort(0xB0, 0, 0), packShort(0xC0, 0, 0), packShort(0x90, 44, 100)};
    // Note-off for the same key and channel.
    const std::uint32_t releaseG2 = packShort(0x80, 44, 0);
    QTest::newRow("held key sounds once loaded") << pianoG2 << std::vector<std::uint32_t>{} << true;
    QTest::newRow("released before loading ended")
            << std::vector<std::uint32_t>{pianoG2[0], pianoG2[1], pianoG2[2], releaseG2}
            << std::vector<std::uint32_t>{} << false;
    QTest::newRow("silenced before loading ended")
            << std::vector<std::uint32_t>{pianoG2[0], pianoG2[1], pianoG2[2], silenceAll}
            << std::vector<std::uint32_t>{} << false;
    QTest::newRow("pressed while loading, released after")
            << pianoG2 << std::vector<std::uint32_t>{releaseG2} << false;
    // The control row: nothing is queued while loading.
    QTest::newRow("played after loading") << std::vector<std::uint32_t>{} << pianoG2 << true;
}

void TestBackgroundLoad::playedWhileLoading()
{
    QFETCH(std::vector<std::uint32_t>, whileLoading);
    QFETCH(std::vector<std::uint32_t>, afterwards);
    QFETCH(bool, sounds);
    HeldLoad load;
    BuiltInSynth &synth = *load.synth;
    QVERIFY(synth.isLoading());
    // Nothing can sound yet, so whatever whileLoading sends must be kept until the load is in.
    QVERIFY(!synth.canSound());
    sendAll(synth, whileLoading);
    load.letLoad();
    QVERIFY(!synth.isLoading());
    QVERIFY2(synth.canSound(), qPrintable(synth.problem()));
    QCOMPARE(load.loadedCalls.load(), 1);
    sendAll(synth, afterwards);

    // Half a second of note, then reverbTail more, which a released or silenced note leaves as its
    // only sound.
    const auto sound = renderMono(synth, 0.5 + reverbTail);
    QVERIFY(!sound.empty());
    // At 44100 Hz half is 22050 samples; level skips the first fifth of that (4410 samples) of
    // attack, and tail is everything after half.
    const std::size_t half = static_cast<std::size_t>(0.5 * synth.sampleRate());
    const double level = rms(sound, half / 5, half);
    const double tail = rms(sound, half, sound.size());
    if (!sounds) {
        // Rows that never sound check only the tail, once the reverb has had time to fade.
        QVERIFY2(isSilent(tail), qPrintable(QString::number(tail)));
        return;
    }
    QVERIFY2(!isSilent(level), qPrintable(QString::number(level)));
    const std::vector<float> steady(sound.begin() + half / 5, sound.begin() + half);
    const double measured = pitchOf(steady, synth.sampleRate());
    // 2% is about a third of a semitone, so a note on the wrong key fails.
    QVERIFY2(std::abs(measured / g2Hz - 1.0) < 0.02, qPrintable(QString::number(measured)));
}

// A file that is no SoundFont is found out on the loading thread; the program learns it
// when loading ends, and what was played meanwhile is dropped without harm.
void TestBackgroundLoad::badSoundFontSaidAfterLoading()
{
    QTemporaryDir dir;
    const QString bogus = dir.filePath(QStringLiteral("bogus.sf2"));
    {
        QFile f(bogus);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is given explicitly because the literal contains zero bytes.
        f.write("RIFF\x10\0\0\0sfbkLIST", 16);
    }
    HeldLoad load(bogus);
    BuiltInSynth &synth = *load.synth;
    // Nothing is known to be wrong until the gate opens, so problem() is still empty here.
    QCOMPARE(synth.problem(), QString());
    // Sent while loading; it must be dropped quietly once the load fails.
    synth.send(packShort(0x90, 60, 100));
    load.letLoad();
    QCOMPARE(load.loadedCalls.load(), 1);
    QVERIFY(!synth.canSound());
    QVERIFY2(synth.problem().contains(bogus), qPrintable(synth.problem()));
    QVERIFY(!synth.problem().contains(u'\n'));
    // A note sent after the failed load must do no harm either.
    synth.send(packShort(0x90, 62, 100));
}

// Power-off during the splash: the program waits for the load it cannot cut short, then
// ends; nothing is sent to a synthesizer that is gone.
void TestBackgroundLoad::endedWhileLoading()
{
    QTemporaryDir dir;
    // A WAV-file synthesizer renders on its own thread, so the shutdown below must stop that
    // thread as well as wait for the load.
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
    o.wavFile = dir.filePath(QStringLiteral("out.wav"));
    o.loadInBackground = true;
    std::binary_semaphore gate{0};
    o.beforeLoading = [&gate] {
        gate.acquire();
    };
    auto synth = BuiltInSynth::create(o);
    synth->send(packShort(0x90, 60, 100));
    QVERIFY(synth->rendersOnItsOwnThread());
    // The gate opens only after a note was queued, so finishOutput and reset meet a load that is
    // ending, not one already done.
    gate.release();
    synth->finishOutput();
    synth->send(packShort(0x90, 62, 100));
    synth.reset();
    // The file must exist even though the synthesizer was torn down straight after a load held
    // until the last moment.
    QVERIFY(QFile::exists(o.wavFile));
}

KALIDON_TEST_GUILESS_MAIN(TestBackgroundLoad)
#include "test_background_load.moc"

/*
 * Tests the built-in synthesizer end to end. Offline renders are measured for pitch and level with
 * sound_probe, settings strings are read back from FluidSynth's own settings object, and broken
 * SoundFonts, sound cards and WAV outputs must give a one-line problem and take later calls
 * without harm. WAV files are checked by reading their header fields at fixed offsets through Wav
 * and comparing them with what was written. fluidSynthKeepsQuiet points file descriptor 2 at a
 * file to prove nothing is printed. Each test builds its own synthesizer and temporary folder, so
 * no state passes between rows.
 */
#include "midi/builtin_synth.h"
#include "midi/midi_ports.h"
#include "midi/wav_writer.h"
#include "sound_probe.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fluidsynth.h>

#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kalidon::midi;

namespace {

// MIDI note 44 in equal temperament from A4 = 440 Hz.
const double g2Hz = 440.0 * std::pow(2.0, (44 - 69) / 12.0);

// Bank select 0, program 0, then a note-on for key 44 at velocity 100 on channel 0.
const std::vector<std::uint32_t> pianoG2 = {
        packShort(0xB0, 0, 0), packShort(0xC0, 0, 0), packShort(0x90, 44, 100)};

// Reads a canonical WAV file in place: the fields sit at fixed offsets, which hold only when "fmt
// " comes at 12 and "data" at 36, as wellFormed checks.
struct Wav
{
    QByteArray bytes;

    // Everything after the "RIFF" tag and this field, so the file's length minus 8.
    quint32 riffSize() const { return qFromLittleEndian<quint32>(bytes.constData() + 4); }

    // 1 means plain PCM.
    quint16 format() const { return qFromLittleEndian<quint16>(bytes.constData() + 20); }

    quint16 channels() const { return qFromLittleEndian<quint16>(bytes.constData() + 22); }

    quint32 rate() const { return qFromLittleEndian<quint32>(bytes.constData() + 24); }

    quint16 bits() const { return qFromLittleEndian<quint16>(bytes.constData() + 34); }

    // Bytes of sample data after the 44-byte header.
    quint32 dataSize() const { return qFromLittleEndian<quint32>(bytes.constData() + 40); }

    // Interleaved 16-bit samples, left then right, starting right after the header.
    const qint16 *samples() const
    {
        return reinterpret_cast<const qint16 *>(bytes.constData() + 44);
    }

    bool wellFormed() const
    {
        // Both sizes must match the real file length, so a header left stale after a write fails
        // here. For 1000 stereo 16-bit frames, dataSize is 4000 and riffSize 4036.
        return bytes.size() >= 44 && bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt "
                && bytes.mid(36, 4) == "data" && riffSize() == quint32(bytes.size() - 8)
                && dataSize() == quint32(bytes.size() - 44);
    }
};

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Wav readWav(const QString &path)
{
    // A missing file gives empty bytes, which wellFormed rejects because it needs at least 44.
    return {contentsOf(path)};
}

} // namespace

class TestSynth : public QObject
{
    Q_OBJECT

private slots:
    void pitch_data();
    void pitch();
    void stopping_data();
    void stopping();
    void settings_data();
    void settings();
    void offlineCopySoundsAsThisOne();
    void badSoundFont_data();
    void badSoundFont();
    void fluidSynthKeepsQuiet();
    void soundCard();
    void wavWriterHeaderAlwaysMatches();
    void wavWriterCannotCreate();
    void wavFileRecordsInRealTime();
    void wavFileUnwritable();
};

void TestSynth::pitch_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<std::uint32_t>("before");
    QTest::addColumn<std::uint32_t>("noteOn");
    QTest::addColumn<double>("hz");

    // Rows without a bend still send a before message; the sustain pedal off leaves a fresh note
    // as it was.
    const std::uint32_t none = packShort(0xB0, 0x40, 0); // sustain off: changes nothing here
    // Turns a 14-bit bend value (0..16383, centre 8192) into semitones over a ±2 range:
    // bent(16256) = 2 × 8064 / 8192 ≈ +1.969.
    const auto bent = [](int value) {
        return 2.0 * (value - 8192) / 8192.0;
    };
    QTest::newRow("piano G2") << 44100.0 << none << packShort(0x90, 44, 100) << g2Hz;
    QTest::newRow("at 22050 Hz") << 22050.0 << none << packShort(0x90, 44, 100) << g2Hz;
    // Data bytes carry 7 bits, so 44 | 0x80 and 100 | 0x80 must still play key 44 at velocity 100.
    QTest::newRow("top bits of data ignored")
            << 44100.0 << none << packShort(0x90, 44 | 0x80, 100 | 0x80) << g2Hz;
    // 127 as the second data byte is the high part: 127 × 128 = 16256, about +1.969 semitones.
    QTest::newRow("bend up, data2 is the high part")
            << 44100.0 << packShort(0xE0, 0, 127) << packShort(0x90, 44, 100)
            << g2Hz * std::pow(2.0, bent(127 * 128) / 12.0);
    // 127 as the first data byte is the low part only: value 127, about −1.969 semitones.
    QTest::newRow("bend down") << 44100.0 << packShort(0xE0, 127, 0) << packShort(0x90, 44, 100)
                               << g2Hz * std::pow(2.0, bent(127) / 12.0);
    // 0xE3 bends channel 3, while the note plays on channel 0.
    QTest::newRow("bend on another channel leaves it")
            << 44100.0 << packShort(0xE3, 0, 127) << packShort(0x90, 44, 100) << g2Hz;
}

void TestSynth::pitch()
{
    QFETCH(double, rate);
    QFETCH(std::uint32_t, before);
    QFETCH(std::uint32_t, noteOn);
    QFETCH(double, hz);

    auto synth = offline(rate);
    QVERIFY2(synth->canSound(), qPrintable(synth->problem()));
    QCOMPARE(synth->sampleRate(), rate);
    // Bank and program come before the row's own message, so every row plays the same piano.
    synth->send(packShort(0xB0, 0, 0));
    synth->send(packShort(0xC0, 0, 0));
    synth->send(before);
    synth->send(noteOn);
    const auto sound = renderMono(*synth, 0.5);
    QVERIFY(!sound.empty());
    // Skip the hammer's attack, where the pitch is not yet settled.
    const std::vector<float> steady(sound.begin() + sound.size() / 5, sound.end());
    // The rate is passed so the 22050 Hz row measures correctly; pitchOf turns its 70..300 Hz
    // range into lags from the rate.
    const double measured = pitchOf(steady, rate);
    // The 2% window is about a third of a semitone, well inside the ±1.97-semitone bends, so a
    // bend that is lost fails.
    QVERIFY2(std::abs(measured / hz - 1.0) < 0.02,
            qPrintable(QStringLiteral("measured %1 Hz, expected %2 Hz").arg(measured).arg(hz)));
}

void TestSynth::stopping_data()
{
    QTest::addColumn<std::uint32_t>("stop"); // 0: silence()
    QTest::addColumn<bool>("stops");

    QTest::newRow("note-off") << packShort(0x80, 44, 0) << true;
    QTest::newRow("note-off with release velocity") << packShort(0x80, 44, 64) << true;
    QTest::newRow("note-on velocity 0") << packShort(0x90, 44, 0) << true;
    QTest::newRow("silence()") << 0u << true;
    // These three leave key 44 on channel 0 alone: another key, channel 1, or a velocity-0 note-on
    // for key 60.
    QTest::newRow("note-off, other key") << packShort(0x80, 45, 0) << false;
    QTest::newRow("note-off, other channel") << packShort(0x81, 44, 0) << false;
    QTest::newRow("note-on, another key") << packShort(0x90, 60, 0) << false;
}

void TestSynth::stopping()
{
    QFETCH(std::uint32_t, stop);
    QFETCH(bool, stops);

    auto synth = offline();
    for (auto m : pianoG2)
        synth->send(m);
    const auto held = renderMono(*synth, 0.5);
    const double sounding = rms(held, held.size() / 5, held.size());
    // The note must really sound before its stop is judged; the level skips the first fifth, where
    // the attack is.
    QVERIFY(sounding > 0.003);

    if (stop == 0)
        synth->silence();
    else
        synth->send(stop);
    const auto after = renderMono(*synth, 1.0);
    // Only the last fifth of the second after the stop (8820 samples at 44100 Hz), so a stopped
    // note's release and most of its reverb have faded.
    const double tail = rms(after, after.size() * 4 / 5, after.size());
    if (stops)
        QVERIFY2(isSilent(tail, sounding), qPrintable(QString::number(tail / sounding)));
    else
        QVERIFY2(tail > sounding * 0.1, qPrintable(QString::number(tail / sounding)));
}

void TestSynth::settings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("expected"); // read back as a number
    QTest::addColumn<QString>("complaint"); // empty: accepted quietly

    QTest::newRow("gain") << "synth.gain=0.3"
                          << "synth.gain" << 0.3 << "";
    QTest::newRow("spaces around") << " synth.polyphony = 48 "
                                   << "synth.polyphony" << 48.0 << "";
    QTest::newRow("toggle word") << "synth.reverb.active=off"
                                 << "synth.reverb.active" << 0.0 << "";
    // 0.7 is the program's own gain, in force whenever the settings do not name synth.gain.
    QTest::newRow("our gain unless set") << "synth.polyphony=64"
                                         << "synth.gain" << 0.7 << "";
    QTest::newRow("unknown name") << "synth.loudness=3"
                                  << "synth.gain" << 0.7 << "synth.loudness";
    QTest::newRow("not a number") << "synth.gain=loud"
                                  << "synth.gain" << 0.7 << "synth.gain=loud";
    // The refused value leaves polyphony reading 256, and problem() names the setting as given.
    QTest::newRow("out of range") << "synth.polyphony=0"
                                  << "synth.polyphony" << 256.0 << "synth.polyphony=0";
    QTest::newRow("no equals sign") << "synth.gain"
                                    << "synth.gain" << 0.7 << "synth.gain";
    // Asking to turn thread safety off is refused: it still reads 1, and problem() mentions it.
    QTest::newRow("thread safety stays on") << "synth.threadsafe-api=0"
                                            << "synth.threadsafe-api" << 1.0 << "threadsafe";
}

void TestSynth::settings()
{
    QFETCH(QString, setting);
    QFETCH(QString, name);
    QFETCH(double, expected);
    QFETCH(QString, complaint);

    auto synth = offline(44100.0, {setting});
    QVERIFY(synth->canSound());
    fluid_settings_t *s = fluid_synth_get_settings(synth->fluidSynth());
    const QByteArray key = name.toUtf8();
    double value = -1;
    // An integer setting cannot be read as a number, so its type picks the getter; both land in
    // one double for a single comparison.
    if (fluid_settings_get_type(s, key) == FLUID_INT_TYPE) {
        int i = -1;
        QCOMPARE(fluid_settings_getint(s, key, &i), FLUID_OK);
        value = i;
    } else {
        QCOMPARE(fluid_settings_getnum(s, key, &value), FLUID_OK);
    }
    QCOMPARE(value, expected);
    if (complaint.isEmpty())
        QCOMPARE(synth->problem(), QString());
    else
        QVERIFY2(synth->problem().contains(complaint), qPrintable(synth->problem()));
}

// A sound file's synthesizer takes the SoundFont and settings in use, the gain of now, and
// none of the sound card's settings or its rate.
void TestSynth::offlineCopySoundsAsThisOne()
{
    // The live synthesizer carries a period size and a rate that the copy must not take. The gain
    // of 0.4 is set after creation, so the copy must read the gain of now, not that of the
    // options.
    auto live = offline(48000.0,
            {"synth.reverb.active=0", "audio.period-size=256", "synth.polyphony=64",
                    "synth.sample-rate=48000"});
    QVERIFY(live->canSound());
    QVERIFY(live->changeGain(0.4).ok());
    const BuiltInSynth::Options copy = live->offlineCopy(44100.0);
    QCOMPARE(copy.soundFont, live->soundFontPath());
    auto synth = BuiltInSynth::create(copy);
    QVERIFY(synth->canSound());
    QCOMPARE(synth->problem(), QString());
    fluid_settings_t *s = fluid_synth_get_settings(synth->fluidSynth());
    double rate = 0, gain = 0;
    int reverb = -1, polyphony = -1, periodSize = -1;
    fluid_settings_getnum(s, "synth.sample-rate", &rate);
    fluid_settings_getnum(s, "synth.gain", &gain);
    fluid_settings_getint(s, "synth.reverb.active", &reverb);
    fluid_settings_getint(s, "synth.polyphony", &polyphony);
    fluid_settings_getint(s, "audio.period-size", &periodSize);
    QCOMPARE(rate, 44100.0);
    QCOMPARE(synth->gain(), live->gain());
    QVERIFY(std::abs(gain - 0.4) < 1e-6);
    QCOMPARE(reverb, 0);
    QCOMPARE(polyphony, 64);
    // Only "not 256": the copy's period size is whatever it gets without the live one's setting.
    QVERIFY(periodSize != 256);
}

void TestSynth::badSoundFont_data()
{
    QTest::addColumn<QString>("file"); // inside a fresh temporary folder
    QTest::addColumn<QByteArray>("contents"); // empty: the file is not created

    QTest::newRow("missing") << "missing.sf2" << QByteArray();
    QTest::newRow("damaged SoundFont") << "notes.sf2" << QByteArray("RIFF\x10\0\0\0sfbkLIST", 16);
    QTest::newRow("plain text") << "notes.txt" << QByteArray("just some words");
    // An empty name makes the path the temporary folder itself.
    QTest::newRow("a folder") << "" << QByteArray();
}

void TestSynth::badSoundFont()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);

    QTemporaryDir dir;
    const QString path = file.isEmpty() ? dir.path() : dir.filePath(file);
    if (!contents.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    auto synth = offline(44100.0, {}, path);
    QVERIFY(!synth->canSound());
    QVERIFY2(synth->problem().contains(path), qPrintable(synth->problem()));
    QVERIFY(!synth->problem().contains(u'\n'));
    QCOMPARE(synth->soundFontPath(), path);

    // Status bytes 0x80, 0x90, … 0xF0 (eight in all), each sent to a synthesizer that has no
    // SoundFont, then silence().
    for (int status = 0x80; status <= 0xFF; status += 0x10)
        synth->send(packShort(status, 44, 100));
    synth->silence();
    // The buffers start at 1.0, so the level stays under 1e-5 only if render overwrites them with
    // silence.
    std::vector<float> l(256, 1.0f), r(256, 1.0f);
    synth->render(l.data(), r.data(), 256);
    QVERIFY(rms(l, 0, l.size()) + rms(r, 0, r.size()) < 1e-5);
}

void TestSynth::fluidSynthKeepsQuiet()
{
    // Provoke errors FluidSynth would print, and watch what reaches standard error.
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.sf2"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a SoundFont at all");
    junk.close();

    // Flushed first, so earlier buffered output is not blamed on this test.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    QFile capture(dir.filePath("stderr.txt"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    // From here on, whatever is written to descriptor 2, by stdio or by the libraries, lands in
    // the capture file.
    dup2(capture.handle(), STDERR_FILENO);
    // Three faults at once: a file that is no SoundFont, a gain of 99 and a polyphony of 0.
    auto synth = offline(44100.0, {"synth.gain=99", "synth.polyphony=0"}, junk.fileName());
    synth->send(packShort(0x80, 44, 0));
    // Destroyed inside the capture, so anything said on shutdown is caught as well.
    synth.reset();
    std::fflush(stderr);
    // Puts the real standard error back before any QTest output.
    dup2(saved, STDERR_FILENO);
    close(saved);

    capture.close();
    // Read afresh: the shared descriptor's offset has moved past whatever was written.
    QCOMPARE(contentsOf(capture.fileName()), QByteArray());
}

void TestSynth::soundCard()
{
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::SoundCard);
    {
        // Whatever this machine has, the result is sound or one line saying why not.
        auto synth = BuiltInSynth::create(o);
        QVERIFY(synth->fluidSynth());
        if (!synth->canSound()) {
            QVERIFY2(synth->problem().startsWith("no sound card could be opened"),
                    qPrintable(synth->problem()));
            QVERIFY(!synth->problem().contains(u'\n'));
        }
        // A quiet message only: a developer's speakers may really be attached.
        synth->send(packShort(0xB0, 7, 100));
        float l[16], r[16];
        // A sound card pulls its own sound, so rendering by hand is refused whether the card
        // opened or not.
        QVERIFY(!synth->render(l, r, 16));
    }
    {
        // The user's driver replaces ours, and nothing else is tried behind their back.
        o.settings = {"audio.driver=oss", "audio.oss.device=/nonexistent/dsp"};
        auto synth = BuiltInSynth::create(o);
        QVERIFY(!synth->canSound());
        QVERIFY2(synth->problem().contains("oss") && !synth->problem().contains("pulseaudio"),
                qPrintable(synth->problem()));
    }
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("driver.raw");
        o.settings = {"audio.driver=file", "audio.file.name=" + out, "audio.file.type=raw"};
        auto synth = BuiltInSynth::create(o);
        QVERIFY2(synth->canSound(), qPrintable(synth->problem()));
        // QTRY_VERIFY polls for up to five seconds, since the driver writes the file on its own
        // schedule.
        QTRY_VERIFY(QFile(out).size() > 0);
    }
}

void TestSynth::wavWriterHeaderAlwaysMatches()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.wav");
    WavWriter writer;
    QVERIFY2(writer.open(path, 22050), qPrintable(writer.error()));

    std::vector<qint16> written;
    auto check = [&] {
        // Read through a second handle while the writer is still open, as after a kill.
        const Wav wav = readWav(path);
        QVERIFY(wav.wellFormed());
        QCOMPARE(wav.format(), quint16(1));
        QCOMPARE(wav.channels(), quint16(2));
        QCOMPARE(wav.rate(), 22050u);
        QCOMPARE(wav.bits(), quint16(16));
        QCOMPARE(wav.dataSize(), quint32(written.size() * 2));
        QVERIFY(std::equal(written.begin(), written.end(), wav.samples()));
    };
    check();
    // Zero and odd frame counts too: the header must be right after every write, even one that
    // adds nothing.
    for (int frames : {1, 0, 256, 3, 1000}) {
        std::vector<qint16> block(frames * 2);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<qint16>((written.size() + i) * 997 - 30000);
        QVERIFY(writer.write(block.data(), frames));
        written.insert(written.end(), block.begin(), block.end());
        check();
    }
    // 1 + 0 + 256 + 3 + 1000 = 1260 frames, that is 2520 samples.
    QCOMPARE(writer.framesWritten(), std::int64_t(written.size() / 2));
    writer.close();
    check();
    // Once closed, the writer refuses to write.
    QVERIFY(!writer.write(written.data(), 1));
}

void TestSynth::wavWriterCannotCreate()
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = dir.filePath("plain/w.wav"); // a file cannot hold a file
    WavWriter writer;
    QVERIFY(!writer.open(path, 44100));
    QVERIFY(writer.error().contains(path));
    QVERIFY(!writer.isOpen());
}

void TestSynth::wavFileRecordsInRealTime()
{
    QTemporaryDir dir;
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
    o.wavFile = dir.filePath("take.wav");

    QElapsedTimer alive;
    alive.start();
    auto synth = BuiltInSynth::create(o);
    QVERIFY2(synth->canSound(), qPrintable(synth->problem()));
    float l[8], r[8];
    // A WAV-file synthesizer renders on its own thread in real time, so rendering by hand is
    // refused here too.
    QVERIFY(!synth->render(l, r, 8));
    for (auto m : pianoG2)
        synth->send(m);
    // 300 ms of holding the note, so the file must gain at least 0.2 s of audio.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    synth.reset();
    const double lived = alive.elapsed() / 1000.0;

    const Wav wav = readWav(o.wavFile);
    QVERIFY(wav.wellFormed());
    QCOMPARE(wav.rate(), 44100u);
    QCOMPARE(wav.channels(), quint16(2));
    // Four bytes a stereo frame: 52920 bytes of data are 13230 frames, 0.3 s at 44100 Hz.
    const double seconds = wav.dataSize() / 4 / 44100.0;
    // Real time: not rendered ahead of the clock, and not far behind it.
    QVERIFY2(seconds >= 0.2 && seconds <= lived + 0.05,
            qPrintable(QStringLiteral("%1 s of audio in %2 s").arg(seconds).arg(lived)));
    double sum = 0;
    const int n = static_cast<int>(wav.dataSize() / 2);
    for (int i = 0; i < n; ++i)
        sum += double(wav.samples()[i]) * wav.samples()[i];
    // An RMS above 300 of 32768 shows the note itself was recorded, not just silence.
    QVERIFY(std::sqrt(sum / n) > 300.0);
}

void TestSynth::wavFileUnwritable()
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
    o.wavFile = dir.filePath("plain/take.wav");
    auto synth = BuiltInSynth::create(o);
    QVERIFY(!synth->canSound());
    QVERIFY2(synth->problem().contains(o.wavFile), qPrintable(synth->problem()));
    // A note sent to a synthesizer whose file could not be opened must be dropped without harm.
    synth->send(pianoG2.back());
}

KALIDON_TEST_GUILESS_MAIN(TestSynth)
#include "test_synth.moc"

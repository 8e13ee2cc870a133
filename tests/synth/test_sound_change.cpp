// Changing the synthesizer's sound while it plays: the SoundFont, the audio system and buffer
// size, the gain. A change that fails says why in Hebrew and leaves what was there.
#include "midi/builtin_synth.h"
#include "midi/midi_ports.h"
#include "shell/problem_text.h"
#include "sound_probe.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalidon::midi;

namespace {

const double g2Hz = 440.0 * std::pow(2.0, (44 - 69) / 12.0);

bool isHebrew(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\u05D0-\u05EA]")));
}

// The level of a held G2 on the given program, over a short stretch.
double noteLevel(BuiltInSynth &synth, int program = 19)
{
    synth.send(packShort(0xC0, program, 0));
    synth.send(packShort(0x90, 44, 100));
    const std::vector<float> sound = renderMono(synth, 0.3);
    synth.send(packShort(0x80, 44, 0));
    renderMono(synth, reverbTail + 0.5);
    return sound.empty() ? -1.0 : rms(sound, sound.size() / 3, sound.size());
}

// A sound card that is a file: FluidSynth's own "file" driver, so the tests need no card.
std::unique_ptr<BuiltInSynth> fileCard(const QTemporaryDir &dir)
{
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::SoundCard);
    o.settings = {QStringLiteral("audio.driver=file"),
            QStringLiteral("audio.file.name=%1").arg(dir.filePath(QStringLiteral("card.wav"))),
            QStringLiteral("audio.period-size=256")};
    return BuiltInSynth::create(o);
}

// The test SoundFont's first bytes: a sound RIFF header that promises more than is there.
QByteArray cutShortSoundFont()
{
    QFile whole(testSoundFont());
    return whole.open(QIODevice::ReadOnly) ? whole.read(100000) : QByteArray();
}

// What the process writes to its standard error while `run` runs.
template <typename Run>
QByteArray stderrOf(Run run)
{
    std::fflush(stderr);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr")));
    const int saved = ::dup(2);
    FILE *caught = std::fopen(path.constData(), "w");
    ::dup2(::fileno(caught), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(caught);
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSoundChange : public QObject
{
    Q_OBJECT

private slots:
    void soundFontChangeIsHeard();
    void heldNoteStopsOnSoundFontChange();
    void badSoundFontKeepsThePrevious_data();
    void badSoundFontKeepsThePrevious();
    void unusableSoundFontFallsBackToTheStandardOne_data();
    void unusableSoundFontFallsBackToTheStandardOne();
    void audioChangeReopensTheCard();
    void failingAudioSystemKeepsThePrevious();
    void gainChangeIsHeard();
};

// A synthesizer that started without a usable SoundFont sounds once one is chosen, in tune.
void TestSoundChange::soundFontChangeIsHeard()
{
    QTemporaryDir dir;
    auto synth = offline(44100.0, {}, dir.filePath(QStringLiteral("missing.sf2")));
    QVERIFY(!synth->canSound());
    QVERIFY(isSilent(noteLevel(*synth)));

    QCOMPARE(problemText(synth->changeSoundFont(testSoundFont())), QString());
    QCOMPARE(synth->soundFontPath(), testSoundFont());
    QVERIFY(synth->canSound());
    synth->send(packShort(0xC0, 0, 0));
    synth->send(packShort(0x90, 44, 100));
    const std::vector<float> sound = renderMono(*synth, 0.5);
    QVERIFY(!isSilent(rms(sound, 0, sound.size())));
    // The piano: its pitch is plain to measure.
    const std::vector<float> steady(sound.begin() + sound.size() / 5, sound.end());
    const double pitch = pitchOf(steady, 44100.0);
    QVERIFY2(std::abs(pitch / g2Hz - 1.0) < 0.02, qPrintable(QString::number(pitch)));

    // Once more to a copy: the first one goes, and the sound stays.
    const QString copy = dir.filePath(QStringLiteral("copy.sf2"));
    QVERIFY(QFile::copy(testSoundFont(), copy));
    QCOMPARE(problemText(synth->changeSoundFont(copy)), QString());
    QCOMPARE(synth->soundFontPath(), copy);
    QVERIFY(!isSilent(noteLevel(*synth)));
}

// A key held through the change does not hang: its voice stops, and its late release does
// no harm.
void TestSoundChange::heldNoteStopsOnSoundFontChange()
{
    auto synth = offline();
    synth->send(packShort(0xC0, 19, 0));
    synth->send(packShort(0x90, 44, 100));
    const std::vector<float> before = renderMono(*synth, 0.3);
    const double sounding = rms(before, 0, before.size());
    QVERIFY(!isSilent(sounding));

    QCOMPARE(problemText(synth->changeSoundFont(testSoundFont())), QString());
    renderMono(*synth, reverbTail);
    const std::vector<float> after = renderMono(*synth, 0.5);
    QVERIFY(isSilent(rms(after, 0, after.size()), sounding));
    synth->send(packShort(0x80, 44, 0));
    QVERIFY(!isSilent(noteLevel(*synth)));
}

void TestSoundChange::badSoundFontKeepsThePrevious_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a SoundFont") << QByteArray("just some text\n");
    QTest::newRow("broken SoundFont") << QByteArray("RIFF\x10\0\0\0sfbkLIST", 16);
    QTest::newRow("cut short") << cutShortSoundFont();
}

void TestSoundChange::badSoundFontKeepsThePrevious()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.sf2"));
    if (!content.isEmpty()) {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    auto synth = offline();
    const QString reason = problemText(synth->changeSoundFont(bad));
    QVERIFY2(isHebrew(reason) && reason.contains(bad), qPrintable(reason));
    QVERIFY(!reason.contains(u'\n'));
    QCOMPARE(synth->soundFontPath(), testSoundFont());
    QVERIFY(synth->canSound());
    QVERIFY(!isSilent(noteLevel(*synth)));
}

void TestSoundChange::unusableSoundFontFallsBackToTheStandardOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("missing") << "missing";
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a folder") << "folder";
}

// The SoundFont of the settings cannot be used: the standard one plays instead, and one
// Hebrew sentence names both and why, with nothing on the terminal from the libraries.
void TestSoundChange::unusableSoundFontFallsBackToTheStandardOne()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("chosen.sf2"));
    if (kind == u"cut") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cutShortSoundFont());
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(bad));
    }
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::Offline);
    o.soundFont = bad;
    o.fallbackSoundFont = testSoundFont();
    o.loadInBackground = true;
    std::unique_ptr<BuiltInSynth> synth;
    const QByteArray said = stderrOf([&] {
        synth = BuiltInSynth::create(o);
        synth->waitUntilLoaded();
    });
    QVERIFY2(said.isEmpty(), said.constData());
    QVERIFY(synth->canSound());
    QCOMPARE(synth->soundFontPath(), testSoundFont());
    const QString notice = problemText(synth->soundFontNotice());
    QVERIFY2(isHebrew(notice) && notice.contains(bad) && notice.contains(testSoundFont()),
            qPrintable(notice));
    QVERIFY(synth->problem().contains(bad));
    QVERIFY(!isSilent(noteLevel(*synth)));

    // With nothing to fall back on, it says so and is silent.
    o.fallbackSoundFont.clear();
    o.loadInBackground = false;
    auto alone = BuiltInSynth::create(o);
    QVERIFY(!alone->canSound());
    QVERIFY(isHebrew(problemText(alone->soundFontNotice())));
    QVERIFY(problemText(alone->soundFontNotice()).contains(bad));
}

void TestSoundChange::audioChangeReopensTheCard()
{
    QTemporaryDir dir;
    auto synth = fileCard(dir);
    QCOMPARE(synth->audioDriver(), QStringLiteral("file"));
    QCOMPARE(synth->periodSize(), 256);
    QCOMPARE(problemText(synth->changeAudio(QStringLiteral("file"), 1024)), QString());
    QCOMPARE(synth->audioDriver(), QStringLiteral("file"));
    QCOMPARE(synth->periodSize(), 1024);
    QVERIFY(synth->canSound());
    QVERIFY(synth->rendersOnItsOwnThread());

    // Out of FluidSynth's range, or not an audio system it has: refused before anything closes.
    for (const auto &[driver, size] : {std::pair{QStringLiteral("file"), 1},
                 std::pair{QStringLiteral("no-such-system"), 256}}) {
        const QString reason = problemText(synth->changeAudio(driver, size));
        QVERIFY2(isHebrew(reason), qPrintable(reason));
        QCOMPARE(synth->periodSize(), 1024);
        QVERIFY(synth->canSound());
    }

    // Writing into a WAV file, there is no sound card to change.
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
    o.wavFile = dir.filePath(QStringLiteral("out.wav"));
    auto wav = BuiltInSynth::create(o);
    QVERIFY(isHebrew(problemText(wav->changeAudio(QStringLiteral("file"), 256))));
}

// JACK with no server to reach fails to open; the card in use before is opened again.
void TestSoundChange::failingAudioSystemKeepsThePrevious()
{
    if (!BuiltInSynth::audioDrivers().contains(QStringLiteral("jack")))
        QSKIP("this FluidSynth has no JACK driver");
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_DEFAULT_SERVER", "kalidon-test-no-such-server");
    QTemporaryDir dir;
    auto synth = fileCard(dir);
    const QString reason = problemText(synth->changeAudio(QStringLiteral("jack"), 512));
    QVERIFY2(isHebrew(reason) && reason.contains(u"jack"), qPrintable(reason));
    QCOMPARE(synth->audioDriver(), QStringLiteral("file"));
    QCOMPARE(synth->periodSize(), 256);
    QVERIFY(synth->canSound());
    QVERIFY(synth->rendersOnItsOwnThread());
}

void TestSoundChange::gainChangeIsHeard()
{
    auto synth = offline();
    QCOMPARE(problemText(synth->changeGain(0.2)), QString());
    const double quiet = noteLevel(*synth);
    QCOMPARE(problemText(synth->changeGain(0.8)), QString());
    const double loud = noteLevel(*synth);
    QVERIFY2(loud > 3.0 * quiet, qPrintable(QStringLiteral("%1 %2").arg(quiet).arg(loud)));
    QVERIFY(isHebrew(problemText(synth->changeGain(-1.0))));
    QVERIFY(std::abs(synth->gain() - 0.8) < 1e-6);
}

KALIDON_TEST_GUILESS_MAIN(TestSoundChange)
#include "test_sound_change.moc"

// A recording kept as a WAV, FLAC or Ogg file: read back by sox and listened to, cancelled
// halfway, and refused when the SoundFont cannot be used.
#include "midi/builtin_synth.h"
#include "organ/recording_files.h"
#include "organ/sound_export.h"
#include "recording/recorder.h"
#include "shell/problem_text.h"
#include "sound_file_reader.h"
#include "test_main.h"
#include "test_sound_font.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace kalidon;

namespace {

constexpr int rate = 44'100;

std::unique_ptr<midi::BuiltInSynth> offlineSynth(const QString &soundFont)
{
    midi::BuiltInSynth::Options o;
    o.output = midi::BuiltInSynth::Output::Offline;
    o.soundFont = soundFont;
    return midi::BuiltInSynth::create(o);
}

struct Rig
{
    QTemporaryDir program;
    QTemporaryDir out;
    Recorder recorder{program.path()};
    QWidget owner;
    SoundExport sound{&owner};
    QStringList told;
    std::unique_ptr<midi::BuiltInSynth> synth = offlineSynth(testSoundFont());

    Rig()
    {
        recorder.setReporter([this](const Problem &problem) {
            told << problemText(problem);
        });
        sound.setSynth(synth.get());
    }

    // The organ as it starts: the piano, volume 100, bass 20.
    bool start(const QByteArray &recording, midi::SoundFileType type, const QString &path)
    {
        return sound.start(recorder, recording, midifile::Settings(), type, path);
    }

    // Starts the render and waits for its end; whether it wrote the file.
    bool save(const QByteArray &recording, midi::SoundFileType type, const QString &path)
    {
        QSignalSpy done(&sound, &SoundExport::finished);
        if (!start(recording, type, path))
            return false;
        return done.wait(120000) && done.front().at(0).toBool();
    }

    QStringList files() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
};

// Records as the recorder writes them: the gap before the note, the preset, the key.
QByteArray recording(std::initializer_list<std::array<int, 3>> records)
{
    QByteArray text;
    for (const auto &[gap, preset, key] : records)
        text += QByteArray::number(gap) + "\r\n" + QByteArray::number(preset) + "\r\n"
                + QByteArray::number(key) + "\r\n";
    return text + "\r\n";
}

// Loudest sample of each millisecond, of either channel.
std::vector<float> envelope(const std::vector<float> &stereo)
{
    constexpr std::size_t perMs = 2 * rate / 1000;
    std::vector<float> env((stereo.size() + perMs - 1) / perMs, 0.0f);
    for (std::size_t i = 0; i < stereo.size(); ++i)
        env[i / perMs] = std::max(env[i / perMs], std::fabs(stereo[i]));
    return env;
}

// The two channels' mean.
std::vector<float> mono(const std::vector<float> &stereo)
{
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
    return out;
}

float loudest(const std::vector<float> &env, std::int64_t from, std::int64_t to)
{
    float peak = 0.0f;
    for (std::int64_t ms = std::max<std::int64_t>(0, from);
            ms < std::min<std::int64_t>(to, static_cast<std::int64_t>(env.size())); ++ms)
        peak = std::max(peak, env[static_cast<std::size_t>(ms)]);
    return peak;
}

// Where the sound jumps up near `expected` ms: the first millisecond that rises a third of
// the way from the level before to the attack's peak.
std::int64_t onsetNear(const std::vector<float> &env, std::int64_t expected)
{
    const float before = loudest(env, expected - 60, expected - 30);
    const float peak = loudest(env, expected - 30, expected + 80);
    for (std::int64_t ms = std::max<std::int64_t>(0, expected - 30); ms < expected + 80; ++ms) {
        if (env[static_cast<std::size_t>(ms)] > before + (peak - before) / 3)
            return ms;
    }
    return -1;
}

// Strength of one frequency in 200 ms of sound from `fromMs`, through a Hann window.
double strength(const std::vector<float> &sound, std::int64_t fromMs, double hz)
{
    const std::size_t start = static_cast<std::size_t>(fromMs) * rate / 1000;
    const std::size_t n = rate / 5;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < n && start + i < sound.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += w * sound[start + i] * std::cos(phase);
        im += w * sound[start + i] * std::sin(phase);
    }
    return std::hypot(re, im);
}

double noteHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

class TestSoundExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void soundFileSoundsAsPlayed_data();
    void soundFileSoundsAsPlayed();
    void cancelHalfwayLeavesNothing();
    void unusableSoundFontIsTold();
};

void TestSoundExport::initTestCase()
{
    QVERIFY2(QFileInfo(testSoundFont()).isFile(), qPrintable(testSoundFont()));
    QVERIFY2(!test::runSox(QStringLiteral("sox"), {QStringLiteral("--version")}).isEmpty(),
            "sox is not installed (scripts/install-deps)");
}

void TestSoundExport::soundFileSoundsAsPlayed_data()
{
    QTest::addColumn<midi::SoundFileType>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("soxType");
    QTest::addColumn<int>("bits");
    QTest::newRow("WAV") << midi::SoundFileType::Wav << "take.wav"
                         << "wav" << 16;
    QTest::newRow("FLAC") << midi::SoundFileType::Flac << "take.flac"
                          << "flac" << 16;
    // Vorbis has no sample size of its own.
    QTest::newRow("Ogg") << midi::SoundFileType::Ogg << "take.ogg"
                         << "vorbis" << 0;
}

void TestSoundExport::soundFileSoundsAsPlayed()
{
    QFETCH(midi::SoundFileType, type);
    QFETCH(QString, name);
    QFETCH(QString, soxType);
    Rig r;
    // Bass 20: keys 49, 53, 56, 60 play A4, C#5, E5 and G#5 on the piano, 400 ms apart, then
    // the last rings as long as the others.
    const std::array keys{49, 53, 56, 60};
    const std::array<std::int64_t, 4> at{0, 400, 800, 1200};
    const std::int64_t endMs = 1600;
    const QString path = QDir(r.out.path()).filePath(name);
    QVERIFY(r.save(recording({{0, 0, 49}, {400, 0, 53}, {400, 0, 56}, {400, 0, 60}}), type, path));
    QVERIFY2(r.told.isEmpty(), qPrintable(r.told.join(u'\n')));
    QCOMPARE(r.files(), QStringList{name});

    const test::SoundFileInfo info = test::soundFileInfo(path);
    QCOMPARE(info.type, soxType);
    QCOMPARE(info.rate, rate);
    QCOMPARE(info.channels, 2);
    QCOMPARE(info.bits, 16);
    const std::vector<float> stereo = test::readStereo(path);
    QCOMPARE(static_cast<std::int64_t>(stereo.size()), 2 * info.frames);
    const std::vector<float> sound = mono(stereo);
    const std::vector<float> env = envelope(stereo);
    const auto lengthMs = static_cast<std::int64_t>(env.size());

    // The recording, then the tail until it falls below the threshold: the file ends within
    // 50 ms of the last sound above it.
    std::int64_t lastSound = lengthMs - 1;
    while (lastSound > 0 && env[static_cast<std::size_t>(lastSound)] < midi::tailSilence)
        --lastSound;
    QVERIFY2(lengthMs >= endMs && lengthMs <= endMs + midi::tailMaxMs + 50,
            qPrintable(QString::number(lengthMs)));
    QVERIFY2(lastSound >= endMs, qPrintable(QString::number(lastSound)));
    QVERIFY2(lengthMs - lastSound <= 50,
            qPrintable(QStringLiteral("%1 of %2 ms").arg(lastSound).arg(lengthMs)));

    // Each note starts when it was played and sounds at its own pitch, not a semitone off.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::int64_t onset = onsetNear(env, at[i]);
        QVERIFY2(std::abs(onset - at[i]) <= 10,
                qPrintable(
                        QStringLiteral("note %1 at %2 ms, not %3").arg(i).arg(onset).arg(at[i])));
        const int note = 20 + keys[i];
        const double own = strength(sound, at[i] + 50, noteHz(note));
        const double below = strength(sound, at[i] + 50, noteHz(note - 1));
        const double above = strength(sound, at[i] + 50, noteHz(note + 1));
        QVERIFY2(own > 4 * std::max(below, above),
                qPrintable(QStringLiteral("note %1: %2 against %3 and %4")
                                   .arg(i)
                                   .arg(own)
                                   .arg(below)
                                   .arg(above)));
    }
}

void TestSoundExport::cancelHalfwayLeavesNothing()
{
    Rig r;
    // Half an hour: long enough to be caught under way on any machine.
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += QByteArray::number(i == 0 ? 0 : 60000) + "\r\n0\r\n" + QByteArray::number(30 + i)
                + "\r\n";
    const QString path = QDir(r.out.path()).filePath(QStringLiteral("long.wav"));
    QSignalSpy done(&r.sound, &SoundExport::finished);
    QVERIFY(r.start(text, midi::SoundFileType::Wav, path));

    // A second file waits for the first.
    QVERIFY(!r.start(text, midi::SoundFileType::Wav, path + QStringLiteral("2")));
    QCOMPARE(r.told.size(), 1);
    QVERIFY2(r.told.front().contains(QStringLiteral("long.wav")), qPrintable(r.told.front()));

    // The progress window comes up over the organ and moves on; its cancel ends the render.
    QTRY_VERIFY(r.sound.window() && r.sound.window()->isVisible());
    auto *bar = r.sound.window()->findChild<QProgressBar *>(QStringLiteral("soundExportProgress"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->value() > 0);
    QVERIFY(done.isEmpty());
    QTest::mouseClick(
            r.sound.window()->findChild<QPushButton *>(QStringLiteral("soundExportCancel")),
            Qt::LeftButton);
    QVERIFY(done.wait(30000));
    QCOMPARE(done.front().at(0).toBool(), false);
    QVERIFY(!r.sound.window()->isVisible());
    QCOMPARE(r.files(), QStringList());
    QCOMPARE(r.told.size(), 1);

    // The organ closing halfway (the program ending) is a cancel too.
    auto closing = std::make_unique<SoundExport>(&r.owner);
    closing->setSynth(r.synth.get());
    QVERIFY(closing->start(r.recorder, text, midifile::Settings(), midi::SoundFileType::Ogg,
            QDir(r.out.path()).filePath(QStringLiteral("long.ogg"))));
    QTRY_VERIFY(closing->window() && closing->window()->isVisible());
    QVERIFY(closing->isBusy());
    closing.reset();
    QCOMPARE(r.files(), QStringList());
    QCOMPARE(r.told.size(), 1);
}

void TestSoundExport::unusableSoundFontIsTold()
{
    Rig r;
    const QString missing = QDir(r.program.path()).filePath(QStringLiteral("gone.sf2"));
    auto silent = offlineSynth(missing);
    r.sound.setSynth(silent.get());
    const QString path = QDir(r.out.path()).filePath(QStringLiteral("take.flac"));
    QVERIFY(!r.save(recording({{0, 0, 30}}), midi::SoundFileType::Flac, path));
    QCOMPARE(r.told.size(), 1);
    QVERIFY2(r.told.front().contains(QStringLiteral("take.flac"))
                    && r.told.front().contains(QStringLiteral("gone.sf2"))
                    && r.told.front().contains(QStringLiteral("אינו נמצא")),
            qPrintable(r.told.front()));
    QCOMPARE(r.files(), QStringList());
}

KALIDON_TEST_MAIN(TestSoundExport)
#include "test_sound_export.moc"

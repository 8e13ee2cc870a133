/*
 * Drives TunePlayer through TuneCommands against a BuiltInSynth, mostly offline, where sound
 * exists only as far as rmsOf renders it and time is a ManualClock that the test sets by hand.
 * Test MIDI files are built with smf and written to one temporary directory in initTestCase. The
 * checks cover command parsing and result codes, sound and silence around play, stop and close,
 * channel state given back, the end cap of a play, file length and refusal of malformed files, and
 * the shipped tunes. Two further cases run in real time on a render thread writing a WAV file.
 */
#include "../synth/sound_probe.h"
#include "common/clock.h"
#include "midi/builtin_synth.h"
#include "midi/tune_player.h"
#include "smf.h"
#include "test_main.h"
#include "tune_commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kalidon;
using midi::BuiltInSynth;
using midi::inspectMidiFile;
using midi::isSilent;
using midi::MidiFileFacts;
using midi::reverbTail;
using midi::testSynthOptions;
using midi::TuneCommands;
using midi::TunePlayer;
using smf::ev;

namespace {

// Offline synths are created at this rate, and rmsOf uses it to turn seconds into frames.
constexpr double rate = 44100.0;

std::unique_ptr<BuiltInSynth> offlineSynth()
{
    BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::Offline);
    o.sampleRate = rate;
    return BuiltInSynth::create(o);
}

// Root mean square of the next stretch of sound, both channels.
double rmsOf(BuiltInSynth &synth, double seconds)
{
    // Renders in blocks of 256 frames: 0.5 s is 22050 frames, which is 86 full blocks and one of
    // 34. A render failure returns -1, which fails every check for audible sound.
    const int total = int(seconds * rate);
    std::vector<float> l(256), r(256);
    double sum = 0;
    for (int done = 0; done < total;) {
        const int n = std::min(256, total - done);
        if (!synth.render(l.data(), r.data(), n))
            return -1;
        for (int i = 0; i < n; ++i)
            sum += double(l[i]) * l[i] + double(r[i]) * r[i];
        done += n;
    }
    // Divided by twice the frame count because both channels are summed.
    return std::sqrt(sum / (2.0 * total));
}

// Loud enough to call heard. Silence is judged against what was heard (isSilent).
constexpr double audible = 1e-2;

// Four seconds of a held organ chord over channels 0 and 1; channel 1 also turns its volume
// down and bends, all of which stop must undo.
QByteArray chordFile()
{
    // Track 0 holds only the tempo. 3840 ticks at 480 a quarter and 500000 microseconds a quarter
    // make eight quarters, so the chord lasts 4000 ms.
    return smf::file(480,
            {smf::track({smf::tempo(0, 500000), smf::endOfTrack()}),
                    smf::track({ev(0, {0xC0, 40}), ev(0, {0x90, 64, 110}), ev(3840, {0x80, 64, 0}),
                            smf::endOfTrack()}),
                    smf::track({ev(0, {0xC1, 19}), ev(0, {0xB1, 7, 60}), ev(0, {0xE1, 0, 80}),
                            ev(0, {0x91, 60, 110}), ev(0, {0x91, 67, 110}), ev(3840, {0x81, 60, 0}),
                            ev(0, {0x81, 67, 0}), smf::endOfTrack()})});
}

// A held organ note that never gets its note-off: FluidSynth's player keeps "playing" as long
// as any voice sounds, so alone it would never end.
QByteArray hangingNoteFile()
{
    // A note-on with no note-off; the track ends at tick 480, which is 500 ms.
    return smf::file(480,
            {smf::track({smf::tempo(0, 500000), smf::endOfTrack()}),
                    smf::track({ev(0, {0xC2, 19}), ev(0, {0x92, 64, 110}), smf::endOfTrack(480)})});
}

// Short piano notes eight times a second for eight seconds: whatever still reaches the
// synthesizer after a stop is heard at once.
QByteArray pulsesFile()
{
    // Program 0 on channel 1, then 64 notes. Each note is 60 ticks long, and all but the first are
    // preceded by 180 ticks of rest, so a note starts every 240 ticks.
    QByteArray notes = ev(0, {0xC1, 0});
    for (int i = 0; i < 64; ++i)
        notes += ev(i ? 180 : 0, {0x91, 72, 110}) + ev(60, {0x81, 72, 0});
    // A single raw track chunk under the default format 1 header.
    return smf::file(480, {smf::chunk("MTrk", notes + smf::endOfTrack())});
}

// Mono samples of a 16-bit stereo WAV file from first to last millisecond.
std::vector<float> wavStretch(const QString &path, qint64 firstMs, qint64 lastMs)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Drops a 44-byte header, taken as the plain WAV header layout. Each frame after it is 4
    // bytes, left then right.
    const QByteArray all = f.readAll().mid(44);
    const auto *pcm = reinterpret_cast<const qint16 *>(all.constData());
    const qint64 frames = all.size() / 4;
    std::vector<float> out;
    // Milliseconds become frame indices at 44.1 kHz, clipped to the frames present: 150 ms is
    // frame 6615.
    for (qint64 i = firstMs * 44100 / 1000; i < std::min(frames, lastMs * 44100 / 1000); ++i)
        out.push_back((pcm[2 * i] + pcm[2 * i + 1]) / 65536.0f);
    return out;
}

double rmsOf(const std::vector<float> &x)
{
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    // Empty input gives -1, so a stretch absent from the file can never pass the audible check.
    return x.empty() ? -1 : std::sqrt(sum / double(x.size()));
}

// An unknown chunk whose length reads as -4: FluidSynth 2.3.1 steps back onto it for ever,
// inside whatever call renders audio.
QByteArray loopingChunkFile()
{
    // 0xFFFFFFFC read as a signed 32-bit length is -4. A valid track follows, so only that chunk
    // is wrong.
    return smf::header(1, 1, 480) + QByteArray("JUNK", 4) + smf::be(0xFFFFFFFC, 4)
            + smf::track({ev(0, {0x90, 60, 100}), smf::endOfTrack(480)});
}

// Returns empty on an open failure or a short write; initTestCase checks for that.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// The path goes unquoted between the fixed prefix and suffix; spaces in it survive because
// TuneCommands takes everything in between.
QString openCommand(const QString &path)
{
    return QStringLiteral("open sequencer!%1 alias midi").arg(path);
}

// Preset starts at -1, so a value that is never filled in cannot match a real program.
int programOf(fluid_synth_t *synth, int channel)
{
    int sfont = 0, bank = 0, preset = -1;
    fluid_synth_get_program(synth, channel, &sfont, &bank, &preset);
    return preset;
}

int ccOf(fluid_synth_t *synth, int channel, int cc)
{
    int v = -1;
    fluid_synth_get_cc(synth, channel, cc, &v);
    return v;
}

// The tunes folder comes from a compile-time string literal joined with the slash.
QString shippedTune(const QString &name)
{
    return QStringLiteral(KALIDON_SHIPPED_TUNES "/") + name;
}

} // namespace

// QTest runs the slots in order; the temporary directory and the files written into it last for
// the whole run.
class TestSequencer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Paths of the test files, set once in initTestCase; an empty one means the write failed.
    QString chord, hanging, looping, text;

private slots:

    void initTestCase()
    {
        QVERIFY(dir.isValid());
        chord = write(dir, QStringLiteral("chord with spaces.mid"), chordFile());
        hanging = write(dir, QStringLiteral("hanging.mid"), hangingNoteFile());
        looping = write(dir, QStringLiteral("looping.mid"), loopingChunkFile());
        // Text whose first bytes spell a track tag instead of MThd, so it has to be told apart
        // from a real MIDI file.
        text = write(dir, QStringLiteral("notes.mid"), "MTrk is not how a MIDI file starts\n");
        QVERIFY(!chord.isEmpty() && !hanging.isEmpty() && !looping.isEmpty() && !text.isEmpty());
    }

    // Each row runs its commands on a fresh sequencer and expects these results in turn.
    void commands_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QList<int>>("results");
        // Kept as a %1 placeholder here; commands() swaps in the chord path, whose file name
        // contains spaces.
        const QString open = openCommand(QStringLiteral("%1"));
        using S = TunePlayer;
        QTest::newRow("nothing open") << QStringList{"play midi", "stop midi", "close midi"}
                                      << QList<int>{S::NotOpen, S::NotOpen, S::NotOpen};
        // A second play while playing and a second stop while stopped both return NoError, but the
        // second close finds nothing open. Opening again afterwards works.
        QTest::newRow("whole cycle, twice")
                << QStringList{open, "play midi", "play midi", "stop midi", "stop midi",
                           "play midi", "close midi", "close midi", open, "play midi", "close midi"}
                << QList<int>{S::NoError, S::NoError, S::NoError, S::NoError, S::NoError,
                           S::NoError, S::NoError, S::NotOpen, S::NoError, S::NoError, S::NoError};
        QTest::newRow("second open keeps the first") << QStringList{
                open, open, "play midi"} << QList<int>{S::NoError, S::AlreadyOpen, S::NoError};
        // Matching is exact: case, spacing, the alias and the device name all count. "open
        // sequencer! alias midi" is exactly prefix plus suffix with no path between. The final
        // play finds nothing open.
        QTest::newRow("near misses")
                << QStringList{"", "PLAY MIDI", "play midi ", " play midi", "play  midi",
                           "play other", "stop", "close all", "open sequencer! alias midi",
                           "open sequencer!%1 alias other", "open waveaudio!%1 alias midi",
                           "open sequencer!%1 alias midi wait", "open sequencer!%1", "play midi"}
                << QList<int>(13, TuneCommands::UnknownCommand) + QList<int>{S::NotOpen};
        QTest::newRow("missing file")
                << QStringList{"open sequencer!/no/such/folder/1mid.mid alias midi", "play midi"}
                << QList<int>{S::FileNotFound, S::NotOpen};
        // Shell syntax in a path is only part of a file name that does not exist; commands() then
        // checks that the marker file under /tmp was never created.
        QTest::newRow("path is never a command line")
                << QStringList{"open sequencer!%1; touch /tmp/kalidon-pwned alias midi",
                           "open sequencer!$(touch /tmp/kalidon-pwned) alias midi"}
                << QList<int>{S::FileNotFound, S::FileNotFound};
        // Folders and devices exist on disk, but both are answered with FileNotFound.
        QTest::newRow("a folder") << QStringList{"open sequencer!/tmp alias midi"}
                                  << QList<int>{S::FileNotFound};
        QTest::newRow("a device") << QStringList{"open sequencer!/dev/zero alias midi"}
                                  << QList<int>{S::FileNotFound};
        QTest::newRow("text file") << QStringList{"open sequencer!%text alias midi", "play midi"}
                                   << QList<int>{S::NotMidiFile, S::NotOpen};
        // Refused as corrupt at open.
        QTest::newRow("chunk that hangs FluidSynth") << QStringList{
                "open sequencer!%looping alias midi"} << QList<int>{S::CorruptMidiFile};
    }

    void commands()
    {
        QFETCH(QStringList, commands);
        QFETCH(QList<int>, results);
        auto synth = offlineSynth();
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QList<int> got;
        // Each command is copied so its placeholders can be replaced in place: the text and
        // looping paths first, then %1 with the chord path.
        for (QString c : commands) {
            c.replace(QStringLiteral("%text"), text).replace(QStringLiteral("%looping"), looping);
            got.append(mci.send(c.replace(QStringLiteral("%1"), chord)));
            // Every failing command must leave a message in lastError.
            if (got.last() != TunePlayer::NoError)
                QVERIFY2(!mci.lastError().isEmpty(), qPrintable(c));
        }
        QCOMPARE(got, results);
        // The marker file would exist only if one of the shell-looking paths had been run as a
        // command.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/kalidon-pwned")));
    }

    // Heard while playing, gone at once on stop and on close, and the channels the tune used
    // are given back as they were, so the organ's channel 0 plays its own instrument again.
    void playStopCloseSilence()
    {
        auto synth = offlineSynth();
        QVERIFY(synth->canSound());
        fluid_synth_t *fs = synth->fluidSynth();
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(chord)), 0);
        QVERIFY(isSilent(rmsOf(*synth, 0.3))); // open alone plays nothing

        // One play is ended by stop and a second by close, with the same checks after each; close
        // leaves nothing open at the end.
        for (const char *ender : {"stop midi", "close midi"}) {
            QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
            QVERIFY(seq.isPlaying());
            const double playing = rmsOf(*synth, 0.5);
            QVERIFY2(playing > audible, qPrintable(QString::number(playing)));
            // Program 40 on channel 0 and volume 60 on channel 1 come from the tune, which shows
            // its setup reached the synth.
            QCOMPARE(programOf(fs, 0), 40);
            QCOMPARE(ccOf(fs, 1, 7), 60);

            QCOMPARE(mci.send(QString::fromLatin1(ender)), 0);
            QVERIFY(!seq.isPlaying());
            // Renders away the reverb tail, so the next measure catches only sound that should not
            // be there.
            rmsOf(*synth, reverbTail);
            const double after = rmsOf(*synth, 0.3);
            QVERIFY2(isSilent(after, playing),
                    qPrintable(
                            QStringLiteral("%1: %2 after %3").arg(ender).arg(after).arg(playing)));
            // Back to a fresh channel's state: program 0, volume (controller 7) at 100, and the
            // centred pitch bend 8192.
            QCOMPARE(programOf(fs, 0), 0);
            QCOMPARE(programOf(fs, 1), 0);
            QCOMPARE(ccOf(fs, 1, 7), 100);
            int bend = 0;
            fluid_synth_get_pitch_bend(fs, 1, &bend);
            QCOMPARE(bend, 8192);
            if (QByteArray(ender) == "stop midi") {
                QCOMPARE(mci.send(QStringLiteral("play midi")), 0); // from the start
                QVERIFY(rmsOf(*synth, 0.3) > audible);
                // Program 40 again shows the tune's setup plays once more from the start.
                QCOMPARE(programOf(fs, 0), 40);
                QCOMPARE(mci.send(QStringLiteral("stop midi")), 0);
            }
        }
        QVERIFY(!seq.isOpen());
    }

    // A key pressed right after the stop must keep sounding: nothing the stopped tune still had
    // under way may reach the synthesizer later and cut it.
    void organNoteAfterStopSurvives()
    {
        auto synth = offlineSynth();
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(chord)), 0);
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        rmsOf(*synth, 0.3);
        QCOMPARE(mci.send(QStringLiteral("stop midi")), 0);
        QCOMPARE(mci.send(QStringLiteral("close midi")), 0);
        // Short messages packed with the status byte lowest: bank 0 and program 19 on channel 0,
        // then note 60 at velocity 110.
        synth->send(0x00B0);
        synth->send(0x13C0);
        synth->send(0x6E3C90);
        // Skips the attack, so the check measures the held note.
        rmsOf(*synth, 0.1);
        QVERIFY(rmsOf(*synth, 0.5) > audible);
    }

    void missingFileSoundsNothing()
    {
        auto synth = offlineSynth();
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(dir.filePath(QStringLiteral("gone.mid")))),
                int(TunePlayer::FileNotFound));
        // The error text must name the file that is missing.
        QVERIFY(seq.lastError().contains(QStringLiteral("gone.mid")));
        QCOMPARE(mci.send(QStringLiteral("play midi")), int(TunePlayer::NotOpen));
        QVERIFY(!seq.isPlaying());
        QVERIFY(isSilent(rmsOf(*synth, 0.5)));
    }

    // A synthesizer without a SoundFont takes the tune all the same, silently, and nothing
    // fails on the way.
    void withoutSoundFont()
    {
        BuiltInSynth::Options o;
        o.output = BuiltInSynth::Output::Offline;
        // No file exists at this path, so the synth has nothing to sound with.
        o.soundFont = dir.filePath(QStringLiteral("none.sf2"));
        auto synth = BuiltInSynth::create(o);
        QVERIFY(!synth->canSound());
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        for (const QString &c :
                {openCommand(chord), QStringLiteral("play midi"), QStringLiteral("stop midi"),
                        QStringLiteral("play midi"), QStringLiteral("close midi")})
            QVERIFY2(mci.send(c) == 0, qPrintable(c + u' ' + mci.lastError()));
    }

    // The endless file plays on past its own end until the cap, then ends silent, once.
    void endlessFileEndsAtTheCap()
    {
        auto synth = offlineSynth();
        // The clock starts at 0, so endsAtMs reads as the cap itself.
        ManualClock clock(0);
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QSignalSpy ended(&seq, &TunePlayer::ended);
        QCOMPARE(mci.send(openCommand(hanging)), 0);
        // The file ends at tick 480, one quarter at 500000 microseconds, so 500 ms; the cap is
        // larger and holds the play past that point.
        QCOMPARE(seq.lengthMs(), 500);
        QCOMPARE(seq.capMs(), 2500);
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        QCOMPARE(seq.endsAtMs(), 2500);

        // Four seconds of audio render while the clock stays at 0: rendering alone never ends the
        // play, only poll against the clock does.
        const double held = rmsOf(*synth, 4.0);
        QVERIFY(held > audible); // far past the file's end, still sounding
        // One millisecond short of the cap the tune keeps playing; reaching the cap stops it and
        // emits ended exactly once.
        clock.set(2499);
        seq.poll();
        QVERIFY(seq.isPlaying());
        QCOMPARE(ended.count(), 0);
        clock.set(2500);
        seq.poll();
        QVERIFY(!seq.isPlaying());
        QCOMPARE(ended.count(), 1);
        rmsOf(*synth, reverbTail);
        const double after = rmsOf(*synth, 0.5);
        QVERIFY2(isSilent(after, held),
                qPrintable(QStringLiteral("%1 after %2").arg(after).arg(held)));
        // A further poll after the end emits nothing more.
        seq.poll();
        QCOMPARE(ended.count(), 1);
        QVERIFY(seq.isOpen()); // ended, not closed: "play midi" starts it again
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        // The replay starts at the clock's 2500, so it ends at 2500 + 2500.
        QCOMPARE(seq.endsAtMs(), 5000);
    }

    // The sequencer's own timer ends a play too, from the clock it was given.
    void timerEndsThePlay()
    {
        auto synth = offlineSynth();
        SteadyClock clock;
        TunePlayer::Options o;
        // With no margin the cap is the file's own 500 ms, since the default ceiling is at least
        // the 2500 shown in endlessFileEndsAtTheCap.
        o.marginMs = 0;
        TunePlayer seq(*synth, clock, o);
        TuneCommands mci(seq);
        QSignalSpy ended(&seq, &TunePlayer::ended);
        QCOMPARE(mci.send(openCommand(hanging)), 0);
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        // wait runs the event loop, which lets the player's timer fire against the steady clock.
        QVERIFY(ended.wait(5000));
        QVERIFY(!seq.isPlaying());
        QVERIFY(clock.nowMs() >= seq.endsAtMs());
    }

    void length_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("ms");
        // A note from tick 0 to 960 on channel 1 at the default tempo: two quarters of 500 ms, so
        // 1000 ms.
        const QByteArray note =
                smf::track({ev(0, {0x91, 60, 100}), ev(960, {0x81, 60, 0}), smf::endOfTrack()});
        QTest::newRow("no tempo: 120 a minute") << smf::file(480, {note}) << qint64(1000);
        QTest::newRow("tempo in the first track, notes in another")
                << smf::file(480, {smf::track({smf::tempo(0, 1000000), smf::endOfTrack()}), note})
                << qint64(2000);
        // Division 96: ticks 0 to 192 are two quarters at 500 ms, then ticks 192 to 480 are three
        // quarters at 250 ms, 1750 in all. The tempo track ending at tick 288 does not cut the
        // length short.
        QTest::newRow("tempo change half way") << smf::file(96,
                {smf::track({smf::tempo(0, 500000), smf::tempo(192, 250000), smf::endOfTrack(96)}),
                        smf::track(
                                {ev(0, {0x90, 60, 1}), ev(480, {0x80, 60, 0}), smf::endOfTrack()})})
                                               << qint64(1000 + 750);
        // 480 ticks at the later tempo of 500000 make 500 ms, not the 2000 that the first tempo
        // would give.
        QTest::newRow("tempo changes at the same tick, last wins") << smf::file(480,
                {smf::track({smf::tempo(0, 2000000), smf::tempo(0, 500000), smf::endOfTrack(480)})})
                                                                   << qint64(500);
        // The track ends at 480 + 1440 = 1920 ticks, four quarters, 2000 ms.
        QTest::newRow("end of track after the last note counts") << smf::file(480,
                {smf::track({ev(0, {0x90, 60, 1}), ev(480, {0x80, 60, 0}), smf::endOfTrack(1440)})})
                                                                 << qint64(2000);
        // The sysex length byte covers the five bytes after it, and the later notes rely on
        // running status. The last event is at tick 720, 1.5 quarters, 750 ms.
        QTest::newRow("running status and a sysex") << smf::file(480,
                {smf::track({ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                        ev(0, {0x90, 60, 100}), ev(240, {62, 100}), ev(240, {60, 0}),
                        ev(240, {62, 0}), smf::endOfTrack()})})
                                                    << qint64(750);
        // 4800 ticks of rest before the end make ten quarters, 5000 ms. The bytes after the end of
        // track inside the chunk add nothing.
        QTest::newRow("format 0, rests and bytes after the end of track")
                << smf::file(480, {smf::chunk("MTrk", ev(4800, {0xFF, 0x2F, 0x00}) + "garbage")}, 0)
                << qint64(5000);
    }

    void length()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, ms);
        const auto checked = inspectMidiFile(bytes);
        QVERIFY2(checked, qPrintable(checked ? QString() : checked.problem().detail(0)));
        const MidiFileFacts &f = checked.value();
        QCOMPARE(f.lengthMs, ms);

        // The cap of a play is that length plus the margin, within the ceiling.
        QTemporaryDir here;
        auto synth = offlineSynth();
        ManualClock clock;
        TunePlayer::Options o;
        o.marginMs = 300;
        o.ceilingMs = 1900;
        TunePlayer seq(*synth, clock, o);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(write(here, QStringLiteral("t.mid"), bytes))), 0);
        // A length of 1000 ms gives a cap of 1300; lengths of 2000 and 5000 are held to the 1900
        // ceiling.
        QCOMPARE(seq.capMs(), std::min<qint64>(ms + 300, 1900));
    }

    // Whatever FluidSynth could misread, loop on, or read past a track is refused up front.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray ok = smf::track({ev(0, {0x90, 60, 100}), smf::endOfTrack(480)});
        QTest::newRow("empty") << QByteArray();
        // Ten of the header's fourteen bytes.
        QTest::newRow("header only, cut") << smf::header(1, 1, 480).left(10);
        // A header chunk of eight bytes, two more than the fixed six.
        QTest::newRow("header longer than six")
                << smf::chunk("MThd", smf::be(1, 2) + smf::be(1, 2) + smf::be(480, 2) + "xx") + ok;
        QTest::newRow("format 3") << smf::file(480, {ok}, 3);
        QTest::newRow("no tracks") << smf::file(480, {});
        // The top bit set selects the SMPTE time-code form of division.
        QTest::newRow("time code division") << smf::file(0xE728, {ok});
        QTest::newRow("zero division") << smf::file(0, {ok});
        // The header promises two tracks, but only one follows.
        QTest::newRow("fewer tracks than the header says") << smf::header(1, 2, 480) + ok;
        QTest::newRow("unknown chunk")
                << smf::header(1, 1, 480) + smf::chunk("XFIH", ok.mid(8)) + ok;
        QTest::newRow("looping chunk") << loopingChunkFile();
        // Drops the last three bytes, so the track chunk's length reaches past the end of the
        // file.
        QTest::newRow("track longer than the file") << smf::file(480, {ok}).chopped(3);
        QTest::newRow("event across the track's end")
                << smf::file(480, {smf::chunk("MTrk", ev(0, {0x90, 60}))}) + QByteArray(1, 100);
        // A data byte with no status before it to run on.
        QTest::newRow("data byte first") << smf::file(480, {smf::track({ev(0, {60, 100})})});
        QTest::newRow("status inside a message")
                << smf::file(480, {smf::track({ev(0, {0x90, 0x90, 100})})});
        QTest::newRow("five-byte delta") << smf::file(
                480, {smf::chunk("MTrk", QByteArray("\x81\x81\x81\x81\x01\x90\x3c\x40", 8))});
        QTest::newRow("tempo of two bytes")
                << smf::file(480, {smf::track({ev(0, {0xFF, 0x51, 0x02, 0x07, 0xA1})})});
        QTest::newRow("tempo zero")
                << smf::file(480, {smf::track({smf::tempo(0, 0), smf::endOfTrack()})});
        QTest::newRow("system common byte") << smf::file(480, {smf::track({ev(0, {0xF2, 1, 2})})});
        QTest::newRow("sysex longer than its track")
                << smf::file(480, {smf::chunk("MTrk", ev(0, {0xF0, 0x40, 0x01}))});
        // Every track is valid; only the count of 129 is at issue.
        QTest::newRow("too many tracks") << smf::header(1, 129, 480) + ok.repeated(129);
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        const auto f = inspectMidiFile(bytes);
        QVERIFY(!f);
        // Either code is accepted, and the problem must carry a description.
        QVERIFY(f.problem().code == ProblemCode::MidiFileBroken
                || f.problem().code == ProblemCode::MidiFileNotMidi);
        QVERIFY(!f.problem().detail(0).isEmpty());
    }

    // The three demonstration tunes: readable, several instruments with drums, off the organ's
    // own channel 0, a little shorter than the organ's end window, and heard from the start.
    void shippedTunes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("windowStartMs");
        QTest::newRow("1") << QStringLiteral("1mid.mid") << qint64(197800);
        QTest::newRow("2") << QStringLiteral("2mid.mid") << qint64(229800);
        QTest::newRow("3") << QStringLiteral("3mid.mid") << qint64(231800);
    }

    void shippedTunes()
    {
        QFETCH(QString, name);
        QFETCH(qint64, windowStartMs);
        const QString path = shippedTune(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto checked = inspectMidiFile(bytes);
        QVERIFY2(checked, qPrintable(checked ? QString() : checked.problem().detail(0)));
        const MidiFileFacts &facts = checked.value();
        QCOMPARE(facts.format, 1);
        QVERIFY(facts.tracks >= 5);
        // Bit 9 is the tenth channel, the General MIDI drum channel; bit 0, the organ's channel 0,
        // must stay unused.
        QVERIFY(facts.channels & (1u << 9));
        QVERIFY(!(facts.channels & 1u));
        QVERIFY(qPopulationCount(facts.channels) >= 5);
        QVERIFY(!facts.hasSysEx);
        // The length must fall 2.5 to 4 seconds before the window start: for row 1, between 193800
        // and 195300 ms.
        QVERIFY2(facts.lengthMs >= windowStartMs - 4000 && facts.lengthMs <= windowStartMs - 2500,
                qPrintable(QString::number(facts.lengthMs)));

        // Public-domain melodies only: no line may play, in any key, the slow middle tune that
        // a 1989 arrangement added to Korobeiniki (E C D B C A G# B).
        const std::vector<int> added = {-4, 2, -3, 1, -3, -1, 3};
        const auto lines = smf::melodies(bytes);
        QVERIFY(lines[1].size() > 100); // the tune's own line, read back
        for (std::size_t channel = 0; channel < lines.size(); ++channel) {
            const std::vector<int> &line = lines[channel];
            std::vector<int> steps;
            // Comparing successive pitch differences finds a transposed copy as readily as the
            // original.
            for (std::size_t i = 1; i < line.size(); ++i)
                steps.push_back(line[i] - line[i - 1]);
            QVERIFY2(std::search(steps.begin(), steps.end(), added.begin(), added.end())
                            == steps.end(),
                    qPrintable(QStringLiteral("channel %1").arg(channel)));
        }

        auto synth = offlineSynth();
        ManualClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(path)), 0);
        // The cap must end the play before the window starts.
        QVERIFY(seq.capMs() < windowStartMs);
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        // Half the usual threshold, checked over the first half second and the two seconds after
        // it.
        QVERIFY(rmsOf(*synth, 0.5) > audible / 2);
        QVERIFY(rmsOf(*synth, 2.0) > audible / 2);
        QCOMPARE(mci.send(QStringLiteral("close midi")), 0);
    }

    // On a synthesizer rendering on its own thread, the stopped tune's player goes on running
    // until that thread can free it; none of its notes may be heard after the stop.
    void stopHoldsOnRenderThread()
    {
        const QString wav = dir.filePath(QStringLiteral("stop.wav"));
        const QString pulses = write(dir, QStringLiteral("pulses.mid"), pulsesFile());
        // Real-time rendering into a WAV file on the synth's own thread.
        BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
        o.wavFile = wav;
        // No reverb: a note that slips through after the stop stands out at once.
        o.settings = {QStringLiteral("synth.reverb.active=0")};
        auto synth = BuiltInSynth::create(o);
        QElapsedTimer sinceStart;
        // Timed from synth creation, which serves as the WAV file's time base when stoppedAt is
        // turned into a position in it.
        sinceStart.start();
        QVERIFY2(synth->canSound(), qPrintable(synth->problem()));
        SteadyClock clock;
        qint64 stoppedAt = 0;
        {
            // The player lives only inside this block, so it is destroyed before the synth it
            // refers to.
            TunePlayer seq(*synth, clock);
            TuneCommands mci(seq);
            QCOMPARE(mci.send(openCommand(pulses)), 0);
            QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
            // 16-bit stereo at 44.1 kHz, rendered in real time.
            const auto heldMs = [&wav] {
                // Bytes past the 44-byte header, at 176400 bytes a second: a file of 105884 bytes
                // holds 600 ms.
                return (QFileInfo(wav).size() - 44) * 1000 / (44100 * 4);
            };
            // Waits for at least 600 ms of pulses before stopping.
            QTRY_VERIFY_WITH_TIMEOUT(heldMs() >= 600, 10000);
            QCOMPARE(mci.send(QStringLiteral("stop midi")), 0);
            stoppedAt = sinceStart.elapsed();
            // The stretch measured after the stop is in the file.
            QTRY_VERIFY_WITH_TIMEOUT(heldMs() >= stoppedAt + 850, 10000);
        }
        synth.reset();
        // Both windows keep clear of the stop: 350 ms ending 50 ms before it, and 700 ms starting
        // 150 ms after it, which leaves room for decay and timing slack.
        const double before = rmsOf(wavStretch(wav, stoppedAt - 400, stoppedAt - 50));
        const double after = rmsOf(wavStretch(wav, stoppedAt + 150, stoppedAt + 850));
        QVERIFY2(before > audible, qPrintable(QString::number(before)));
        QVERIFY2(isSilent(after, before),
                qPrintable(QStringLiteral("%1 after %2").arg(after).arg(before)));
    }

    // With a synthesizer rendering on its own thread (here into a WAV file, in real time),
    // retired players are freed on that thread while the next tune plays.
    void renderThreadFreesRetiredPlayers()
    {
        BuiltInSynth::Options o = testSynthOptions(BuiltInSynth::Output::WavFile);
        o.wavFile = dir.filePath(QStringLiteral("threaded.wav"));
        auto synth = BuiltInSynth::create(o);
        QVERIFY2(synth->canSound(), qPrintable(synth->problem()));
        SteadyClock clock;
        TunePlayer seq(*synth, clock);
        TuneCommands mci(seq);
        QCOMPARE(mci.send(openCommand(chord)), 0);
        // Four plays, each stopped 30 ms in, so that at least one stopped player is left waiting
        // for the render thread.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
            QTest::qWait(30); // a short real-time play, which the render thread takes up
            QCOMPARE(mci.send(QStringLiteral("stop midi")), 0);
        }
        QVERIFY(seq.retiredPlayers() >= 1);
        QCOMPARE(mci.send(QStringLiteral("play midi")), 0);
        // The new play keeps the render thread busy, and every retired player must be freed within
        // 3 s.
        QTRY_COMPARE_WITH_TIMEOUT(seq.retiredPlayers(), 0, 3000);
        QCOMPARE(mci.send(QStringLiteral("close midi")), 0);
    }
};

KALIDON_TEST_GUILESS_MAIN(TestSequencer)
#include "test_sequencer.moc"

// Playback on the manual clock: order of steps, pauses, tempo, repeats and stopping.
#include "recording/save_load.h"
#include "rig.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;
using kalidon::test::Rig;

namespace {
// Keys 24, 26, 28 on preset 0, 350 ms and 400 ms apart; the first delay is never waited.
const QByteArray example = "98765\r\n0\r\n24\r\n350\r\n0\r\n26\r\n400\r\n0\r\n28\r\n\r\n";
} // namespace

class TestRecordingPlayer : public QObject
{
    Q_OBJECT

private slots:
    void pausesAreTheGapsOverTheTempo_data();
    void pausesAreTheGapsOverTheTempo();
    void eachRecordReleasesThenPresses();
    void tempoIsReadBeforeEveryPause();
    void repeatMode_data();
    void repeatMode();
    void repeatPicksUpAFileLoadedDuringAPass();
    void stopDuringAPause();
    void savedFilePlaysLikeTheWorkingFile();
    void missingFileReturnsToIdle();
    void aStalledMachineDoesNotBurstNotes();
    void lastNoteRingsLikeTheOthers_data();
    void lastNoteRingsLikeTheOthers();
    void stopSilencesTheRingingLastNote();
};

void TestRecordingPlayer::pausesAreTheGapsOverTheTempo_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("tempo 1") << example << 1 << QStringList{"0:24", "350:26", "750:28"};
    QTest::newRow("tempo 2") << example << 2 << QStringList{"0:24", "175:26", "375:28"};
    QTest::newRow("tempo 30") << example << 30 << QStringList{"0:24", "12:26", "25:28"};
    // delay ÷ tempo rounds halves to the even neighbour: 125/2 → 62, 375/2 → 188.
    QTest::newRow("halves to even")
            << QByteArray("0\r\n0\r\n24\r\n125\r\n0\r\n26\r\n375\r\n0\r\n28\r\n") << 2
            << QStringList{"0:24", "62:26", "250:28"};
    // A counter wrap or a hand edit: negative gaps do not wait, huge ones wait 60 s at most.
    QTest::newRow("clamped gaps") << QByteArray(
            "0\r\n0\r\n24\r\n-350\r\n0\r\n26\r\n4294967000\r\n0\r\n28\r\n"
            "99999999999999999999999\r\n0\r\n30\r\n")
                                  << 1 << QStringList{"0:24", "0:26", "60000:28", "120000:30"};
    QTest::newRow("tempo 0 counts as 1") << example << 0 << QStringList{"0:24", "350:26", "750:28"};
}

void TestRecordingPlayer::pausesAreTheGapsOverTheTempo()
{
    QFETCH(QByteArray, file);
    QFETCH(int, tempo);
    QFETCH(QStringList, heard);
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), file));
    r.target.speed = tempo;
    r.player.play();
    // The first note sounds inside the click, whatever the first delay says.
    QCOMPARE(r.noteOns(1000).value(0), heard.first());
    QVERIFY(r.player.isPlaying());
    r.scheduler.runAll();
    QCOMPARE(r.noteOns(1000), heard);
    QVERIFY(!r.player.isPlaying());
    QVERIFY(!r.anyKeyPressed());
}

void TestRecordingPlayer::eachRecordReleasesThenPresses()
{
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), "0\r\n5\r\n24\r\n100\r\n0\r\n26\r\n\r\n"));
    r.organ.setChannel(3);
    r.player.play();
    QVERIFY(r.organ.isPressed(24));
    QCOMPARE(r.organ.currentChannel(), 5);
    r.scheduler.runAll();
    QStringList expected{"B0 00 00", "C0 19 00", "90 2C 64", // preset 5 is program 25
            "80 2C 00", "B0 00 00", "C0 00 00", "90 2E 64", // released before the next press
            "80 2E 00"}; // and the last note released at the end
    for (int channel = 0; channel < 16; ++channel)
        expected << QStringLiteral("B%1 78 00").arg(channel, 0, 16).toUpper()
                 << QStringLiteral("B%1 7B 00").arg(channel, 0, 16).toUpper();
    QCOMPARE(r.ports.bytes(), expected);
}

void TestRecordingPlayer::tempoIsReadBeforeEveryPause()
{
    Rig r;
    QVERIFY(Rig::write(
            r.recorder.workingFile(), "0\r\n0\r\n24\r\n400\r\n0\r\n26\r\n400\r\n0\r\n28\r\n\r\n"));
    r.player.play();
    // Moved during the first pause: that pause stays, the next one follows the new tempo.
    r.scheduler.advance(100);
    r.target.speed = 4;
    r.scheduler.runAll();
    QCOMPARE(r.noteOns(1000), (QStringList{"0:24", "400:26", "500:28"}));
}

void TestRecordingPlayer::repeatMode_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("allOffs");
    // Each pass ends with all notes off, and the playback once more.
    QTest::newRow("three times") << true << 3 << 3 << 4;
    QTest::newRow("ticked before any count was chosen") << true << 0 << 0 << 1;
    QTest::newRow("unticked ignores the count") << false << 3 << 1 << 1;
}

void TestRecordingPlayer::repeatMode()
{
    QFETCH(bool, ticked);
    QFETCH(int, count);
    QFETCH(int, passes);
    QFETCH(int, allOffs);
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), example));
    r.target.repeat = ticked;
    r.target.loops = count;
    r.playThrough();
    QStringList heard;
    // The last note of a pass rings for the middle gap (350 ms), then the next pass starts.
    for (int pass = 0; pass < passes; ++pass)
        heard << QString("%1:24").arg(1100 * pass) << QString("%1:26").arg(1100 * pass + 350)
              << QString("%1:28").arg(1100 * pass + 750);
    QCOMPARE(r.noteOns(1000), heard);
    QCOMPARE(r.allOffs(), allOffs);
    QCOMPARE(r.player.passesDone(), passes);
    QVERIFY(!r.player.isPlaying());
}

void TestRecordingPlayer::repeatPicksUpAFileLoadedDuringAPass()
{
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), example));
    const QString other = r.path("other.rec");
    QVERIFY(Rig::write(other, "0\r\n0\r\n40\r\n\r\n"));
    r.target.repeat = true;
    r.target.loops = 2;
    r.player.play();
    r.scheduler.advance(100);
    r.recorder.setCurrentPlaybackFile(other);
    r.target.loops = 3; // the count too is read before each pass
    r.scheduler.runAll();
    // A one-note recording has no gap to go by: its note rings the default time.
    QCOMPARE(r.noteOns(1000), (QStringList{"0:24", "350:26", "750:28", "1100:40", "1600:40"}));
}

void TestRecordingPlayer::stopDuringAPause()
{
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), example));
    QList<bool> states;
    connect(&r.player, &Player::playingChanged, [&](bool p) {
        states << p;
    });
    r.organ.pressKey(50); // the user holds a key of their own meanwhile
    r.player.playOrStop();
    r.scheduler.advance(400);
    QVERIFY(r.organ.isPressed(26));
    r.ports.clear();
    r.player.playOrStop();
    // Over at once, not after the pause: the button is idle and a new click would start anew.
    QCOMPARE(states, (QList<bool>{true, false}));
    QVERIFY(!r.organ.isPressed(26));
    QVERIFY(r.organ.isPressed(50));
    QVERIFY(r.ports.bytes().startsWith("80 2E 00"));
    QCOMPARE(r.allOffs(), 1);
    r.scheduler.advance(10'000);
    QVERIFY(r.noteOns(0).isEmpty());
    QCOMPARE(r.scheduler.pending(), 0u);

    r.player.playOrStop();
    QCOMPARE(r.noteOns(1000).size(), 1);
    QVERIFY(r.player.isPlaying());
}

void TestRecordingPlayer::savedFilePlaysLikeTheWorkingFile()
{
    Rig r;
    r.recorder.startRecording();
    r.strike(24, 100, 150);
    r.organ.setChannel(9);
    r.strike(20, 30, 70);
    r.organ.setChannel(0);
    r.strike(30);
    r.recorder.stopRecording();
    const QString saved = r.path("song.rec");
    QVERIFY(copyRecording(r.recorder.workingFile(), saved));
    QVERIFY(Rig::read(saved).endsWith("\r\n\r\n\r\n"));

    r.ports.clear();
    std::int64_t from = r.clock.nowMs();
    r.playThrough();
    const QStringList fromWorking = r.noteOns(from);
    QCOMPARE(fromWorking, (QStringList{"0:24", "250:20/9", "350:30"}));

    r.ports.clear();
    from = r.clock.nowMs();
    r.recorder.setCurrentPlaybackFile(saved);
    r.playThrough();
    QCOMPARE(r.noteOns(from), fromWorking);
    QCOMPARE(r.allOffs(), 1);
}

void TestRecordingPlayer::missingFileReturnsToIdle()
{
    Rig r;
    r.recorder.setCurrentPlaybackFile(r.path("gone.rec"));
    r.target.repeat = true;
    r.target.loops = 5;
    r.player.play();
    r.scheduler.runAll();
    QVERIFY(!r.player.isPlaying());
    QVERIFY(r.noteOns(0).isEmpty());
    // Before anything was recorded or loaded, the working file is the one played.
    Rig fresh;
    QVERIFY(Rig::write(fresh.recorder.workingFile(), example));
    fresh.playThrough();
    QCOMPARE(fresh.recorder.currentPlaybackFile(), fresh.recorder.workingFile());
    QCOMPARE(fresh.noteOns(1000).size(), 3);
}

void TestRecordingPlayer::aStalledMachineDoesNotBurstNotes()
{
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(),
            "0\r\n0\r\n24\r\n100\r\n0\r\n26\r\n100\r\n0\r\n28\r\n100\r\n0\r\n30\r\n\r\n"));
    r.player.play();
    r.clock.advance(5000); // the machine slept through the timers
    r.scheduler.runAll();
    QCOMPARE(r.noteOns(1000), (QStringList{"0:24", "5000:26", "5100:28", "5200:30"}));
}

void TestRecordingPlayer::lastNoteRingsLikeTheOthers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("ringMs");
    const QByteArray fourKeys =
            "0\r\n0\r\n24\r\n500\r\n0\r\n26\r\n500\r\n0\r\n28\r\n500\r\n0\r\n30\r\n\r\n";
    QTest::newRow("half a second apart") << fourKeys << 1 << 500;
    QTest::newRow("at tempo 2") << fourKeys << 2 << 250;
    // The middle gap, not the mean: one long wait does not hold the end.
    QTest::newRow("middle gap") << QByteArray(
            "0\r\n0\r\n24\r\n100\r\n0\r\n26\r\n9000\r\n0\r\n28\r\n"
            "120\r\n0\r\n30\r\n\r\n\r\n")
                                << 1 << 120;
    QTest::newRow("long gaps are held to 2 s")
            << QByteArray("0\r\n0\r\n24\r\n5000\r\n0\r\n30\r\n\r\n") << 1 << 2000;
    QTest::newRow("one note") << QByteArray("0\r\n0\r\n30\r\n\r\n") << 1 << 500;
}

void TestRecordingPlayer::lastNoteRingsLikeTheOthers()
{
    QFETCH(QByteArray, file);
    QFETCH(int, tempo);
    QFETCH(int, ringMs);
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), file));
    r.target.speed = tempo;
    r.player.play();
    for (int ms = 0; ms < 10'000 && !r.organ.isPressed(30); ++ms)
        r.scheduler.advance(1);
    QVERIFY(r.organ.isPressed(30));
    const std::int64_t pressedAt = r.clock.nowMs();
    r.ports.clear();
    r.scheduler.advance(ringMs - 1);
    QVERIFY2(r.ports.bytes().isEmpty(), "the last note was cut short");
    QVERIFY(r.player.isPlaying());
    r.scheduler.advance(1);
    QCOMPARE(r.ports.bytes().value(0), QString("80 32 00"));
    QCOMPARE(r.clock.nowMs() - pressedAt, ringMs);
    QVERIFY(!r.player.isPlaying());
    QVERIFY(!r.anyKeyPressed());
}

void TestRecordingPlayer::stopSilencesTheRingingLastNote()
{
    Rig r;
    QVERIFY(Rig::write(r.recorder.workingFile(), example));
    r.player.play();
    r.scheduler.advance(750 + 100);
    QVERIFY(r.organ.isPressed(28));
    r.ports.clear();
    r.player.stop();
    QVERIFY(r.ports.bytes().startsWith("80 30 00"));
    QCOMPARE(r.allOffs(), 1);
    QVERIFY(!r.player.isPlaying());
    QCOMPARE(r.scheduler.pending(), 0u);
}

KALIDON_TEST_MAIN(TestRecordingPlayer)
#include "test_recording_player.moc"

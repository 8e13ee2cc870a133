// The recorder inside the organ's press: what reaches the working file, byte for byte.
#include "recording/recording_file.h"
#include "rig.h"
#include "test_main.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace kalidon;
using kalidon::test::Rig;

class TestRecordingRecorder : public QObject
{
    Q_OBJECT

private slots:
    void recordThenStopAtOnceLeavesOneLineEnd();
    void theExampleRecordingByteForByte();
    void onlyFreshPressesAreRecorded();
    void chordRecordsEveryKey();
    void percussionIsRecordedAndPlayedOnItsChannel();
    void aNewRecordingStartsEmptyAndIsTheOneThatPlays();
    void failedWriteKeepsThePreviousFileAndTheNotes();
    void deferredRewriteComesAfterTheNote();
    void leftoversOfACrashAreRemovedAtStart();
};

void TestRecordingRecorder::recordThenStopAtOnceLeavesOneLineEnd()
{
    Rig r;
    r.strike(24, 50, 200); // played before: no trace of it in the new recording
    QVERIFY(r.recorder.startRecording());
    r.recorder.stopRecording();
    QCOMPARE(r.working(), QByteArray("\r\n"));
    QCOMPARE(r.recorder.currentPlaybackFile(), r.recorder.workingFile());

    QList<bool> states;
    connect(&r.player, &Player::playingChanged, [&](bool p) {
        states << p;
    });
    r.ports.clear();
    r.player.play();
    // Back to idle before the click returns, and nothing sounded.
    QCOMPARE(states, (QList<bool>{true, false}));
    QVERIFY(r.noteOns(0).isEmpty());
}

void TestRecordingRecorder::theExampleRecordingByteForByte()
{
    Rig r;
    // Nothing pressed since start: the first delay is the raw clock reading.
    r.clock.set(123456);
    r.recorder.startRecording();
    r.strike(24, 100, 250);
    QCOMPARE(r.working(), QByteArray("123456\r\n0\r\n24\r\n\r\n"));
    r.strike(26, 300, 100);
    r.strike(28);
    r.recorder.stopRecording();
    r.strike(30); // after the stop: not recorded
    QCOMPARE(r.working(),
            QByteArray("123456\r\n0\r\n24\r\n350\r\n0\r\n26\r\n400\r\n0\r\n28\r\n\r\n"));
    QCOMPARE(r.recorder.text() + "\r\n", r.working());
}

void TestRecordingRecorder::onlyFreshPressesAreRecorded()
{
    Rig r;
    r.strike(40, 10, 90);
    r.recorder.startRecording();
    r.organ.pressKey(24);
    // A held computer key repeats its press; a repeat adds nothing and restarts no timer.
    for (int i = 0; i < 5; ++i) {
        r.clock.advance(30);
        r.organ.pressKey(24);
    }
    r.organ.releaseKey(24);
    r.clock.advance(20);
    r.organ.pressKey(26);
    QCOMPARE(r.working(), QByteArray("100\r\n0\r\n24\r\n170\r\n0\r\n26\r\n\r\n"));
}

void TestRecordingRecorder::chordRecordsEveryKey()
{
    Rig r;
    r.recorder.startRecording();
    r.organ.pressKey(24);
    r.clock.advance(3);
    r.organ.pressKey(28);
    r.clock.advance(2);
    r.organ.pressKey(31);
    QCOMPARE(r.working().split('\n').mid(1),
            (QList<QByteArray>{
                    "0\r", "24\r", "3\r", "0\r", "28\r", "2\r", "0\r", "31\r", "\r", ""}));
}

void TestRecordingRecorder::percussionIsRecordedAndPlayedOnItsChannel()
{
    Rig r;
    r.recorder.startRecording();
    r.organ.setChannel(9); // a percussion button plays on preset 9
    r.organ.pressKey(16);
    r.organ.releaseKey(16);
    r.clock.advance(120);
    r.organ.setChannel(0);
    r.organ.pressKey(24);
    r.organ.releaseKey(24);
    r.recorder.stopRecording();
    QVERIFY(r.working().endsWith("\r\n9\r\n16\r\n120\r\n0\r\n24\r\n\r\n"));

    r.ports.clear();
    const std::int64_t from = r.clock.nowMs();
    r.playThrough();
    QCOMPARE(r.noteOns(from), (QStringList{"0:16/9", "120:24"}));
}

void TestRecordingRecorder::aNewRecordingStartsEmptyAndIsTheOneThatPlays()
{
    Rig r;
    r.recorder.startRecording();
    r.strike(24);
    r.recorder.stopRecording();
    const QString loaded = r.path("other.rec");
    QVERIFY(Rig::write(loaded, "0\r\n0\r\n30\r\n\r\n"));
    r.recorder.setCurrentPlaybackFile(loaded);

    r.recorder.startRecording();
    QCOMPARE(r.working(), QByteArray("\r\n"));
    QCOMPARE(r.recorder.currentPlaybackFile(), r.recorder.workingFile());
    QCOMPARE(Rig::read(loaded), QByteArray("0\r\n0\r\n30\r\n\r\n"));
}

void TestRecordingRecorder::failedWriteKeepsThePreviousFileAndTheNotes()
{
    Rig r;
    r.recorder.startRecording();
    r.strike(24, 10, 10);
    const QByteArray before = r.working();

    // A full disk, as far as this process can tell (root ignores permissions, not limits).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    r.organ.pressKey(26);
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(r.organ.isPressed(26));
    QVERIFY(r.noteOns(0).last().endsWith(":26"));
    QVERIFY(!r.recorder.lastError().isEmpty());
    QCOMPARE(r.working(), before);
    QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files), QStringList{"midi.rec"});

    // The next write that succeeds carries everything recorded so far.
    r.clock.advance(40);
    r.organ.pressKey(28);
    QVERIFY(r.recorder.lastError().isEmpty());
    QCOMPARE(r.working(), before.chopped(2) + "20\r\n0\r\n26\r\n40\r\n0\r\n28\r\n\r\n");
}

void TestRecordingRecorder::deferredRewriteComesAfterTheNote()
{
    Rig r;
    std::vector<std::function<void()>> later;
    auto recorder = std::make_unique<Recorder>(r.dir.path(), [&](std::function<void()> write) {
        later.push_back(std::move(write));
    });
    r.organ.onFreshPress = [&](int index) {
        // The file is not touched inside the press: the note sounds without waiting on the disk.
        recorder->recordPress(r.organ.noteTimer().elapsedMs(), r.organ.currentChannel(), index);
        QCOMPARE(r.working(), QByteArray("\r\n"));
    };
    recorder->startRecording();
    r.organ.pressKey(24);
    r.clock.advance(4);
    r.organ.pressKey(28);
    QCOMPARE(later.size(), 1u); // a chord shares one write
    later.front()();
    later.clear();
    QCOMPARE(r.working(), QByteArray("1000\r\n0\r\n24\r\n4\r\n0\r\n28\r\n\r\n"));

    // Stopping completes the file at once; a write left over after the recorder is gone is
    // harmless.
    r.organ.onFreshPress = [&](int index) {
        recorder->recordPress(7, 0, index);
    };
    r.organ.pressKey(31);
    recorder->stopRecording();
    QVERIFY(r.working().endsWith("\r\n7\r\n0\r\n31\r\n\r\n"));
    r.organ.pressKey(33);
    recorder.reset();
    for (auto &write : later)
        write();
}

void TestRecordingRecorder::leftoversOfACrashAreRemovedAtStart()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // What a write cut short leaves, and names that only look like it.
    const QStringList ours{"midi.rec.aB3xY9", "midi.rec.000000"};
    const QStringList others{"midi.rec", "midi.rec.abc", "midi.rec.abcdefg", "midi.rec.ab-cd_",
            "song.rec.aB3xY9", "xmidi.rec.aB3xY9", "MIDI.REC.aB3xY9"};
    for (const QString &name : ours + others)
        QVERIFY(Rig::write(folder.filePath(name), "0\r\n"));
    QVERIFY(folder.mkdir("sub"));
    QVERIFY(Rig::write(folder.filePath("sub/midi.rec.aB3xY9"), "0\r\n"));

    Recorder recorder(dir.path());
    QStringList left = folder.entryList(QDir::Files);
    left.sort();
    QStringList expected = others;
    expected.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFile::exists(folder.filePath("sub/midi.rec.aB3xY9")));
}

KALIDON_TEST_MAIN(TestRecordingRecorder)
#include "test_recording_recorder.moc"

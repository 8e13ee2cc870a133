// Recordings the recorder did not write: play what can be played, skip the rest, and come
// back to idle with no key held, whatever the file holds.
#include "recording/recording_file.h"
#include "recording/save_load.h"
#include "rig.h"
#include "test_main.h"

#include <QDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace kalidon;
using kalidon::test::Rig;

namespace {
QString fixture(const char *name)
{
    return QStringLiteral(KALIDON_RECORDING_FIXTURES "/") + QLatin1String(name);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

class TestRecordingBadInput : public QObject
{
    Q_OBJECT

private slots:
    void linesThatAreNoNumbers_data();
    void linesThatAreNoNumbers();
    void keysOutsideTheOrganLeaveTheUsersKeysAlone();
    void channelsOutsideThePresetsKeepTheLastPreset();
    void hugeFileIsStreamedAndKeepsTheWindowFree();
    void notAFileReturnsToIdle_data();
    void notAFileReturnsToIdle();
    void fileChangesWhilePlaying_data();
    void fileChangesWhilePlaying();
};

void TestRecordingBadInput::linesThatAreNoNumbers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("heard");
    // Records are read by position: a line that is empty or no number still takes its place.
    // "xx" is no key: nothing is pressed (not key 0); "zz" keeps preset 0; "ten" waits nothing.
    QTest::newRow("letters") << fixture("letters.rec") << QStringList{"350:26", "350:28"};
    // An empty gap waits nothing and an empty preset keeps the last one; neither shifts the
    // records after it (they would play 24, 0 with the lines dropped).
    QTest::newRow("empty lines") << fixture("empty_lines.rec")
                                 << QStringList{"0:24", "0:26", "400:28"};
    // Blanks only are an empty line; "x7" presses nothing; "-" alone is no preset.
    QTest::newRow("blanks and signs")
            << fixture("blanks_and_signs.rec") << QStringList{"0:24", "300:28"};
    QTest::newRow("other line ends")
            << fixture("other_line_ends.rec") << QStringList{"0:24", "350:26", "750:28"};
    QTest::newRow("cut short") << fixture("cut_short.rec") << QStringList{"0:24"};
    // "2<NUL>4" is not key 2, and no byte of a picture makes a note.
    QTest::newRow("binary") << fixture("binary.rec") << QStringList{};
}

void TestRecordingBadInput::linesThatAreNoNumbers()
{
    QFETCH(QString, file);
    QFETCH(QStringList, heard);
    Rig r;
    r.recorder.setCurrentPlaybackFile(file);
    r.playThrough();
    QCOMPARE(r.noteOns(1000), heard);
    QVERIFY(!r.player.isPlaying());
    QVERIFY(!r.anyKeyPressed());
    QCOMPARE(r.allOffs(), 1);
}

void TestRecordingBadInput::keysOutsideTheOrganLeaveTheUsersKeysAlone()
{
    Rig r;
    r.organ.pressKey(40); // held by the user through the whole playback
    r.ports.clear();
    r.recorder.setCurrentPlaybackFile(fixture("keys_out_of_range.rec"));
    r.playThrough();
    QCOMPARE(r.noteOns(1000), QStringList{"300:24"});
    // Releasing key 61 would have released every key, the user's among them.
    QVERIFY(r.organ.isPressed(40));
    QVERIFY(!r.ports.bytes().contains("80 3C 00"));
    QCOMPARE(r.target.releases, std::vector<int>{24});
}

void TestRecordingBadInput::channelsOutsideThePresetsKeepTheLastPreset()
{
    Rig r;
    r.recorder.setCurrentPlaybackFile(fixture("channels_out_of_range.rec"));
    r.playThrough();
    QCOMPARE(r.noteOns(1000), (QStringList{"0:24", "100:26", "200:28", "300:30"}));
    const QStringList programs = r.ports.bytes().filter(QRegularExpression("^C0"));
    QCOMPARE(programs, QStringList(4, "C0 19 00"));
    QCOMPARE(r.organ.currentChannel(), 5);
}

void TestRecordingBadInput::hugeFileIsStreamedAndKeepsTheWindowFree()
{
    Rig r;
    const QString path = r.path("huge.rec");
    {
        // 50 MB without a line end, then one good record.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray junk(1024 * 1024, 'x');
        for (int i = 0; i < 50; ++i)
            QCOMPARE(f.write(junk), junk.size());
        f.write("\r\n0\r\n24\r\n\r\n");
    }
    const long before = peakKilobytes();
    r.recorder.setCurrentPlaybackFile(path);
    r.player.play();
    // The click returns long before the file is read through: the window stays free.
    QVERIFY(r.player.isPlaying());
    QVERIFY(r.noteOns(0).isEmpty());
    const int steps = r.scheduler.runAll();
    QVERIFY(steps > 100);
    QCOMPARE(r.noteOns(1000), QStringList{"0:24"});
    QVERIFY(!r.player.isPlaying());
    QVERIFY2(peakKilobytes() - before < 16 * 1024, "the file was read into memory");

    // And a stop is heard at once, in the middle of it.
    r.ports.clear();
    r.player.play();
    r.scheduler.advance(0);
    r.player.stop();
    QVERIFY(!r.player.isPlaying());
    QCOMPARE(r.scheduler.pending(), 0u);
}

void TestRecordingBadInput::notAFileReturnsToIdle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    // Opening a pipe for reading would wait for a writer forever.
    QTest::newRow("pipe") << "pipe";
}

void TestRecordingBadInput::notAFileReturnsToIdle()
{
    QFETCH(QString, kind);
    Rig r;
    const QString path = r.path("odd.rec");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    r.recorder.setCurrentPlaybackFile(path);
    QList<bool> states;
    connect(&r.player, &Player::playingChanged, [&](bool p) {
        states << p;
    });
    r.player.play();
    QCOMPARE(states, (QList<bool>{true, false}));
    QVERIFY(r.noteOns(0).isEmpty());
}

void TestRecordingBadInput::fileChangesWhilePlaying_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("heard");
    // The pass that runs keeps what it opened; the next pass sees what is there now.
    QTest::newRow("removed") << "remove" << QStringList{"0:24", "100:26", "200:28"};
    // The second pass starts once the last note has rung its 100 ms.
    QTest::newRow("saved over") << "replace" << QStringList{"0:24", "100:26", "200:28", "300:40"};
}

void TestRecordingBadInput::fileChangesWhilePlaying()
{
    QFETCH(QString, change);
    QFETCH(QStringList, heard);
    Rig r;
    const QString path = r.path("song.rec");
    QVERIFY(Rig::write(path, "0\r\n0\r\n24\r\n100\r\n0\r\n26\r\n100\r\n0\r\n28\r\n\r\n"));
    r.recorder.setCurrentPlaybackFile(path);
    r.target.repeat = true;
    r.target.loops = 2;
    r.player.play();
    if (change == "remove") {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(Rig::write(r.recorder.workingFile(), "0\r\n0\r\n40\r\n"));
        QVERIFY(copyRecording(r.recorder.workingFile(), path));
    }
    r.scheduler.runAll();
    QCOMPARE(r.noteOns(1000), heard);
    QVERIFY(!r.player.isPlaying());
    QVERIFY(!r.anyKeyPressed());
}

KALIDON_TEST_MAIN(TestRecordingBadInput)
#include "test_recording_bad_input.moc"

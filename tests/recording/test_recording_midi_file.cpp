// A recording kept as a standard MIDI file: read back by an independent reader (mido), it
// must send what the player sends, at the same times, when it plays the same recording.
#include "organ/recording_files.h"
#include "rig.h"
#include "shell/problem_text.h"
#include "test_main.h"

#include <QProcess>
#include <QTest>

using namespace kalidon;
using kalidon::test::Rig;

namespace {
// Debian's own Python, where python3-mido is installed.
const QString python = QStringLiteral("/usr/bin/python3");
const QString reader = QStringLiteral(KALIDON_MIDI_FILE_READER);

// The file as the reader hears it: header, tempo, "ms bytes" lines, "end ms".
QStringList readBack(const QString &path)
{
    QProcess process;
    process.start(python, {reader, path});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
        return {QStringLiteral("reader failed: ")
                + QString::fromUtf8(process.readAllStandardError())};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString hex(std::uint32_t message)
{
    const int status = static_cast<int>(message & 0xFF);
    const int length = (status & 0xF0) == 0xC0 ? 2 : 3;
    QStringList bytes;
    for (int i = 0; i < length; ++i)
        bytes << QStringLiteral("%1")
                         .arg((message >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0'))
                         .toUpper();
    return bytes.join(' ');
}

// What the player sent from `from` on, as the reader prints it; the all-notes-off of the end
// of a playback is no part of the recording.
QStringList played(const Rig &r, std::int64_t from)
{
    QStringList out;
    for (const auto &s : r.ports.sent) {
        const std::uint32_t head = s.message & 0xFFF0;
        if (head == 0x78B0 || head == 0x7BB0)
            continue;
        out << QStringLiteral("%1 %2").arg(s.timeMs - from).arg(hex(s.message));
    }
    return out;
}
} // namespace

class TestRecordingMidiFile : public QObject
{
    Q_OBJECT

private slots:
    void soundsAsPlaybackDoes_data();
    void soundsAsPlaybackDoes();
    void recordedThisRun();
    void failedWriteIsTold();
};

void TestRecordingMidiFile::soundsAsPlaybackDoes_data()
{
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<int>("mixerProgram"); // -1: none
    QTest::addColumn<QString>("lastEvent"); // where the file ends

    QTest::newRow("presets, drums and the last note ringing the middle gap") << QByteArray(
            "700\r\n0\r\n10\r\n250\r\n9\r\n12\r\n100\r\n5\r\n40\r\n400\r\n5\r\n40\r\n"
            "\r\n") << -1 << "end 1000";
    // Gaps held to 0..60 s, the median held to 2 s; a bad channel keeps the preset before it,
    // a bad key plays nothing and a junk gap is no pause.
    QTest::newRow("hand-edited") << QByteArray(
            "5\r99\r3\r-40\r2\r61\r90000\r2\rjunk\r4000\r1\r7\r3000\r3\r8\r"
            "12345678901234567890123456789012345\r3\r9\r\r\r\r")
                                 << -1 << "end 69000";
    QTest::newRow("mixer instrument, drums stay drums")
            << QByteArray("0\n4\n30\n80\n9\n31\n80\n4\n32") << 40 << "end 240";
    QTest::newRow("one note rings the default")
            << QByteArray("0\r\n2\r\n5\r\n\r\n") << -1 << "end 500";
    QTest::newRow("empty") << QByteArray("\r\n") << -1 << "end 0";
}

void TestRecordingMidiFile::soundsAsPlaybackDoes()
{
    QFETCH(QByteArray, recording);
    QFETCH(int, mixerProgram);
    QFETCH(QString, lastEvent);
    Rig r;
    r.organ.setVolume(77);
    r.organ.setBass(31);
    r.organ.selectPreset(6);
    if (mixerProgram >= 0)
        r.organ.setMixerProgram(mixerProgram);
    QVERIFY(Rig::write(r.recorder.workingFile(), recording));

    const QString target = r.path("take.mid");
    const SaveResult saved = saveMidiFileTo(r.recorder, target, midiFileSettings(r.organ));
    QVERIFY2(saved.written, qPrintable(saved.error));

    r.ports.clear();
    const std::int64_t from = r.clock.nowMs();
    r.playThrough();
    const QStringList expected = QStringList{"header 0 1 500", "tempo 500000"} + played(r, from)
            + QStringList{lastEvent};
    QCOMPARE(readBack(target), expected);
}

void TestRecordingMidiFile::recordedThisRun()
{
    Rig r;
    r.recorder.startRecording();
    r.strike(24, 50, 150);
    r.organ.selectPreset(9);
    r.strike(26, 30, 300);
    r.organ.selectPreset(1);
    r.strike(28);
    r.recorder.stopRecording();
    // What was played stays what the file holds, even when the working file is lost.
    QFile::remove(r.recorder.workingFile());

    const QString target = r.path("take.mid");
    QVERIFY(saveMidiFileTo(r.recorder, target, midiFileSettings(r.organ)).written);
    const QString v = QString::number(r.organ.volume(), 16).toUpper();
    QCOMPARE(readBack(target),
            (QStringList{"header 0 1 500", "tempo 500000",
                    // preset 0: piano on channel 0
                    "0 B0 00 00", "0 C0 00", "0 90 2C " + v,
                    // preset 9: its program change on channel 0, the drum on channel 9
                    "200 80 2C 00", "200 B0 00 00", "200 C0 09", "200 99 2E " + v,
                    // preset 1: program 10
                    "530 89 2E 00", "530 B0 00 00", "530 C0 0A", "530 90 30 " + v,
                    // the middle of the gaps 200 and 330
                    "730 80 30 00", "end 730"}));
}

void TestRecordingMidiFile::failedWriteIsTold()
{
    Rig r;
    QStringList told;
    r.recorder.setReporter([&](const Problem &problem) {
        told << problemText(problem);
    });
    const QString target = r.path("no such folder/take.mid");
    const SaveResult saved = saveMidiFileTo(r.recorder, target, midiFileSettings(r.organ));
    QVERIFY(!saved.written && !saved.cancelled);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().startsWith(QStringLiteral("השמירה נכשלה")), qPrintable(told.front()));
    QVERIFY(!QFile::exists(target));
}

KALIDON_TEST_MAIN(TestRecordingMidiFile)
#include "test_recording_midi_file.moc"

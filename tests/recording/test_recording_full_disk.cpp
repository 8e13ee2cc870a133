// Writes that fail for real: a small disk that fills up and a read-only one, mounted in a
// mount namespace of this test alone, so nothing is left mounted whatever happens.
#include "midi/builtin_synth.h"
#include "organ/recording_files.h"
#include "organ/sound_export.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"
#include "shell/problem_text.h"
#include "test_main.h"
#include "test_sound_font.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace kalidon;

namespace {
// Why no disk of our own can be mounted here; empty when it can.
QString mountProblem;

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return ok;
}

// Before any thread starts: root only needs a mount namespace; anyone else gets one inside
// a user namespace of their own, where they may mount a tmpfs.
QString enterPrivateMounts()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
                || !writeText(
                        "/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
            return QStringLiteral("cannot map the user into its namespace");
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// A 64 KB disk mounted on a scratch folder, gone with this object.
struct SmallDisk
{
    QTemporaryDir dir;
    bool mounted = false;

    SmallDisk()
    {
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0UL,
                          "size=64k")
                == 0;
    }

    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }

    QString path() const { return dir.path(); }

    QString filePath(const QString &name) const { return dir.filePath(name); }

    bool makeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr)
                == 0;
    }
};

// Fills the disk to the last byte with one file, which can be removed to make room again.
bool fill(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("filler")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    while (f.write(block) == block.size()) { }
    const QByteArray byte(1, 'x');
    while (f.write(byte) == 1) { }
    return true;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file but the one that fills the disk.
QStringList files(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

// Answers the save dialog with one path, of the type at that index of the dialog's list.
DialogRunner answer(const QString &path, int type = 0)
{
    return [path, type](const DialogRequest &request) {
        if (request.chosenType)
            *request.chosenType = type;
        return QStringList{path};
    };
}

const QString diskFull = QStringLiteral("הדיסק מלא");
} // namespace

class TestRecordingFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordingOnAFullDiskIsKeptAndSavedElsewhere();
    void saveOnAFullOrReadOnlyDiskIsTold_data();
    void saveOnAFullOrReadOnlyDiskIsTold();
    void audioFileOnAFullDiskIsToldOnce();
    void audioFileOnADiskFullAtStartLeavesNoFile();
};

void TestRecordingFullDisk::init()
{
    if (!mountProblem.isEmpty())
        QSKIP(qPrintable(
                QStringLiteral("no small disk can be mounted here (%1)").arg(mountProblem)));
}

void TestRecordingFullDisk::recordingOnAFullDiskIsKeptAndSavedElsewhere()
{
    SmallDisk program;
    QTemporaryDir elsewhere;
    QVERIFY(program.mounted);
    QVERIFY(fill(program.path()));
    QStringList told;
    Recorder recorder(program.path());
    recorder.setReporter([&](const Problem &problem) {
        told << problemText(problem);
    });

    QVERIFY(!recorder.startRecording());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(diskFull), qPrintable(told.front()));
    QVERIFY(told.front().contains(QStringLiteral("midi.rec")));
    // Every note tries again, and the failure that goes on is told only once.
    QVERIFY(!recorder.recordPress(5, 0, 24));
    QVERIFY(!recorder.recordPress(350, 0, 26));
    QVERIFY(!recorder.recordPress(400, 3, 28));
    QCOMPARE(told.size(), 1);
    QCOMPARE(files(program.path()), QStringList());

    // Saved to another disk: every note, from memory, in the file's own format.
    FileDialogs dialogs(answer(QDir(elsewhere.path()).filePath(QStringLiteral("song"))));
    const SaveResult saved = saveRecording(dialogs, nullptr, recorder);
    QVERIFY2(saved.written, qPrintable(saved.error));
    QCOMPARE(read(QDir(elsewhere.path()).filePath(QStringLiteral("song.rec"))),
            QByteArray("5\r\n0\r\n24\r\n350\r\n0\r\n26\r\n400\r\n3\r\n28\r\n\r\n\r\n"));
    QCOMPARE(told.size(), 1);

    // Room again: the next note writes everything; a new failure after that is told anew.
    QVERIFY(QFile::remove(QDir(program.path()).filePath(QStringLiteral("filler"))));
    QVERIFY(recorder.recordPress(100, 0, 30));
    QCOMPARE(read(recorder.workingFile()),
            QByteArray("5\r\n0\r\n24\r\n350\r\n0\r\n26\r\n400\r\n3\r\n28\r\n"
                       "100\r\n0\r\n30\r\n\r\n"));
    QCOMPARE(told.size(), 1);
    QVERIFY(fill(program.path()));
    QVERIFY(!recorder.recordPress(100, 0, 32));
    QCOMPARE(told.size(), 2);
    // The file on disk is the last complete one, never a part of a write.
    QVERIFY(read(recorder.workingFile()).endsWith("\r\n0\r\n30\r\n\r\n"));
    QCOMPARE(files(program.path()), QStringList{QStringLiteral("midi.rec")});
}

void TestRecordingFullDisk::saveOnAFullOrReadOnlyDiskIsTold_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");
    // The dialog's type: 0 a recording file, 2 and on the sound files, rendered meanwhile.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const QString readOnly = QStringLiteral("הדיסק מוגן מפני כתיבה");
    QTest::newRow("full") << false << diskFull << 0 << "old.rec";
    QTest::newRow("read-only") << true << readOnly << 0 << "old.rec";
    QTest::newRow("WAV, full") << false << diskFull << 2 << "old.wav";
    QTest::newRow("WAV, read-only") << true << readOnly << 2 << "old.wav";
    QTest::newRow("FLAC, full") << false << diskFull << 3 << "old.flac";
}

void TestRecordingFullDisk::saveOnAFullOrReadOnlyDiskIsTold()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    QFETCH(int, type);
    QFETCH(QString, name);
    QTemporaryDir program;
    SmallDisk target;
    QVERIFY(target.mounted);
    const QString old = QDir(target.path()).filePath(name);
    {
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0\r\n0\r\n40\r\n\r\n\r\n");
    }
    if (readOnly) {
        QVERIFY(target.makeReadOnly());
    } else {
        QVERIFY(fill(target.path()));
    }
    QStringList told;
    Recorder recorder(program.path());
    recorder.setReporter([&](const Problem &problem) {
        told << problemText(problem);
    });
    recorder.startRecording();
    recorder.recordPress(0, 0, 24);
    QWidget owner;
    SoundExport sound(&owner);
    midi::BuiltInSynth::Options o;
    o.output = midi::BuiltInSynth::Output::Offline;
    o.soundFont = testSoundFont();
    const auto synth = midi::BuiltInSynth::create(o);
    sound.setSynth(synth.get());
    QSignalSpy rendered(&sound, &SoundExport::finished);
    FileDialogs dialogs(answer(old, type));
    const SaveResult saved = saveRecording(dialogs, nullptr, recorder, {}, &sound);
    QVERIFY(!saved.cancelled);
    if (type >= 2) {
        QVERIFY(rendered.wait(60000));
        QCOMPARE(rendered.front().at(0).toBool(), false);
    }
    QVERIFY(!saved.written);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(reason), qPrintable(told.front()));
    QVERIFY(told.front().contains(name));
    // The file that was there is whole, and nothing of the failed write is left.
    QCOMPARE(read(old), QByteArray("0\r\n0\r\n40\r\n\r\n\r\n"));
    QCOMPARE(files(target.path()), QStringList{name});
}

void TestRecordingFullDisk::audioFileOnAFullDiskIsToldOnce()
{
    SmallDisk disk;
    QVERIFY(disk.mounted);
    const QString wav = QDir(disk.path()).filePath(QStringLiteral("played.wav"));

    // Told on the rendering thread, for the program to pass on to the terminal.
    std::mutex toldMutex;
    QStringList told;
    QString problem;
    {
        midi::BuiltInSynth::Options o;
        o.output = midi::BuiltInSynth::Output::WavFile;
        o.wavFile = wav;
        o.soundFont = testSoundFont();
        o.renderStopped = [&](const QString &why) {
            std::lock_guard lock(toldMutex);
            told << why;
        };
        auto synth = midi::BuiltInSynth::create(o);
        // 64 KB hold about a third of a second of sound.
        QTRY_VERIFY_WITH_TIMEOUT(synth->problem().contains(QStringLiteral("WAV")), 30000);
        problem = synth->problem();
        QTest::qWait(300); // no second complaint may come: time enough for one to
    }

    QVERIFY2(problem.contains(QStringLiteral("WAV")), qPrintable(problem));
    std::lock_guard lock(toldMutex);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(QStringLiteral("played.wav")), qPrintable(told.front()));
    QVERIFY2(told.front().contains(QStringLiteral("No space left on device")),
            qPrintable(told.front()));
}

void TestRecordingFullDisk::audioFileOnADiskFullAtStartLeavesNoFile()
{
    SmallDisk disk;
    QVERIFY(disk.mounted);
    QVERIFY(fill(disk.path()));
    const QString wav = QDir(disk.path()).filePath(QStringLiteral("played.wav"));
    midi::BuiltInSynth::Options o;
    o.output = midi::BuiltInSynth::Output::WavFile;
    o.wavFile = wav;
    o.soundFont = testSoundFont();
    auto synth = midi::BuiltInSynth::create(o);
    QVERIFY2(synth->problem().contains(QStringLiteral("No space left on device")),
            qPrintable(synth->problem()));
    QCOMPARE(files(disk.path()), QStringList());
}

KALIDON_TEST_FUNCTION
{
    mountProblem = enterPrivateMounts();
    QApplication app(argc, argv);
    TestRecordingFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recording_full_disk.moc"

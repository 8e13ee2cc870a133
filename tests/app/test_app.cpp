// The program as a user starts it: options, and a clean end on the desktop's signals.
#include "test_main.h"
#include "test_sound_font.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <vector>

using kalidon::testSoundFont;

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void relativePathsFromTheStartFolder_data();
    void relativePathsFromTheStartFolder();
    void installedProgramFindsItsData();
    void signalsEndItWithACompleteRecording_data();
    void signalsEndItWithACompleteRecording();
    void secondStartRefused_data();
    void secondStartRefused();
    void crashedProgramDoesNotBlockTheNext();
    void settingsThatAreNotAFile_data();
    void settingsThatAreNotAFile();
    void windowSizeTooBigForTheScreen();
};

namespace {
// Each program started here gets a runtime folder of its own, so it is never refused for
// another Kalidon that runs on this machine.
QString freshRuntimeFolder()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    return folders.back()->path();
}

QProcess *start(const QStringList &args,
        QObject *parent,
        const QString &program = QStringLiteral(KALIDON_BINARY),
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    auto *p = new QProcess(parent);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), freshRuntimeFolder());
    p->setProcessEnvironment(env);
    p->start(program, args);
    return p;
}

// Waits until the organ is up (its WAV file has grown past the header), then ends it as
// the desktop would.
bool runUntilPlaying(QProcess *p, const QString &wav)
{
    if (!p->waitForStarted(20000))
        return false;
    // Ended as soon as it plays or stops by itself; the checks below tell which.
    static_cast<void>(QTest::qWaitFor(
            [&] {
                return QFileInfo(wav).size() > 44 || p->state() == QProcess::NotRunning;
            },
            20000));
    ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
    return p->waitForFinished(20000) && p->exitStatus() == QProcess::NormalExit
            && p->exitCode() == 0 && QFileInfo(wav).size() > 44;
}
} // namespace

void TestApp::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // The version the splash, the about window and the tray show.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Kalidon 4.0\n";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--audio-file";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << "--synth-setting";
    QTest::newRow("help names the MIDI input") << QStringList{"--help"} << 0 << "--midi-in <NAME>";
    QTest::newRow("MIDI input without a name") << QStringList{"--midi-in"} << 2 << "midi-in";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "bogus";
    QTest::newRow("missing value") << QStringList{"--soundfont"} << 2 << "soundfont";
    QTest::newRow("stray argument") << QStringList{"stray"} << 2 << "stray";
    QTest::newRow("missing SoundFont")
            << QStringList{"--soundfont", "/nonexistent.sf2"} << 2 << "SoundFont";
    QTest::newRow("synth setting without value")
            << QStringList{"--synth-setting", "novalue"} << 2 << "NAME=VALUE";
    QTest::newRow("unknown synth setting")
            << QStringList{"--synth-setting", "synth.bogus=1"} << 2 << "synth.bogus";
    QTest::newRow("synth setting out of range")
            << QStringList{"--synth-setting", "synth.gain=99"} << 2 << "0 to 10";
    QTest::newRow("synth setting not a number")
            << QStringList{"--synth-setting", "synth.polyphony=many"} << 2 << "synth.polyphony";
    QTest::newRow("synth setting not one of its choices")
            << QStringList{"--synth-setting", "audio.driver=nonesuch"} << 2 << "alsa";
    const QStringList goodThenBad{
            "--synth-setting", "synth.gain=0.5", "--synth-setting", "audio.period-size=1"};
    QTest::newRow("bad synth setting after a good one") << goodThenBad << 2 << "audio.period-size";
}

// Whatever the options say, they are answered before any display is needed: on a terminal
// with none, help and version print, and a bad option is refused in one line.
void TestApp::options()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Stands in for "no display" where an empty platform name would be taken as the default.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess *p = start(args, this, QStringLiteral(KALIDON_BINARY), env);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), exitCode);
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2((out + err).contains(says), qPrintable(out + err));
    if (exitCode != 0) {
        QVERIFY(out.isEmpty());
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(err.startsWith(QLatin1String("kalidon: ")));
    }
}

void TestApp::relativePathsFromTheStartFolder_data()
{
    QTest::addColumn<bool>("folderFromEnvironment");
    QTest::newRow("--program-folder") << false;
    QTest::newRow("$KALIDON_PROGRAM_FOLDER") << true;
}

// A user in their own folder names files as the shell completes them: relative to there,
// not to the program folder.
void TestApp::relativePathsFromTheStartFolder()
{
    QFETCH(bool, folderFromEnvironment);
    QVERIFY2(QFileInfo(testSoundFont()).isFile(),
            qPrintable(QStringLiteral("no test SoundFont at %1").arg(testSoundFont())));
    QTemporaryDir dir;
    QVERIFY(QFile::link(testSoundFont(), dir.filePath(QStringLiteral("test.sf2"))));
    // The default notes file is copied from the data folder on the first run.
    const QByteArray notes = "from the data folder\r\n";
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
    {
        QFile f(dir.filePath(QStringLiteral("data/dvash.tav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(notes);
    }
    QStringList args{"--soundfont", "test.sf2", "--audio-file", "played.wav"};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KALIDON_PROGRAM_FOLDER"));
    env.insert(QStringLiteral("KALIDON_DATA_DIR"), QStringLiteral("data"));
    if (folderFromEnvironment)
        env.insert(QStringLiteral("KALIDON_PROGRAM_FOLDER"), QStringLiteral("program"));
    else
        args.append({"--program-folder", "program"});
    auto *p = new QProcess(this);
    p->setWorkingDirectory(dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), freshRuntimeFolder());
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KALIDON_BINARY), args);

    const QString wav = dir.filePath(QStringLiteral("played.wav"));
    const bool ran = runUntilPlaying(p, wav);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(ran, qPrintable(err));
    // It found the SoundFont, so it had nothing to complain of.
    QVERIFY2(!err.contains(QLatin1String("SoundFont")), qPrintable(err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("program/played.wav"))));
    QFile copied(dir.filePath(QStringLiteral("program/dvash.tav")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), notes);
}

// An install to any prefix finds its shipped data beside its program, not where the build
// was configured to put it.
void TestApp::installedProgramFindsItsData()
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(KALIDON_CMAKE),
            {"--install", QStringLiteral(KALIDON_BUILD_DIR), "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    const QString program = prefix.filePath(QStringLiteral("bin/kalidon"));
    const QString shipped = prefix.filePath(QStringLiteral("share/kalidon/dvash.tav"));
    QVERIFY(QFileInfo(program).isExecutable());
    QVERIFY(QFileInfo::exists(prefix.filePath(QStringLiteral("share/kalidon/effect/1mid.mid"))));

    // The default notes file comes from the data folder on the first run: mark the
    // installed one to tell it from the source tree's.
    const QByteArray marker = "installed copy\r\n";
    {
        QFile f(shipped);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(marker), qint64(marker.size()));
    }
    QTemporaryDir run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KALIDON_DATA_DIR"));
    QProcess *p = start({"--program-folder", run.filePath("program"), "--audio-file",
                                run.filePath("played.wav")},
            this, program, env);
    const bool ran = runUntilPlaying(p, run.filePath(QStringLiteral("played.wav")));
    QVERIFY2(ran, p->readAllStandardError().constData());
    QFile copied(run.filePath(QStringLiteral("program/dvash.tav")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), marker);
}

void TestApp::signalsEndItWithACompleteRecording_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    // A closed terminal: the last recorded note must not be lost either.
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestApp::signalsEndItWithACompleteRecording()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("played.wav"));
    QProcess *p = start({"--program-folder", dir.filePath("program"), "--audio-file", wav}, this);
    QVERIFY(p->waitForStarted(20000));
    // Until the organ has opened, the file is not there yet.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44, 20000);
    // Playing for a while (a quarter second of 16-bit stereo at 44.1 kHz) before the signal.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44 + 44100 * 4 / 4, 20000);
    ::kill(static_cast<pid_t>(p->processId()), signal);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);

    QFile f(wav);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(bytes.size() - 44));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("program/dvash.tav"))));
}

namespace {
// Made as the system makes one: the user's alone. Qt passes over any other.
bool makeRuntimeFolder(const QString &folder)
{
    return QDir().mkpath(folder)
            && QFile::setPermissions(
                    folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment withRuntimeFolder(const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    return env;
}

bool growing(const QString &wav)
{
    const qint64 before = QFileInfo(wav).size();
    return QTest::qWaitFor(
            [&] {
                return QFileInfo(wav).size() > before;
            },
            20000);
}
} // namespace

void TestApp::secondStartRefused_data()
{
    QTest::addColumn<bool>("sameRuntimeFolder");
    QTest::addColumn<bool>("sameProgramFolder");
    QTest::newRow("same user") << true << false;
    // Another session's runtime folder, or other settings: still one writer of midi.rec.
    QTest::newRow("same program folder") << false << true;
}

// A second start says so and ends without touching the running organ or its folder.
void TestApp::secondStartRefused()
{
    QFETCH(bool, sameRuntimeFolder);
    QFETCH(bool, sameProgramFolder);
    QTemporaryDir dir;
    for (const char *name : {"run1", "run2"})
        QVERIFY(makeRuntimeFolder(dir.filePath(QString::fromLatin1(name))));
    const QString wav1 = dir.filePath(QStringLiteral("first.wav"));
    const QString wav2 = dir.filePath(QStringLiteral("second.wav"));
    QProcess *first = start({"--program-folder", dir.filePath("program1"), "--audio-file", wav1},
            this, QStringLiteral(KALIDON_BINARY), withRuntimeFolder(dir.filePath("run1")));
    QVERIFY(first->waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav1).size() > 44, 20000);

    const QString secondFolder = dir.filePath(sameProgramFolder ? "program1" : "program2");
    QProcess *second = start({"--program-folder", secondFolder, "--audio-file", wav2}, this,
            QStringLiteral(KALIDON_BINARY),
            withRuntimeFolder(dir.filePath(sameRuntimeFolder ? "run1" : "run2")));
    QVERIFY(second->waitForStarted(20000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
            (said += second->readAllStandardError()).contains("already running"), 20000);
    // The refusal window waits for its button; nothing of the start-up ran behind it.
    QCOMPARE(second->state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(wav2));
    if (!sameProgramFolder)
        QVERIFY(!QFileInfo::exists(QDir(secondFolder).filePath(QStringLiteral("dvash.tav"))));
    ::kill(static_cast<pid_t>(second->processId()), SIGTERM);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(growing(wav1));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("program1/kalidon.lock"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("run1/kalidon.lock"))));
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    QVERIFY(first->waitForFinished(20000));
    QCOMPARE(first->exitCode(), 0);
    // Its locks go with it.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("program1/kalidon.lock"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("run1/kalidon.lock"))));
}

// A killed program leaves its locks behind; the next start takes them over at once.
void TestApp::crashedProgramDoesNotBlockTheNext()
{
    QTemporaryDir dir;
    QVERIFY(makeRuntimeFolder(dir.filePath(QStringLiteral("run"))));
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString wav = dir.filePath(QStringLiteral("played.wav"));
    const QProcessEnvironment env = withRuntimeFolder(dir.filePath(QStringLiteral("run")));
    QProcess *crashed = start({"--program-folder", program, "--audio-file", wav}, this,
            QStringLiteral(KALIDON_BINARY), env);
    QVERIFY(crashed->waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44, 20000);
    ::kill(static_cast<pid_t>(crashed->processId()), SIGKILL);
    QVERIFY(crashed->waitForFinished(20000));
    QVERIFY(QFileInfo::exists(QDir(program).filePath(QStringLiteral("kalidon.lock"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("run/kalidon.lock"))));

    QVERIFY(QFile::remove(wav));
    QProcess *next = start({"--program-folder", program, "--audio-file", wav}, this,
            QStringLiteral(KALIDON_BINARY), env);
    const bool ran = runUntilPlaying(next, wav);
    QVERIFY2(ran, next->readAllStandardError().constData());
}

void TestApp::settingsThatAreNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signalAfterMs"); // -1: once the organ plays
    QTest::newRow("a pipe") << "fifo" << -1;
    QTest::newRow("a folder") << "folder" << -1;
    QTest::newRow("a pipe, SIGTERM at once") << "fifo" << 0;
    QTest::newRow("a pipe, SIGTERM during start-up") << "fifo" << 150;
}

// The settings file is a pipe or a folder: the organ starts all the same, says so once, and
// leaves it as it is; SIGTERM ends it at any moment.
void TestApp::settingsThatAreNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(int, signalAfterMs);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Kalidon")));
    const QString settings = config + QStringLiteral("/Kalidon/Kalidon.conf");
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(settings));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    const QString wav = dir.filePath(QStringLiteral("played.wav"));
    QProcess *p = start({"--program-folder", dir.filePath("program"), "--audio-file", wav,
                                "--soundfont", testSoundFont()},
            this, QStringLiteral(KALIDON_BINARY), env);
    QVERIFY(p->waitForStarted(20000));
    if (signalAfterMs < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44, 20000);
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
                (said += p->readAllStandardError()).contains("settings file"), 20000);
        QCOMPARE(said.count("settings file"), 1);
    } else {
        QTest::qWait(signalAfterMs); // the moment of the signal is what each row varies
    }
    ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    if (signalAfterMs < 0) {
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(settings).constData(), &info), 0);
    QVERIFY(kind == u"fifo" ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    QCOMPARE(QDir(config + QStringLiteral("/Kalidon"))
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Kalidon.conf")});
    if (kind == u"folder")
        QVERIFY(QDir(settings).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The windows' size kept from a bigger screen: on this one (the offscreen platform's 800 x 600)
// the organ at 200 % would not fit, so it starts at the largest size that does, says so, and
// plays; the kept choice stays for the bigger screen.
void TestApp::windowSizeTooBigForTheScreen()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Kalidon")));
    const QString settings = config + QStringLiteral("/Kalidon/Kalidon.conf");
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[display]\nsize=200\n");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    const QString wav = dir.filePath(QStringLiteral("played.wav"));
    QProcess *p = start({"--program-folder", dir.filePath("program"), "--audio-file", wav,
                                "--soundfont", testSoundFont()},
            this, QStringLiteral(KALIDON_BINARY), env);
    QVERIFY(runUntilPlaying(p, wav));
    QVERIFY(p->readAllStandardError().contains("at 200% do not fit the screen; 100%"));
    QSettings kept(settings, QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("display/size")).toString(), QStringLiteral("200"));
}

KALIDON_TEST_MAIN(TestApp)
#include "test_app.moc"

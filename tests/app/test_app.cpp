// The program as a user starts it: options, and a clean end on the desktop's signals.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>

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
};

namespace {
QProcess *start(const QStringList &args,
        QObject *parent,
        const QString &program = QStringLiteral(KALIDON_BINARY),
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    auto *p = new QProcess(parent);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(wav).size() <= 44 && waited.elapsed() < 20000
            && p->state() != QProcess::NotRunning)
        QTest::qWait(50);
    ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
    return p->waitForFinished(20000) && p->exitStatus() == QProcess::NormalExit
            && p->exitCode() == 0 && QFileInfo(wav).size() > 44;
}

const QString timidity = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
} // namespace

void TestApp::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Kalidon ";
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
    if (!QFileInfo(timidity).isFile())
        QSKIP("needs timgm6mb-soundfont");
    QTemporaryDir dir;
    QVERIFY(QFile::link(timidity, dir.filePath(QStringLiteral("TimGM6mb.sf2"))));
    // The default notes file is copied from the data folder on the first run.
    const QByteArray notes = "from the data folder\r\n";
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
    {
        QFile f(dir.filePath(QStringLiteral("data/dvash.tav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(notes);
    }
    QStringList args{"--soundfont", "TimGM6mb.sf2", "--audio-file", "played.wav"};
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
    QTest::qWait(300);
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

QTEST_MAIN(TestApp)
#include "test_app.moc"

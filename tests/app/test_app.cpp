// The program as a user starts it: options, and a clean end on the desktop's signals.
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
    void signalsEndItWithACompleteRecording_data();
    void signalsEndItWithACompleteRecording();
};

namespace {
QProcess *start(const QStringList &args, QObject *parent)
{
    auto *p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KALIDON_BINARY), args);
    return p;
}
} // namespace

void TestApp::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Kalidon ";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--audio-file";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "bogus";
    QTest::newRow("missing SoundFont")
            << QStringList{"--soundfont", "/nonexistent.sf2"} << 2 << "SoundFont";
    QTest::newRow("bad synth setting")
            << QStringList{"--synth-setting", "novalue"} << 2 << "NAME=VALUE";
}

void TestApp::options()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QProcess *p = start(args, this);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError())
                    .contains(says));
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

// Coming up and going away: the instance locks, the splash and the refusal window, the organ
// shown after the splash, and power-off ending everything in order.
#include "display_server.h"
#include "program.h"
#include "shell/already_running_window.h"
#include "shell/instance_lock.h"
#include "shell/splash_window.h"
#include "test_main.h"
#include "test_sound_font.h"

#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <sys/stat.h>

using namespace kalidon;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whole: both sizes in the header agree with the file.
bool wavComplete(const QByteArray &bytes)
{
    return bytes.size() >= 44 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE"
            && qFromLittleEndian<quint32>(bytes.constData() + 4) == quint32(bytes.size() - 8)
            && qFromLittleEndian<quint32>(bytes.constData() + 40) == quint32(bytes.size() - 44);
}

// The key indices of a working recording, one record every three lines.
QList<int> recordedKeys(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    QList<int> keys;
    for (qsizetype i = 2; i < lines.size(); i += 3)
        keys.append(lines[i].trimmed().toInt());
    return keys;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void locks_data();
    void locks();
    void lockOfAnotherProgramTakenOver();
    void splashWindow();
    void alreadyRunningWindow_data();
    void alreadyRunningWindow();
    void organShownWhenTheSplashTimeIsUp_data();
    void organShownWhenTheSplashTimeIsUp();
    void powerOffEndsInOrder_data();
    void powerOffEndsInOrder();
    void unusableFilesAreToldOnce();
    void displayServerChoice_data();
    void displayServerChoice();
};

void TestStartup::initTestCase()
{
    // The options window's settings go to a test place, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

void TestStartup::locks_data()
{
    // A running program holds runtime folder "r1" and program folder "p1"; a second one
    // asks for these.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("starts");
    QTest::newRow("same user, another program folder") << "r1"
                                                       << "p2" << false;
    QTest::newRow("another runtime folder, same program folder") << "r2"
                                                                 << "p1" << false;
    QTest::newRow("no runtime folder, same program folder") << ""
                                                            << "p1" << false;
    QTest::newRow("same user, no program folder") << "r1"
                                                  << "" << false;
    QTest::newRow("nothing shared") << "r2"
                                    << "p2" << true;
    QTest::newRow("folders that cannot hold a lock") << "missing/r"
                                                     << "missing/p" << true;
}

void TestStartup::locks()
{
    QFETCH(QString, runtime);
    QFETCH(QString, program);
    QFETCH(bool, starts);
    QTemporaryDir dir;
    for (const char *name : {"r1", "r2", "p1", "p2", "p3"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
    const auto folder = [&dir](const QString &name) {
        return name.isEmpty() ? QString() : dir.filePath(name);
    };

    auto running = std::make_unique<InstanceLock>();
    QVERIFY(running->acquire(folder("r1"), folder("p1")));
    auto second = std::make_unique<InstanceLock>();
    QCOMPARE(second->acquire(folder(runtime), folder(program)), starts);
    if (!starts) {
        QVERIFY(second->heldLockPath().startsWith(dir.path()));
        QCOMPARE(second->holderPid(), QCoreApplication::applicationPid());
        // A refused start keeps nothing: its other folder stays free for a third.
        InstanceLock third;
        QVERIFY(third.acquire(runtime == "r1" ? folder("r2") : folder(runtime), folder("p3")));
    }
    // Once the running one ends, its folders are free again.
    second.reset();
    running.reset();
    InstanceLock next;
    QVERIFY(next.acquire(folder("r1"), folder("p1")));
}

// A crash leaves its lock behind, and its process id may by now belong to another program:
// such a lock is taken over at once, however young it is.
void TestStartup::lockOfAnotherProgramTakenOver()
{
    QTemporaryDir dir;
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(sleeper.waitForStarted());
    const QString lockPath = dir.filePath(QString::fromLatin1(InstanceLock::fileName));
    {
        QFile stale(lockPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(sleeper.processId()) + "\nkalidon\n"
                + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    InstanceLock lock;
    const bool taken = lock.acquire(dir.path(), QString());
    sleeper.kill();
    sleeper.waitForFinished();
    QVERIFY(taken);
    qint64 pid = 0;
    QString host, app;
    QVERIFY(QLockFile(lockPath).getLockInfo(&pid, &host, &app));
    QCOMPARE(pid, QCoreApplication::applicationPid());
}

void TestStartup::splashWindow()
{
    SplashWindow splash;
    QCOMPARE(splash.objectName(), QStringLiteral("Splash"));
    QCOMPARE(splash.size(), QSize(340, 227));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    const auto *product = splash.findChild<QLabel *>(QStringLiteral("productLine"));
    QVERIFY(product);
    QCOMPARE(product->text(), QStringLiteral("קלידון - זה הקול בשבילך"));
    QVERIFY(product->font().bold());
    QCOMPARE(product->width(), splash.width());
    QCOMPARE(product->palette().color(QPalette::WindowText), QColor(Qt::white));
    const QColor band = product->palette().color(QPalette::Window);
    QVERIFY(band.blue() > 2 * band.red() && band.blue() > 2 * band.green());
    const auto *version = splash.findChild<QLabel *>(QStringLiteral("versionLabel"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("גירסה 4.0"));
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("logo"))->pixmap().size(), QSize(112, 33));
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("icon"))->pixmap().size(), QSize(32, 32));

    // Its timer runs from the moment it is made, and tells once.
    const auto *timer = splash.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 500);
    QSignalSpy told(&splash, &SplashWindow::timeUp);
    QVERIFY(!splash.isTimeUp());
    QVERIFY(told.wait(5000));
    QVERIFY(splash.isTimeUp());
    QTest::qWait(700); // a second telling would come within this
    QCOMPARE(told.count(), 1);
}

void TestStartup::alreadyRunningWindow_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("אישור") << true;
    QTest::newRow("closed some other way") << false;
}

// Whichever way it closes, exec() returns and the program that showed it goes on to end.
void TestStartup::alreadyRunningWindow()
{
    QFETCH(bool, byButton);
    AlreadyRunningWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("FrmAlreadyOpened"));
    QCOMPARE(window.size(), QSize(240, 170));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags
            & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)));
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->pixmap().isNull()) {
            texts.append(label->text());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        } else {
            QCOMPARE(label->pixmap().size(), QSize(152, 63));
        }
    }
    QCOMPARE(texts,
            (QStringList{QStringLiteral("התוכנה קלידון - כבר פועלת במחשבך"),
                    QStringLiteral("לחץ על הצלמית בצד ימין למטה במסך")}));
    auto *ok = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&אישור"));

    QTimer::singleShot(0, &window, [&] {
        QVERIFY(window.isVisible());
        if (byButton)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            window.close();
    });
    window.exec();
    QCOMPARE(window.result(), byButton ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestStartup::organShownWhenTheSplashTimeIsUp_data()
{
    QTest::addColumn<bool>("builtLate");
    QTest::newRow("organ ready before the time is up") << false;
    // A slow machine may still be building the organ when the splash's time runs out.
    QTest::newRow("time up while the organ was built") << true;
}

void TestStartup::organShownWhenTheSplashTimeIsUp()
{
    QFETCH(bool, builtLate);
    QVERIFY2(QFileInfo(testSoundFont()).isFile(),
            qPrintable(QStringLiteral("no test SoundFont at %1").arg(testSoundFont())));
    QTemporaryDir dir;
    Options options;
    options.soundFont = testSoundFont();
    options.audioFile = dir.filePath(QStringLiteral("played.wav"));
    const Folders folders{dir.path(), Folders::locateData()};

    QPointer<SplashWindow> splash = new SplashWindow;
    splash->showAtOnce();
    QVERIFY(splash->isVisible());
    if (builtLate)
        QTRY_VERIFY(splash->isTimeUp());
    Program program(options, folders);
    program.quit = [] {};
    OrganWindow &organ = program.organWindow();
    QVERIFY(!organ.isVisible());
    program.showOrganAfter(*splash);
    QTRY_VERIFY_WITH_TIMEOUT(organ.isVisible(), 5000);
    QVERIFY(!splash || !splash->isVisible());
    QTRY_VERIFY(!splash);
    const QRect screen = organ.screen()->availableGeometry();
    QVERIFY2(qAbs(organ.frameGeometry().center().x() - screen.center().x()) <= 1
                    && qAbs(organ.frameGeometry().center().y() - screen.center().y()) <= 1,
            qPrintable(QStringLiteral("organ at %1,%2 on a screen %3x%4")
                               .arg(organ.x())
                               .arg(organ.y())
                               .arg(screen.width())
                               .arg(screen.height())));
}

void TestStartup::powerOffEndsInOrder_data()
{
    QTest::addColumn<bool>("tune");
    QTest::addColumn<bool>("recording");
    QTest::newRow("while a tune plays") << true << false;
    QTest::newRow("while recording") << false << true;
    QTest::newRow("both") << true << true;
}

void TestStartup::powerOffEndsInOrder()
{
    QFETCH(bool, tune);
    QFETCH(bool, recording);
    QVERIFY2(QFileInfo(testSoundFont()).isFile(),
            qPrintable(QStringLiteral("no test SoundFont at %1").arg(testSoundFont())));
    QTemporaryDir dir;
    Options options;
    options.soundFont = testSoundFont();
    options.audioFile = dir.filePath(QStringLiteral("played.wav"));
    const Folders folders{dir.path(), Folders::locateData()};
    Program program(options, folders);
    program.synth().waitUntilLoaded();
    OrganWindow &organ = program.organWindow();
    OrganController &controller = organ.controller();

    if (tune) {
        organ.onTuneClicked(0);
        QVERIFY(program.tunePlayer().isPlaying());
    }
    if (recording) {
        organ.onRecordClicked();
        QVERIFY(controller.isRecording());
        // The last press's write is still waiting for the event loop when the power goes;
        // the ones before it are on disk.
        const QString rec = dir.filePath(QStringLiteral("midi.rec"));
        controller.organ().pressKey(12);
        QTRY_COMPARE(recordedKeys(contentsOf(rec)), QList<int>{12});
        controller.organ().pressKey(14);
        QTRY_COMPARE(recordedKeys(contentsOf(rec)), (QList<int>{12, 14}));
        controller.organ().pressKey(16);
    }

    QStringList steps;
    QObject::connect(&program, &Program::shutDownDone, [&] {
        steps.append(QStringLiteral("icon"));
        // By now the tune is stopped, no key sounds, and every file is whole on disk.
        QVERIFY(!program.tunePlayer().isPlaying());
        for (int key = 0; key < keyCount; ++key)
            QVERIFY(!controller.organ().isPressed(key));
        QVERIFY(wavComplete(contentsOf(options.audioFile)));
        if (recording)
            QCOMPARE(recordedKeys(contentsOf(dir.filePath(QStringLiteral("midi.rec")))),
                    (QList<int>{12, 14, 16}));
    });
    program.quit = [&] {
        steps.append(QStringLiteral("quit"));
    };
    emit organ.powerOffRequested(); // the power button
    QCOMPARE(steps, (QStringList{"icon", "quit"}));

    // Nothing writes to the WAV file any more, whatever still arrives.
    const qint64 finished = QFileInfo(options.audioFile).size();
    controller.organ().pressKey(20);
    QTest::qWait(150); // a write would come within this
    QCOMPARE(QFileInfo(options.audioFile).size(), finished);
    program.powerOff();
    QCOMPARE(steps.size(), 3); // a second power-off only quits again
}

// A settings file that is a pipe, a SoundFont cut short and a tune that is not a tune: each
// is named once over the organ, in Hebrew; the pipe is neither opened nor replaced, the
// standard SoundFont plays in place of the one cut short, and the organ is usable.
void TestStartup::unusableFilesAreToldOnce()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("Kalidon.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString cut = dir.filePath(QStringLiteral("cut.sf2"));
    {
        QFile out(cut);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contentsOf(testSoundFont()).left(100000));
    }
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("program/effect")));
    {
        QFile tune(dir.filePath(QStringLiteral("program/effect/1mid.mid")));
        QVERIFY(tune.open(QIODevice::WriteOnly));
        tune.write("not a tune at all");
    }
    Options options;
    options.soundFont = cut;
    options.audioFile = dir.filePath(QStringLiteral("played.wav"));
    const Folders folders{dir.filePath(QStringLiteral("program")), Folders::locateData()};
    QStringList told;
    {
        Program program(options, folders, nullptr, pipe);
        program.quit = [] {};
        program.showNotice = [&told](QWidget *, const QString &text) {
            told.append(text);
        };
        program.synth().waitUntilLoaded();
        program.showOrgan();
        // Both in one box.
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(pipe) && told[0].contains(u"הגדרות"), qPrintable(told[0]));
        QVERIFY2(told[0].contains(cut) && told[0].contains(u"קטוע"), qPrintable(told[0]));
        // Whatever the machine's standard SoundFont, the one cut short is not what plays.
        QVERIFY(program.synth().soundFontPath() != cut);

        // Chosen in the options, kept for the run only.
        program.settings().setValue(QStringLiteral("more/chk1"), QStringLiteral("1"));
        QCOMPARE(program.settings().value(QStringLiteral("more/chk1")).toString(),
                QStringLiteral("1"));

        OrganController &controller = program.organWindow().controller();
        controller.startTune(0);
        controller.startTune(0);
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[1].contains(QStringLiteral("1mid.mid")) && told[1].contains(u"MIDI"),
                qPrintable(told[1]));
        program.powerOff();
    }
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(!QFileInfo::exists(pipe + QStringLiteral(".lock")));
}

void TestStartup::displayServerChoice_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform");
    const QStringList none;
    const QStringList waylandSession{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0"} << none << QByteArray();
    QTest::newRow("Wayland with XWayland") << waylandSession << none << QByteArray("xcb");
    QTest::newRow("session type only") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"}
                                       << none << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << none << QByteArray();
    QTest::newRow("user's QT_QPA_PLATFORM wins")
            << (waylandSession + QStringList{"QT_QPA_PLATFORM=wayland"}) << none << QByteArray();
    QTest::newRow("--platform wins")
            << waylandSession << QStringList{"kalidon", "--platform", "wayland"} << QByteArray();
    QTest::newRow("-platform= wins")
            << waylandSession << QStringList{"kalidon", "-platform=wayland"} << QByteArray();
    QTest::newRow("other options") << waylandSession << QStringList{"kalidon", "--midi-in", "x"}
                                   << QByteArray("xcb");
}

void TestStartup::displayServerChoice()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    const auto lookup = [&environment](const char *name) {
        const QString prefix = QString::fromLatin1(name) + QLatin1Char('=');
        for (const QString &entry : environment)
            if (entry.startsWith(prefix))
                return entry.mid(prefix.size()).toUtf8();
        return QByteArray();
    };
    QCOMPARE(kalidon::defaultPlatform(lookup, arguments), platform);
}

KALIDON_TEST_MAIN(TestStartup)
#include "test_startup.moc"

// The organ window's recorder buttons over the real recorder and player.
#include "find_control.h"
#include "midi/builtin_synth.h"
#include "midi/recording_ports.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "organ/recording_files.h"
#include "organ/sound_export.h"
#include "recording/scheduler.h"
#include "sound_file_reader.h"
#include "test_main.h"
#include "test_sound_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace kalidon;

namespace {

struct Rig
{
    QTemporaryDir program;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganController controller{out, clock, Folders{program.path(), {}}, &scheduler};
    OrganWindow w{controller};

    QPushButton *button(OrganControl control)
    {
        return test::control<QPushButton>(w, nameOf(control));
    }

    void click(OrganControl control) { QTest::mouseClick(button(control), Qt::LeftButton); }

    void key(int qtKey, const char *text, bool down)
    {
        QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier,
                QString::fromLatin1(text));
        QApplication::sendEvent(&w, &e);
    }

    QByteArray workingFile()
    {
        QCoreApplication::processEvents(); // the rewrite follows the press
        QFile f(QDir(program.path()).filePath(QStringLiteral("midi.rec")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QStringList noteOns()
    {
        QStringList out;
        for (const QString &b : ports.bytes()) {
            if (b.startsWith(QLatin1Char('9')))
                out << b;
        }
        return out;
    }
};

} // namespace

class TestRecorderWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordThenPlayBack();
    void buttonsKeepRecordingAndPlayingApart();
    void stopDuringAPause();
    void lastNoteIsWrittenOnTheWayOut_data();
    void lastNoteIsWrittenOnTheWayOut();
    void failedWriteIsToldOnceOverTheOrgan();
    void saveButtonKeepsAMidiFile();
    void saveButtonKeepsASoundFile_data();
    void saveButtonKeepsASoundFile();
    void aRecordingThatCannotBeReadIsTold();

private:
    // A home of the test's own: the dialogs open in its music folder, not the machine's.
    QTemporaryDir home_;
};

void TestRecorderWindow::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
}

void TestRecorderWindow::recordThenPlayBack()
{
    Rig r;
    OrganController &c = r.w.controller();
    c.startRecording();
    QCOMPARE(r.workingFile(), QByteArray("\r\n"));
    r.key(Qt::Key_Z, "z", true);
    r.clock.advance(350);
    r.key(Qt::Key_Z, "z", false);
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    r.clock.advance(400);
    r.key(Qt::Key_C, "c", true);
    r.key(Qt::Key_C, "c", false);
    c.stopRecording();
    const QList<QByteArray> lines = r.workingFile().split('\n');
    QCOMPARE(lines.mid(1),
            (QList<QByteArray>{
                    "0\r", "24\r", "350\r", "0\r", "26\r", "400\r", "0\r", "28\r", "\r", ""}));

    // Played back at tempo 2: the gaps halve.
    c.setTempo(2);
    r.ports.clear();
    c.togglePlayback();
    QVERIFY(c.isPlaying());
    QCOMPARE(r.noteOns(), QStringList{"90 2C 64"});
    r.scheduler.advance(174);
    QCOMPARE(r.noteOns().size(), 1);
    r.scheduler.advance(1);
    QCOMPARE(r.noteOns().size(), 2);
    r.scheduler.advance(200);
    QCOMPARE(r.noteOns(), (QStringList{"90 2C 64", "90 2E 64", "90 30 64"}));
    r.scheduler.runAll();
    QVERIFY(!c.isPlaying());
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!r.w.key(i)->isDown());
}

void TestRecorderWindow::buttonsKeepRecordingAndPlayingApart()
{
    Rig r;
    r.click(OrganControl::Record);
    QVERIFY(r.button(OrganControl::Record)->isHidden());
    QVERIFY(!r.button(OrganControl::StopRecording)->isHidden());
    QVERIFY(!r.button(OrganControl::Play)->isEnabled());
    r.key(Qt::Key_Z, "z", true); // something to play: two notes half a second apart
    r.key(Qt::Key_Z, "z", false);
    r.clock.advance(500);
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    OrganController &c = r.w.controller();
    QVERIFY(c.isRecording());
    auto *indicator = test::control(r.w, nameOf(OrganControl::RecordingLight));
    c.displayTick();
    const bool first = c.recordingLightOn();
    QCOMPARE(indicator->isHidden(), !first);
    c.displayTick();
    QCOMPARE(c.recordingLightOn(), !first); // blinking
    QCOMPARE(indicator->isHidden(), first);
    r.click(OrganControl::StopRecording);
    QVERIFY(!c.isRecording());
    QVERIFY(!c.recordingLightOn());
    QVERIFY(indicator->isHidden());
    QVERIFY(r.button(OrganControl::Play)->isEnabled());

    r.click(OrganControl::Play);
    QVERIFY(c.isPlaying());
    QVERIFY(!r.button(OrganControl::Record)->isEnabled());
    r.scheduler.runAll();
    QVERIFY(!c.isPlaying());
    QVERIFY(r.button(OrganControl::Record)->isEnabled());
}

void TestRecorderWindow::stopDuringAPause()
{
    Rig r;
    r.click(OrganControl::Record);
    r.key(Qt::Key_Z, "z", true);
    r.key(Qt::Key_Z, "z", false);
    r.clock.advance(5000);
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    r.click(OrganControl::StopRecording);
    r.ports.clear();
    r.click(OrganControl::Play);
    r.scheduler.advance(1000);
    r.click(OrganControl::Play); // stop, in the middle of the 5 s pause
    r.scheduler.runAll();
    QCOMPARE(r.noteOns(), QStringList{"90 2C 64"});
    QVERIFY(!r.w.key(24)->isDown());
    QCOMPARE(r.button(OrganControl::Play)->text(), QStringLiteral("נגן"));
    QVERIFY(r.button(OrganControl::Record)->isEnabled());
}

void TestRecorderWindow::lastNoteIsWrittenOnTheWayOut_data()
{
    QTest::addColumn<bool>("closeFirst");
    // main() closes the window on the way out, SIGTERM and SIGINT included; a window that is
    // only destroyed must not lose it either.
    QTest::newRow("window closed") << true;
    QTest::newRow("window destroyed") << false;
}

void TestRecorderWindow::lastNoteIsWrittenOnTheWayOut()
{
    QFETCH(bool, closeFirst);
    QTemporaryDir program;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganController controller(out, clock, Folders{program.path(), {}}, &scheduler);
    auto w = std::make_unique<OrganWindow>(controller);
    w->recorder().startRecording();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(w.get(), &press);
    // The rewrite waits for the event loop, which does not turn again before the end.
    QVERIFY(w->recorder().writePending());
    if (closeFirst) {
        w->close();
    } else {
        w.reset();
    }
    QFile f(QDir(program.path()).filePath(QStringLiteral("midi.rec")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY2(f.readAll().endsWith("\r\n0\r\n24\r\n\r\n"), "the last note was lost");
}

void TestRecorderWindow::failedWriteIsToldOnceOverTheOrgan()
{
    Rig r;
    // A folder where the working file should be: every write of it fails.
    QVERIFY(QDir(r.program.path()).mkdir(QStringLiteral("midi.rec")));
    QStringList told;
    QList<QWidget *> owners;
    // The real message box, answered as soon as it shows.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told << box->text();
            owners << box->parentWidget();
            box->accept();
        }
    });
    watcher.start(10);
    // Shows that nothing more is told: there is no event to wait for, only time.
    auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    };
    r.click(OrganControl::Record);
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(owners.value(0), &r.w);
    QVERIFY(told.front().contains(QStringLiteral("midi.rec")));
    QVERIFY(told.front().contains(QStringLiteral("לא ניתן לכתוב")));
    // Every note tries again; a failure that goes on is not told again.
    for (int i = 0; i < 3; ++i) {
        r.key(Qt::Key_Z, "z", true);
        r.key(Qt::Key_Z, "z", false);
        settle();
    }
    QCOMPARE(told.size(), 1);
    // Once a write succeeds, the next failure is news again.
    QVERIFY(QDir(r.program.path()).rmdir(QStringLiteral("midi.rec")));
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    QTRY_COMPARE(r.workingFile().count("\r\n"), 13);
    QVERIFY(QFile::remove(QDir(r.program.path()).filePath(QStringLiteral("midi.rec"))));
    QVERIFY(QDir(r.program.path()).mkdir(QStringLiteral("midi.rec")));
    r.key(Qt::Key_C, "c", true);
    r.key(Qt::Key_C, "c", false);
    QTRY_COMPARE(told.size(), 2);
    // The notes all stayed in memory.
    QCOMPARE(r.w.recorder().text().count("\r\n"), 15);
}

void TestRecorderWindow::saveButtonKeepsAMidiFile()
{
    Rig r;
    OrganController &c = r.w.controller();
    c.setVolume(90);
    c.setBass(30);
    c.startRecording();
    r.key(Qt::Key_Z, "z", true);
    r.key(Qt::Key_Z, "z", false);
    r.clock.advance(300);
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    c.stopRecording();

    // The user picks the MIDI type in the real dialog and types a bare name.
    bool picked = false;
    bool inMusic = false;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (picked || !types || !name) {
            dialog->reject();
            return;
        }
        QTest::keyClick(types, Qt::Key_Down);
        picked = types->currentText().contains(QStringLiteral("MIDI"));
        // The first dialog opens in the music folder.
        inMusic = dialog->directory().absolutePath() == home_.filePath(QStringLiteral("Music"));
        name->setText(QStringLiteral("song"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    user.start(20);
    r.click(OrganControl::Save);
    user.stop();

    QVERIFY(picked);
    QVERIFY(inMusic);
    const QDir folder(home_.filePath(QStringLiteral("Music")));
    QFile saved(folder.filePath(QStringLiteral("song.mid")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Made from the recording at the organ's own volume and bass.
    QCOMPARE(saved.readAll(),
            midifile::fromRecording(r.workingFile(), midiFileSettings(r.w.organ())));
    QVERIFY(!folder.exists(QStringLiteral("song.rec")));
}

void TestRecorderWindow::saveButtonKeepsASoundFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("soxType");
    // Whether a file of that name is there already, to be replaced after the question.
    QTest::addColumn<bool>("replace");
    QTest::newRow("WAV") << 2 << "song.wav"
                         << "wav" << false;
    QTest::newRow("FLAC") << 3 << "song.flac"
                          << "flac" << false;
    QTest::newRow("Ogg, replacing") << 4 << "song.ogg"
                                    << "vorbis" << true;
}

// The user picks a sound type in the real dialog and types a bare name: the suffix is added
// and the file is made meanwhile, as the organ's own synthesizer would sound it.
void TestRecorderWindow::saveButtonKeepsASoundFile()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, soxType);
    QFETCH(bool, replace);
    Rig r;
    midi::BuiltInSynth::Options o;
    o.output = midi::BuiltInSynth::Output::Offline;
    o.soundFont = testSoundFont();
    const auto synth = midi::BuiltInSynth::create(o);
    r.w.soundExport().setSynth(synth.get());
    OrganController &c = r.w.controller();
    c.startRecording();
    r.key(Qt::Key_Z, "z", true);
    r.key(Qt::Key_Z, "z", false);
    r.clock.advance(300);
    r.key(Qt::Key_X, "x", true);
    r.key(Qt::Key_X, "x", false);
    c.stopRecording();
    QDir folder(home_.filePath(QStringLiteral("Music")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    folder.remove(file);
    if (replace) {
        QFile old(folder.filePath(file));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }

    QString chosenType;
    QString asked;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            asked = box->text();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == QStringLiteral("כן"))
                    b->click();
            }
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!chosenType.isEmpty() || !types || !name) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < type; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        chosenType = types->currentText();
        dialog->setDirectory(folder);
        name->setText(QStringLiteral("song"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QSignalSpy rendered(&r.w.soundExport(), &SoundExport::finished);
    user.start(20);
    r.click(OrganControl::Save);
    user.stop();

    QVERIFY2(chosenType.contains(QStringLiteral("קובץ שמע")), qPrintable(chosenType));
    QCOMPARE(asked.isEmpty(), !replace);
    QVERIFY(rendered.wait(60000));
    QCOMPARE(rendered.front().at(0).toBool(), true);
    QCOMPARE(rendered.front().at(1).toString(), folder.filePath(file));
    const test::SoundFileInfo info = test::soundFileInfo(folder.filePath(file));
    QCOMPARE(info.type, soxType);
    QCOMPARE(info.rate, 44100);
    QCOMPARE(info.channels, 2);
    // The two notes 300 ms apart, the last ringing as long, then the tail.
    QVERIFY2(info.frames > 44100 * 6 / 10, qPrintable(QString::number(info.frames)));
    QVERIFY(!folder.exists(QStringLiteral("song.rec")));
}

// Picked in the real open dialog: a pipe is told in the words a notes file's would be, and
// the file that played before stays; a regular file loads without a word.
void TestRecorderWindow::aRecordingThatCannotBeReadIsTold()
{
    Rig r;
    const QDir folder(r.program.path());
    const QString pipe = folder.filePath(QStringLiteral("pipe.rec"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString good = folder.filePath(QStringLiteral("good.rec"));
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("0\r\n0\r\n24\r\n\r\n") > 0);
    f.close();

    QString pick;
    QStringList told;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            told << box->text();
            box->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                // As typed by the user: the file picked last is no longer selected. A pipe
                // is not in the list at all.
                if (auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
                    list->clearSelection();
                name->setText(pick);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        }
    });
    user.start(20);
    auto load = [&](const QString &path) {
        pick = path;
        r.click(OrganControl::Load);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    };
    load(good);
    QTRY_COMPARE(r.w.recorder().currentPlaybackFile(), good);
    QVERIFY(told.isEmpty());
    load(pipe);
    QTRY_COMPARE(told.size(), 1);
    user.stop();
    QVERIFY(told.front().startsWith(QStringLiteral(
            "קובץ הניגון לא נקרא: זהו אינו קובץ רגיל (אלא תיקייה, צינור או התקן).")));
    QVERIFY(told.front().contains(QStringLiteral("pipe.rec")));
    QCOMPARE(r.w.recorder().currentPlaybackFile(), good);
}

KALIDON_TEST_MAIN(TestRecorderWindow)
#include "test_recorder_window.moc"

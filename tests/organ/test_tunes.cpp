// The demonstration-tune buttons of the organ window.
#include "../synth/sound_probe.h"
#include "midi/builtin_synth.h"
#include "midi/recording_ports.h"
#include "midi/tune_player.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "test_main.h"
#include "tune_log.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;

namespace {

struct Rig
{
    QTemporaryDir program;
    ManualClock clock;
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    testing::TuneLog tunes; // before the window: its unload still stops the tune
    QStringList &commands = tunes.commands;
    OrganController controller;
    OrganWindow w{controller};

    explicit Rig(const QString &data = Folders::locateData())
        : controller(out, clock, Folders{program.path(), data})
    {
        w.controller().setTunePlayer(&tunes);
    }

    QPushButton *tune(int i)
    {
        return w.findChild<QPushButton *>(
                QString::fromLatin1(tuneButtonNames[static_cast<std::size_t>(i)]));
    }

    bool red(int i) { return tune(i)->styleSheet() == panelButtonStyle(activeButton); }

    bool playing(int i) { return w.controller().playingTune() == i; }

    QTimer *timer6()
    {
        return controller.findChild<QTimer *>(nameOf(OrganControl::TuneWatchTimer));
    }

    // The watcher's ticks, as they come every 100 ms.
    void runFor(std::int64_t ms)
    {
        for (std::int64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            if (timer6()->isActive())
                w.controller().tuneWatchTick();
        }
    }
};

} // namespace

class TestTunes : public QObject
{
    Q_OBJECT

private slots:
    void clickPlaysTheTune();
    void endsByTheClock_data();
    void endsByTheClock();
    void keyStrokeEndsATune();
    void theMeterFallsBackWhenATuneIsStopped();
    void anotherTuneTakesOver();
    void mouseOnAKeyOnlyResetsTheButtons();
    void missingTuneFile();
    void throughTheRealSequencer();
};

void TestTunes::clickPlaysTheTune()
{
    Rig r;
    QTest::mouseClick(r.tune(0), Qt::LeftButton);
    QCOMPARE(r.w.controller().playingTune(), 0);
    // The view follows: the playing tune's button is red, the others idle.
    QCOMPARE((QList<bool>{r.red(0), r.red(1), r.red(2)}), (QList<bool>{true, false, false}));
    QVERIFY(r.timer6()->isActive());
    const QString path = QDir(Folders::locateData()).filePath(QStringLiteral("effect/1mid.mid"));
    QCOMPARE(r.commands,
            (QStringList{"stop midi", "close midi",
                    QStringLiteral("open sequencer!%1 alias midi").arg(path), "play midi"}));
}

void TestTunes::endsByTheClock_data()
{
    QTest::addColumn<int>("tune");
    QTest::addColumn<int>("lastTickMs"); // when the watcher last looked
    QTest::addColumn<bool>("ended");
    QTest::newRow("#1 just before its end") << 0 << 197700 << false;
    QTest::newRow("#1 at its end") << 0 << 197800 << true;
    // A tick that comes late, past the old 400 ms window, still ends the tune.
    QTest::newRow("#1 seen late") << 0 << 198600 << true;
    QTest::newRow("#3 at its end") << 2 << 231800 << true;
    QTest::newRow("#3 at #1's end") << 2 << 197800 << false;
}

void TestTunes::endsByTheClock()
{
    QFETCH(int, tune);
    QFETCH(int, lastTickMs);
    QFETCH(bool, ended);
    Rig r;
    r.w.controller().startTune(tune);
    r.commands.clear();
    r.clock.advance(lastTickMs);
    r.w.controller().tuneWatchTick();
    QCOMPARE(r.playing(tune), !ended);
    QCOMPARE(r.timer6()->isActive(), !ended);
    QCOMPARE(r.commands, ended ? QStringList{"stop midi"} : QStringList{});
    if (ended)
        QCOMPARE(r.w.findChild<QWidget *>(nameOf(OrganControl::MeterBar))->width(), 0);
}

void TestTunes::keyStrokeEndsATune()
{
    Rig r;
    r.w.controller().startTune(1);
    r.commands.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&r.w, &down); // any key at all
    QCOMPARE(r.w.controller().playingTune(), -1);
    QCOMPARE(r.commands, (QStringList{"stop midi", "close midi"}));
    QVERIFY(!r.red(1));
    r.runFor(100);
    QVERIFY(!r.timer6()->isActive());
}

// Space stops a tune without moving the meter itself; the dance must not stay frozen.
void TestTunes::theMeterFallsBackWhenATuneIsStopped()
{
    Rig r;
    auto *meter = r.w.findChild<QWidget *>(nameOf(OrganControl::MeterBar));
    r.w.controller().startTune(0);
    // The dance is random, and one step in sixty is the meter's rest width: a few ticks more
    // until it shows.
    for (int tick = 0; tick < 20 && meter->width() <= 1; ++tick)
        r.w.controller().displayTick();
    QVERIFY(meter->width() > 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&r.w, &down);
    QCOMPARE(r.w.controller().playingTune(), -1);
    QTRY_COMPARE(meter->width(), 1); // 10 twips, at rest
    r.runFor(300000);
    QCOMPARE(meter->width(), 1);
}

void TestTunes::anotherTuneTakesOver()
{
    Rig r;
    r.w.controller().startTune(0);
    r.runFor(60000);
    r.w.controller().startTune(1);
    QCOMPARE(r.w.controller().playingTune(), 1);
    QVERIFY(r.commands.last() == QLatin1String("play midi"));
    QVERIFY(r.commands.at(r.commands.size() - 2).contains(QLatin1String("2mid.mid")));
    // The end is now #2's, counted from this click.
    r.runFor(197900);
    QVERIFY(r.playing(1));
    r.runFor(229800 - 197900);
    QVERIFY(!r.playing(1));
}

void TestTunes::mouseOnAKeyOnlyResetsTheButtons()
{
    Rig r;
    r.w.controller().startTune(0);
    r.commands.clear();
    QTest::mousePress(r.w.key(30), Qt::LeftButton);
    QTest::mouseRelease(r.w.key(30), Qt::LeftButton);
    QCOMPARE(r.w.controller().playingTune(), -1);
    QVERIFY(r.commands.isEmpty()); // the tune plays on to its own end
}

void TestTunes::missingTuneFile()
{
    QTemporaryDir empty;
    Rig r(empty.path());
    r.w.controller().startTune(2);
    QVERIFY(r.playing(2));
    // Asked for all the same, so the player can say what is missing.
    const QString path = QDir(empty.path()).filePath(QStringLiteral("effect/3mid.mid"));
    QCOMPARE(r.commands.mid(2, 1),
            QStringList{QStringLiteral("open sequencer!%1 alias midi").arg(path)});
    r.runFor(231900);
    QVERIFY(!r.playing(2));
}

void TestTunes::throughTheRealSequencer()
{
    const auto synth = midi::offline();
    Rig r;
    midi::TunePlayer sequencer(*synth, r.clock);
    r.w.controller().setTunePlayer(&sequencer);
    QTest::mouseClick(r.tune(0), Qt::LeftButton);
    QVERIFY(sequencer.isPlaying());

    // A tune file in the program folder is taken first; a corrupt one plays nothing.
    QDir(r.program.path()).mkpath(QStringLiteral("effect"));
    QFile corrupt(r.program.filePath(QStringLiteral("effect/2mid.mid")));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    static const char header[] = "MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\xFF\xFF\xFF\xFC";
    corrupt.write(header, sizeof header - 1);
    corrupt.close();
    QTest::mouseClick(r.tune(1), Qt::LeftButton);
    QVERIFY(!sequencer.isPlaying());
    QVERIFY(r.playing(1));

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(&r.w, &down);
    QVERIFY(!sequencer.isOpen());
    r.w.controller().setTunePlayer(nullptr); // the player goes before the window
}

KALIDON_TEST_MAIN(TestTunes)
#include "test_tunes.moc"

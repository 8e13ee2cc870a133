// The organ's controller and playing rules on their own: no window, no widgets, not even a
// QApplication, so a widget made anywhere in them aborts the test.
#include "controller_rig.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;

namespace {
constexpr int keyZ = 'Z'; // virtual-key code of Z, which plays key 24

using Rig = testing::ControllerRig;
} // namespace

class TestOrganController : public QObject
{
    Q_OBJECT

private slots:
    void startsAsTheWindowShowsIt();
    void computerKeysPlay();
    void fingerDragArmsBeforeItPlays();
    void keyStopsATunePointerOnlyForgetsIt();
};

void TestOrganController::startsAsTheWindowShowsIt()
{
    Rig r;
    QCOMPARE(r.c.preset(), 0);
    QCOMPARE(r.c.volume(), 100);
    QCOMPARE(r.c.tempo(), 1);
    QCOMPARE(r.c.bass(), 20);
    QVERIFY(!r.c.isMuted());
    QVERIFY(!r.c.isRecording());
    QCOMPARE(r.c.playingTune(), -1);
    QVERIFY(!r.c.repeatMode());
}

void TestOrganController::computerKeysPlay()
{
    Rig r;
    r.play.pressed(keyZ, QLatin1Char('z'), 52, 1);
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    r.commands.clear();
    r.play.pressed(keyZ, QLatin1Char('z'), 52, 2); // the held key's repeat: filtered out whole
    QVERIFY(r.take().isEmpty());
    QVERIFY(r.commands.isEmpty());
    QCOMPARE(r.play.lastKeyCode(), keyZ);
    r.play.released(keyZ, 52, 3);
    QCOMPARE(r.take(), QStringList{"80 2C 00"});
    QCOMPARE(r.play.lastKeyCode(), 0);

    // '[' types key 59, lit; any key-up lets it go.
    r.play.typed(QLatin1Char('['));
    QVERIFY(r.c.organ().isPressed(59));
    QCOMPARE(r.c.organ().light(59), KeyLight::Cyan);
    r.play.keyUp(0);
    QVERIFY(!r.c.organ().isPressed(59));

    // A key held while the focus went never gets its key-up: it stops with the focus.
    r.play.keyDown(keyZ);
    r.play.focusLost();
    QVERIFY(!r.c.organ().isPressed(24));
    QCOMPARE(r.play.lastKeyCode(), 0);
}

void TestOrganController::fingerDragArmsBeforeItPlays()
{
    Rig r;
    r.play.pointerDown(30);
    QVERIFY(r.c.organ().isPressed(30));
    QVERIFY(r.play.pointerMove(31, true)); // the drag begins; nothing new sounds
    QCOMPARE(r.play.fingerDown(), 1);
    QVERIFY(!r.c.organ().isPressed(31));
    QVERIFY(r.play.pointerMove(32, true)); // first visit: armed only
    QVERIFY(r.play.isArmed(32));
    QVERIFY(!r.c.organ().isPressed(32));
    QVERIFY(r.play.pointerMove(32, true)); // armed: it plays, and the key left behind stops
    QVERIFY(r.c.organ().isPressed(32));
    QVERIFY(!r.c.organ().isPressed(30));
    QVERIFY(!r.play.pointerMove(-1, false)); // off the keys: the background's move
    QVERIFY(r.play.pointerUp(32));
    r.play.releasePointerKeys();
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!r.c.organ().isPressed(i));
    QCOMPARE(r.play.fingerDown(), 0);
}

void TestOrganController::keyStopsATunePointerOnlyForgetsIt()
{
    Rig r;
    QSignalSpy tunes(&r.c, &OrganController::tuneChanged);
    r.c.startTune(0);
    QCOMPARE(r.c.playingTune(), 0);
    r.commands.clear();
    r.play.pointerDown(10);
    QCOMPARE(r.c.playingTune(), -1);
    QVERIFY(r.commands.isEmpty()); // the tune plays on to its own end
    r.play.pointerUp(10);

    r.c.startTune(1);
    r.commands.clear();
    r.play.keyDown(0x10000 + Qt::Key_Shift); // any key at all
    QCOMPARE(r.c.playingTune(), -1);
    QCOMPARE(r.commands, (QStringList{"stop midi", "close midi"}));
    QCOMPARE(tunes.size(), 4);
}

KALIDON_TEST_GUILESS_MAIN(TestOrganController)
#include "test_organ_controller.moc"

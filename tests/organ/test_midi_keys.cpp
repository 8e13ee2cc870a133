// A MIDI keyboard on the organ's keys, without any port: notes folded onto the 61 keys, the
// keyboard's velocity under the volume slider, the pedal on the preset's channel.

#include "controller_rig.h"
#include "organ/midi_keys.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;

namespace {
struct Rig : testing::ControllerRig
{
    MidiKeys keys{c};
};
} // namespace

class TestMidiKeys : public QObject
{
    Q_OBJECT

private slots:
    void notesFoldOntoTheKeys_data();
    void notesFoldOntoTheKeys();
    void notePlaysTheKeyAtItsVelocity();
    void foldedNotesShareTheirKey();
    void noteStopsATuneAndIsRecorded();
    void pedalOnThePresetsChannel();
};

void TestMidiKeys::notesFoldOntoTheKeys_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("bass");
    QTest::addColumn<int>("key");
    QTest::newRow("in range") << 45 << 20 << 25;
    QTest::newRow("lowest key") << 20 << 20 << 0;
    QTest::newRow("highest key") << 80 << 20 << 60;
    QTest::newRow("one below") << 19 << 20 << 11;
    QTest::newRow("one above") << 81 << 20 << 49;
    QTest::newRow("note 0") << 0 << 20 << 4;
    QTest::newRow("note 127") << 127 << 20 << 59;
    QTest::newRow("bass raised") << 45 << 40 << 5;
    QTest::newRow("bass 0, top note") << 127 << 0 << 55;
    QTest::newRow("bass above the note") << 10 << 70 << 0;
}

void TestMidiKeys::notesFoldOntoTheKeys()
{
    QFETCH(int, note);
    QFETCH(int, bass);
    QFETCH(int, key);
    QCOMPARE(organKeyOfNote(note, bass), key);
}

void TestMidiKeys::notePlaysTheKeyAtItsVelocity()
{
    Rig r;
    // Full velocity at volume 100 sounds as the computer key Z does.
    r.keys.play(midi::packShort(0x90, 44, 127));
    QVERIFY(r.c.organ().isPressed(24));
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    r.keys.play(midi::packShort(0x91, 45, 64)); // any channel: 64 × 100 / 127 = 50.4
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 2D 32"}));
    r.keys.play(midi::packShort(0x80, 44, 64));
    r.keys.play(midi::packShort(0x90, 45, 0)); // a note-on at 0 is a note-off
    QCOMPARE(r.take(), (QStringList{"80 2C 00", "80 2D 00"}));
    QVERIFY(!r.c.organ().isPressed(24) && !r.c.organ().isPressed(25));

    // Lit while held, as the key's computer key lights it; velocity 1 rounds to 1 at 127.
    r.c.setVolume(127);
    r.keys.noteOn(20 + 59, 1);
    QCOMPARE(r.c.organ().light(59), KeyLight::Cyan);
    QCOMPARE(r.take().last(), QStringLiteral("90 4F 01"));
    r.keys.noteOff(20 + 59);
    QCOMPARE(r.c.organ().light(59), KeyLight::Rest);
    QCOMPARE(r.take(), QStringList{"80 4F 00"});

    // A note-off never pressed, or repeated, sends nothing.
    r.keys.noteOff(60);
    QVERIFY(r.take().isEmpty());

    // The keyboard gone: what it held stops, the pedal too.
    r.keys.noteOn(50, 100);
    r.keys.noteOn(51, 100);
    r.keys.sustain(100);
    r.take();
    r.keys.releaseAll();
    QCOMPARE(r.take(), (QStringList{"80 32 00", "80 33 00", "B0 40 00"}));
    QVERIFY(!r.keys.holds(50));
    r.keys.releaseAll(); // nothing held, nothing sent
    QVERIFY(r.take().isEmpty());
}

void TestMidiKeys::foldedNotesShareTheirKey()
{
    Rig r;
    // Notes 70 and 82 both play key 50: one note-on, and it sounds while either is held.
    r.keys.noteOn(70, 127);
    r.keys.noteOn(82, 127);
    QCOMPARE(r.take().filter(QStringLiteral("90 ")), QStringList{"90 46 64"});
    r.keys.noteOff(70);
    QVERIFY(r.c.organ().isPressed(50));
    QVERIFY(r.take().isEmpty());
    r.keys.noteOff(82);
    QVERIFY(!r.c.organ().isPressed(50));
    QCOMPARE(r.take(), QStringList{"80 46 00"});
}

void TestMidiKeys::noteStopsATuneAndIsRecorded()
{
    Rig r;
    r.c.startTune(0);
    r.commands.clear();
    r.c.startRecording();
    r.clock.advance(250);
    r.keys.noteOn(44, 90);
    QCOMPARE(r.c.playingTune(), -1);
    QCOMPARE(r.commands, (QStringList{"stop midi", "close midi"}));
    r.keys.noteOff(44);
    r.c.stopRecording();
    QFile rec(QDir(r.program.path()).filePath(QStringLiteral("midi.rec")));
    QVERIFY(rec.open(QIODevice::ReadOnly));
    QVERIFY2(rec.readAll().contains("\r\n0\r\n24\r\n"), "the press is recorded as key 24");
}

void TestMidiKeys::pedalOnThePresetsChannel()
{
    Rig r;
    r.keys.play(midi::packShort(0xB3, 64, 127));
    r.keys.play(midi::packShort(0xB0, 1, 90)); // other controllers and messages play nothing
    r.keys.play(midi::packShort(0xE0, 0, 80));
    r.c.selectPreset(9); // the drums
    r.take();
    r.keys.play(midi::packShort(0xB0, 64, 0));
    QCOMPARE(r.take(), QStringList{"B9 40 00"});
    r.c.selectPreset(3);
    r.take();
    r.keys.sustain(127);
    QCOMPARE(r.take(), QStringList{"B0 40 7F"});
}

KALIDON_TEST_GUILESS_MAIN(TestMidiKeys)
#include "test_midi_keys.moc"

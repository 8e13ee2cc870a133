#include "midi/recording_ports.h"
#include "organ/organ.h"

#include <QtTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

namespace {
// An organ on the recording back end with preset 0 selected, as after load.
struct Rig
{
    ManualClock clock;
    RecordingMidiPorts ports{&clock};
    midi::MIDI_OUT out{ports};
    Organ organ{out, clock};

    Rig()
    {
        organ.SelectPreset(0);
        ports.clear();
    }
};
} // namespace

class TestOrgan : public QObject
{
    Q_OBJECT

private slots:
    void pressAndRelease_data();
    void pressAndRelease();
    void releaseStopsTheNoteItStarted();
    void releaseAfterOutputMovedOnUsesTheOldHandle();
    void heldKeyIsNotSoundedTwice();
    void meterFollowsThePressedKey();
    void keysOutsideTheOrgan();
    void noteFromKey();
    void noteTimerTimesGapsBetweenFreshPresses();
    void presetReopensOnFirstListedDevice();
};

void TestOrgan::pressAndRelease_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("press");
    QTest::addColumn<QString>("release");
    QTest::newRow("piano") << 0 << 0 << 100 << 24 << QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}
                           << "80 2C 00";
    QTest::newRow("percussion preset")
            << 9 << 9 << 100 << 16 << QStringList{"B0 00 00", "C0 09 00", "99 24 64"} << "89 24 00";
    // The note-on goes to channel 0; its release must go there too, not to channel 5.
    QTest::newRow("preset 5") << 5 << 5 << 100 << 30
                              << QStringList{"B0 00 00", "C0 19 00", "90 32 64"} << "80 32 00";
    QTest::newRow("channel out of range takes the saved preset as program")
            << 20 << 3 << 100 << 24 << QStringList{"B0 00 00", "C0 03 00", "90 2C 64"}
            << "80 2C 00";
    QTest::newRow("muted") << 0 << 0 << 0 << 24 << QStringList{"B0 00 00", "C0 00 00", "90 2C 00"}
                           << "80 2C 00";
    QTest::newRow("lowest key") << 0 << 0 << 127 << 0
                                << QStringList{"B0 00 00", "C0 00 00", "90 14 7F"} << "80 14 00";
}

void TestOrgan::pressAndRelease()
{
    QFETCH(int, channel);
    QFETCH(int, saved);
    QFETCH(int, volume);
    QFETCH(int, index);
    QFETCH(QStringList, press);
    QFETCH(QString, release);
    Rig r;
    r.organ.currentChannel = channel;
    r.organ.savedChannel = saved;
    r.organ.volume = volume;
    r.organ.PressKey(index);
    QCOMPARE(r.ports.bytes(), press);
    QVERIFY(r.organ.isPressed(index));
    for (const auto &s : r.ports.sent)
        QCOMPARE(s.handle, r.out.moduleOut());

    r.ports.clear();
    r.organ.ReleaseKey(index);
    QCOMPARE(r.ports.bytes(), QStringList{release});
    QCOMPARE(r.ports.sent.front().handle, r.out.moduleOut());
    QVERIFY(!r.organ.isPressed(index));
    QCOMPARE(midi::formatShort(r.organ.lastReleaseMessage), release);
}

void TestOrgan::releaseStopsTheNoteItStarted()
{
    // Bass, channel and preset all change while the key is down; the release still
    // names the note that sounds.
    Rig r;
    r.organ.PressKey(24);
    r.organ.bass = 40;
    r.organ.currentChannel = 9;
    r.organ.savedChannel = 7;
    r.ports.clear();
    r.organ.ReleaseKey(24);
    QCOMPARE(r.ports.bytes(), QStringList{"80 2C 00"});

    r.ports.clear();
    r.organ.ReleaseKey(24); // a second release has nothing left to stop
    QVERIFY(r.ports.sent.empty());
}

void TestOrgan::releaseAfterOutputMovedOnUsesTheOldHandle()
{
    Rig r;
    r.organ.PressKey(24);
    const midi::MidiHandle old = r.out.moduleOut();
    r.organ.SelectPreset(3); // closes and re-opens the output
    QVERIFY(r.out.moduleOut() != old);
    r.ports.clear();
    r.organ.ReleaseKey(24);
    // Nothing reaches the new output: the note belonged to the closed one.
    QVERIFY(r.ports.sent.empty());
    QVERIFY(!r.organ.isPressed(24));
}

void TestOrgan::heldKeyIsNotSoundedTwice()
{
    Rig r;
    r.organ.PressKey(30);
    r.clock.advance(50);
    r.ports.clear();
    r.organ.PressKey(30);
    QVERIFY(r.ports.sent.empty());
    QCOMPARE(r.organ.meterTwips(), 375.0);
    // Stopped at the call, not restarted: elapsed stays where the second call found it.
    r.clock.advance(500);
    QCOMPARE(r.organ.noteTimer().elapsedMs(), 50);
}

void TestOrgan::meterFollowsThePressedKey()
{
    Rig r;
    r.organ.PressKey(24);
    QCOMPARE(r.organ.meterTwips(), 300.0);
    r.organ.PressKey(0); // sounds, but leaves the meter alone
    QCOMPARE(r.organ.meterTwips(), 300.0);
    QVERIFY(r.organ.isPressed(0));
    r.organ.PressKey(-1);
    QCOMPARE(r.organ.meterTwips(), 300.0);
}

void TestOrgan::keysOutsideTheOrgan()
{
    Rig r;
    r.organ.PressKey(24);
    r.organ.PressKey(30);
    r.ports.clear();

    r.organ.PressKey(61); // only a damaged recording names such a key
    QVERIFY(r.ports.sent.empty());
    QCOMPARE(r.organ.meterTwips(), 61 * 12.5);

    r.organ.ReleaseKey(-1);
    QVERIFY(r.ports.sent.empty());
    QVERIFY(r.organ.isPressed(24));

    // An unknown key releases everything, and what shows released no longer sounds.
    r.organ.ReleaseKey(61);
    QCOMPARE(r.ports.bytes(), (QStringList{"80 2C 00", "80 32 00"}));
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!r.organ.isPressed(i));
}

void TestOrgan::noteFromKey()
{
    Rig r;
    for (const KeyMapEntry &e : keyMap) {
        r.organ.restoreLights();
        r.organ.currentChannel = 9;
        r.organ.savedChannel = 4;
        QCOMPARE(r.organ.NoteFromKey(e.keyCode), e.index);
        QCOMPARE(r.organ.currentChannel, 4);
        QCOMPARE(isBlackKey(e.index), e.lit == KeyLight::Rest);
        for (int i = 0; i < keyCount; ++i)
            QCOMPARE(r.organ.light(i), i == e.index ? e.lit : KeyLight::Rest);
    }
    // Spot checks against the printed key map.
    const QList<std::tuple<int, int, KeyLight>> spots{{'Z', 24, KeyLight::Blue},
            {'Q', 41, KeyLight::Blue}, {vk::Period, 38, KeyLight::Cyan},
            {vk::Slash, 40, KeyLight::Cyan}, {'L', 37, KeyLight::Rest},
            {vk::Semicolon, 39, KeyLight::Rest}, {'P', 57, KeyLight::Cyan},
            {'0', 56, KeyLight::Rest}};
    for (const auto &[code, index, lit] : spots) {
        r.organ.restoreLights();
        QCOMPARE(r.organ.NoteFromKey(code), index);
        QCOMPARE(r.organ.light(index), lit);
    }

    r.organ.restoreLights();
    r.organ.currentChannel = 9;
    QCOMPARE(r.organ.NoteFromKey('A'), -1);
    QCOMPARE(r.organ.currentChannel, 4);
    for (int i = 0; i < keyCount; ++i)
        QCOMPARE(r.organ.light(i), KeyLight::Rest);
    QCOMPARE(r.organ.NoteFromKey(vk::Minus), -1); // "-" comes as a typed character instead

    QCOMPARE(keyCaption(24), QStringLiteral("Z"));
    QCOMPARE(keyCaption(37), QStringLiteral(";"));
    QCOMPARE(keyCaption(58), QStringLiteral("."));
    QCOMPARE(keyCaption(60), QStringLiteral("]"));
    QVERIFY(keyCaption(23).isEmpty());
}

void TestOrgan::noteTimerTimesGapsBetweenFreshPresses()
{
    Rig r;
    QList<std::int64_t> gaps;
    r.organ.onFreshPress = [&](int) {
        gaps << r.organ.noteTimer().elapsedMs();
    };
    r.organ.PressKey(24);
    r.organ.ReleaseKey(24);
    r.clock.advance(350);
    r.organ.PressKey(26);
    r.clock.advance(400);
    r.organ.PressKey(26); // held: not a fresh press
    r.organ.PressKey(28);
    QCOMPARE(gaps.size(), 3);
    QCOMPARE(gaps.at(1), 350);
    QCOMPARE(gaps.at(2), 400);
}

void TestOrgan::presetReopensOnFirstListedDevice()
{
    Rig r;
    r.ports.systemPorts = QStringList{"Port A"};
    r.organ.SelectPreset(5);
    QCOMPARE(r.organ.currentChannel, 5);
    QCOMPARE(r.organ.savedChannel, 5);
    QCOMPARE(r.ports.isOpen(r.out.moduleOut()), true);
    QCOMPARE(r.organ.deviceList().items.size(), std::size_t(2));
    QCOMPARE(r.organ.deviceList().items.front().device, -1);

    // Nothing to open: the preset still changes and the organ stays usable.
    r.ports.failOpens = true;
    r.organ.SelectPreset(2);
    QCOMPARE(r.out.moduleOut(), midi::MidiHandle(0));
    QCOMPARE(r.organ.savedChannel, 2);
    r.organ.PressKey(24);
    QVERIFY(r.organ.isPressed(24));
}

QTEST_MAIN(TestOrgan)
#include "test_organ.moc"

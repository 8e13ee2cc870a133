#include "midi/recording_ports.h"
#include "organ/organ.h"
#include "organ/organ_window.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

namespace {
// An organ on the recording back end with preset 0 selected, as after load.
struct Rig
{
    ManualClock clock;
    RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    Organ organ{out, clock};

    Rig()
    {
        organ.selectPreset(0);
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
    void everyRowOfTheKeyMap();
    void noteTimerTimesGapsBetweenFreshPresses();
    void presetReopensOnTheChosenDevice();
    void drumsBorrowThePercussionChannel();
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
    r.organ.selectPreset(saved);
    r.organ.setChannel(channel);
    r.organ.setVolume(volume);
    r.ports.clear();
    r.organ.pressKey(index);
    QCOMPARE(r.ports.bytes(), press);
    QVERIFY(r.organ.isPressed(index));
    for (const auto &s : r.ports.sent)
        QCOMPARE(s.handle, r.out.moduleOut());

    r.ports.clear();
    r.organ.releaseKey(index);
    QCOMPARE(r.ports.bytes(), QStringList{release});
    QCOMPARE(r.ports.sent.front().handle, r.out.moduleOut());
    QVERIFY(!r.organ.isPressed(index));
    QCOMPARE(midi::formatShort(r.organ.lastReleaseMessage()), release);
}

void TestOrgan::releaseStopsTheNoteItStarted()
{
    // Bass, channel and preset all change while the key is down; the release still
    // names the note that sounds.
    Rig r;
    r.organ.pressKey(24);
    r.organ.setBass(40);
    r.organ.setChannel(7);
    r.organ.borrowPercussionChannel();
    r.ports.clear();
    r.organ.releaseKey(24);
    QCOMPARE(r.ports.bytes(), QStringList{"80 2C 00"});

    r.ports.clear();
    r.organ.releaseKey(24); // a second release has nothing left to stop
    QVERIFY(r.ports.sent.empty());
}

void TestOrgan::releaseAfterOutputMovedOnUsesTheOldHandle()
{
    Rig r;
    r.organ.pressKey(24);
    const midi::MidiHandle old = r.out.moduleOut();
    r.organ.selectPreset(3); // closes and re-opens the output
    QVERIFY(r.out.moduleOut() != old);
    r.ports.clear();
    r.organ.releaseKey(24);
    // Nothing reaches the new output: the note belonged to the closed one.
    QVERIFY(r.ports.sent.empty());
    QVERIFY(!r.organ.isPressed(24));
}

void TestOrgan::heldKeyIsNotSoundedTwice()
{
    Rig r;
    r.organ.pressKey(30);
    r.clock.advance(50);
    r.ports.clear();
    r.organ.pressKey(30);
    QVERIFY(r.ports.sent.empty());
    QCOMPARE(r.organ.meterTwips(), 375.0);
    // Stopped at the call, not restarted: elapsed stays where the second call found it.
    r.clock.advance(500);
    QCOMPARE(r.organ.noteTimer().elapsedMs(), 50);
}

void TestOrgan::meterFollowsThePressedKey()
{
    Rig r;
    r.organ.pressKey(24);
    QCOMPARE(r.organ.meterTwips(), 300.0);
    r.organ.pressKey(0); // sounds, but leaves the meter alone
    QCOMPARE(r.organ.meterTwips(), 300.0);
    QVERIFY(r.organ.isPressed(0));
    r.organ.pressKey(-1);
    QCOMPARE(r.organ.meterTwips(), 300.0);
}

void TestOrgan::keysOutsideTheOrgan()
{
    Rig r;
    r.organ.pressKey(24);
    r.organ.pressKey(30);
    r.ports.clear();

    r.organ.pressKey(61); // only a damaged recording names such a key
    QVERIFY(r.ports.sent.empty());
    QCOMPARE(r.organ.meterTwips(), 61 * 12.5);

    r.organ.releaseKey(-1);
    QVERIFY(r.ports.sent.empty());
    QVERIFY(r.organ.isPressed(24));

    // An unknown key releases everything, and what shows released no longer sounds.
    r.organ.releaseKey(61);
    QCOMPARE(r.ports.bytes(), (QStringList{"80 2C 00", "80 32 00"}));
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!r.organ.isPressed(i));
}

namespace {
// The key map as printed for the player: key code or typed character, the organ key it plays
// (-1: none), the caption on that key and its light while held.
struct KeyMapRow
{
    int keyCode;
    char16_t typed;
    int index;
    char16_t caption;
    KeyLight lit;
};

const KeyMapRow printedKeyMap[]{
        {90, 0, 24, u'Z', KeyLight::Blue},
        {83, 0, 25, u'S', KeyLight::Rest},
        {88, 0, 26, u'X', KeyLight::Cyan},
        {68, 0, 27, u'D', KeyLight::Rest},
        {67, 0, 28, u'C', KeyLight::Cyan},
        {86, 0, 29, u'V', KeyLight::Cyan},
        {71, 0, 30, u'G', KeyLight::Rest},
        {66, 0, 31, u'B', KeyLight::Cyan},
        {72, 0, 32, u'H', KeyLight::Rest},
        {78, 0, 33, u'N', KeyLight::Cyan},
        {74, 0, 34, u'J', KeyLight::Rest},
        {77, 0, 35, u'M', KeyLight::Cyan},
        {188, 0, 36, u',', KeyLight::Cyan},
        {76, 0, 37, u';', KeyLight::Rest},
        {190, 0, 38, u'.', KeyLight::Cyan},
        {186, 0, 39, u'\'', KeyLight::Rest},
        {191, 0, 40, u'/', KeyLight::Cyan},
        {81, 0, 41, u'Q', KeyLight::Blue},
        {50, 0, 42, u'2', KeyLight::Rest},
        {87, 0, 43, u'W', KeyLight::Cyan},
        {51, 0, 44, u'3', KeyLight::Rest},
        {69, 0, 45, u'E', KeyLight::Cyan},
        {52, 0, 46, u'4', KeyLight::Rest},
        {82, 0, 47, u'R', KeyLight::Cyan},
        {84, 0, 48, u'T', KeyLight::Cyan},
        {54, 0, 49, u'6', KeyLight::Rest},
        {89, 0, 50, u'Y', KeyLight::Cyan},
        {55, 0, 51, u'7', KeyLight::Rest},
        {85, 0, 52, u'U', KeyLight::Cyan},
        {73, 0, 53, u'I', KeyLight::Cyan},
        {57, 0, 54, u'9', KeyLight::Rest},
        {79, 0, 55, u'O', KeyLight::Cyan},
        {48, 0, 56, u'0', KeyLight::Rest},
        {80, 0, 57, u'P', KeyLight::Cyan},
        {0, u'-', 58, u'.', KeyLight::Rest},
        {0, u'[', 59, u'[', KeyLight::Cyan},
        {0, u']', 60, u']', KeyLight::Cyan},
        // Keys the organ leaves alone; "-", "[" and "]" only count as typed characters.
        {65, 0, -1, 0, KeyLight::Rest},
        {75, 0, -1, 0, KeyLight::Rest},
        {49, 0, -1, 0, KeyLight::Rest},
        {53, 0, -1, 0, KeyLight::Rest},
        {56, 0, -1, 0, KeyLight::Rest},
        {187, 0, -1, 0, KeyLight::Rest},
        {189, 0, -1, 0, KeyLight::Rest},
        {219, 0, -1, 0, KeyLight::Rest},
        {221, 0, -1, 0, KeyLight::Rest},
        {222, 0, -1, 0, KeyLight::Rest},
        {0, u'=', -1, 0, KeyLight::Rest},
        {0, u'z', -1, 0, KeyLight::Rest},
};
} // namespace

void TestOrgan::everyRowOfTheKeyMap()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    Organ &o = w.organ();
    for (const KeyMapRow &row : printedKeyMap) {
        const QByteArray name = row.typed ? "typed " + QString(QChar(row.typed)).toUtf8()
                                          : "key code " + QByteArray::number(row.keyCode);
        o.restoreLights();
        o.setChannel(4);
        o.borrowPercussionChannel();
        int index = -1;
        if (row.typed) {
            w.characterTyped(QChar(row.typed));
            QList<int> pressed;
            for (int i = 0; i < keyCount; ++i) {
                if (o.isPressed(i))
                    pressed << i;
            }
            QVERIFY2(pressed.size() <= 1, name.constData());
            index = pressed.value(0, -1);
        } else {
            index = o.NoteFromKey(row.keyCode);
            QVERIFY2(
                    o.currentChannel() == 4, name.constData()); // back to the preset, mapped or not
        }
        QVERIFY2(index == row.index,
                (name + " plays " + QByteArray::number(index) + ", not "
                        + QByteArray::number(row.index))
                        .constData());
        for (int i = 0; i < keyCount; ++i) {
            QVERIFY2(o.light(i) == (i == row.index ? row.lit : KeyLight::Rest),
                    (name + ": light of key " + QByteArray::number(i)).constData());
        }
        if (row.index >= 0)
            QCOMPARE(keyCaption(row.index), QString(QChar(row.caption)));
        w.keyUp(0);
    }
    for (int i = 0; i < 24; ++i) // played with the mouse only
        QVERIFY(keyCaption(i).isEmpty());
}

void TestOrgan::noteTimerTimesGapsBetweenFreshPresses()
{
    Rig r;
    QList<std::int64_t> gaps;
    r.organ.onFreshPress = [&](int) {
        gaps << r.organ.noteTimer().elapsedMs();
    };
    r.organ.pressKey(24);
    r.organ.releaseKey(24);
    r.clock.advance(350);
    r.organ.pressKey(26);
    r.clock.advance(400);
    r.organ.pressKey(26); // held: not a fresh press
    r.organ.pressKey(28);
    QCOMPARE(gaps.size(), 3);
    QCOMPARE(gaps.at(1), 350);
    QCOMPARE(gaps.at(2), 400);
}

void TestOrgan::presetReopensOnTheChosenDevice()
{
    Rig r;
    r.ports.systemPorts = QStringList{"Port A"};
    r.organ.selectPreset(5);
    QCOMPARE(r.organ.currentChannel(), 5);
    QCOMPARE(r.organ.savedChannel(), 5);
    QCOMPARE(r.ports.isOpen(r.out.moduleOut()), true);
    QCOMPARE(r.organ.deviceList().items.size(), std::size_t(2));
    QCOMPARE(r.organ.deviceList().items.front().device, -1);

    // The user's chosen port survives preset clicks.
    QVERIFY(r.out.switchTo(0));
    r.organ.selectPreset(4);
    r.ports.clear();
    r.organ.pressKey(30);
    QCOMPARE(r.ports.sent.back().device, 0);
    r.organ.releaseKey(30);

    // Nothing opens: the preset still changes and the organ plays on where it played.
    const midi::MidiHandle before = r.out.moduleOut();
    r.ports.failOpens = true;
    r.organ.selectPreset(2);
    QCOMPARE(r.out.moduleOut(), before);
    QCOMPARE(r.organ.savedChannel(), 2);
    r.organ.pressKey(24);
    QVERIFY(r.organ.isPressed(24));
}

// Drum pads borrow channel 9; the channel they left comes back with the next organ key, and
// the sustain pedal keeps to it meanwhile.
void TestOrgan::drumsBorrowThePercussionChannel()
{
    Rig r;
    r.organ.selectPreset(4);
    r.organ.borrowPercussionChannel();
    r.organ.borrowPercussionChannel(); // a second pad must not save channel 9 as the preset
    QCOMPARE(r.organ.currentChannel(), 9);
    QCOMPARE(r.organ.savedChannel(), 4);
    QCOMPARE(r.organ.pedalChannel(), 0);
    r.ports.clear();
    r.organ.pressKey(24);
    QCOMPARE(r.ports.bytes(), (QStringList{"B0 00 00", "C0 09 00", "99 2C 64"}));
    r.organ.releaseKey(24);
    r.organ.returnToSavedChannel();
    QCOMPARE(r.organ.currentChannel(), 4);

    // A channel set by a playback is the one a pad keeps.
    r.organ.setChannel(6);
    r.organ.borrowPercussionChannel();
    QCOMPARE(r.organ.savedChannel(), 6);

    r.organ.selectPreset(9); // the drums preset: its pedal is on the percussion channel
    QCOMPARE(r.organ.pedalChannel(), 9);
}

KALIDON_TEST_MAIN(TestOrgan)
#include "test_organ.moc"

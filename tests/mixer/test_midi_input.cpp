// A MIDI keyboard plays the organ through a real JACK server of the test's own: a client of
// the test plays notes and the pedal into the source chosen in the advanced options, and the
// organ's keys, what reaches the output and the working recording are checked.

#include "common/clock.h"
#include "jack_test_server.h"
#include "midi/recording_ports.h"
#include "mixer/midi_input.h"
#include "mixer/options_window.h"
#include "organ/organ_controller.h"

#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalidon;
using testing::JackSource;

namespace {
// The options list shows the source opened as "keyboard" in initTestCase under this exact text,
// and each case chooses or expects it by that text.
const QString keyboard = QStringLiteral("JACK: keyboard:out");

// Members are built in declaration order, and the order matters: ports needs clock, out needs
// ports, c needs out, clock and dir, and input needs c and settings. Settings and the recording
// live in the temporary folder, so each case starts fresh.
struct Rig
{
    QTemporaryDir dir;
    SteadyClock clock;
    midi::RecordingMidiPorts ports{&clock};
    midi::MIDI_OUT out{ports};
    OrganController c{out, clock, Folders{dir.path(), Folders::locateData()}};
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    MidiInput input{c, settings, nullptr};
    QStringList told;

    Rig()
    {
        c.load();
        // Messages are collected instead of shown, so cases can count them and check that a loss
        // is told exactly once.
        input.showMessage = [this](QWidget *, const QString &text) {
            told << text;
        };
    }

    // True if any message the organ sent matches the given hex text, such as "80 2C 00".
    bool sent(const QString &bytes) const { return ports.bytes().contains(bytes); }
};
} // namespace

class TestMidiInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void chosenInTheOptionsItPlaysTheKeys();
    void unpluggedReleasesItsKeysAndSaysSoOnce();
    void startsFromTheCommandLineOrTheSettings();
    // Last: it stops the server.
    void serverGoneIsToldOnce();

private:
    testing::JackTestServer server_;
    JackSource source_;
};

void TestMidiInput::initTestCase()
{
    // An empty result means the server started; any other text is the reason, and every case is
    // skipped.
    const QString problem = server_.start(QStringLiteral("midi-in"));
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QVERIFY(source_.open("keyboard"));
}

void TestMidiInput::cleanupTestCase()
{
    source_.close();
    server_.stop();
}

void TestMidiInput::chosenInTheOptionsItPlaysTheKeys()
{
    Rig r;
    midi::MIDI_OUT out(r.ports);
    OptionsWindow w(out, r.settings, nullptr, &r.input);
    QComboBox *list = w.midiInputs();
    QVERIFY(list);
    QCOMPARE(list->itemText(0), QStringLiteral("ללא"));
    const int entry = list->findText(keyboard);
    // Index 0 is the "none" entry, so a value above 0 means the keyboard was found as a separate
    // entry.
    QVERIFY(entry > 0);
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(!list->itemText(i).startsWith(QStringLiteral("JACK: Kalidon")),
                qPrintable(list->itemText(i)));
    list->setCurrentIndex(entry);
    // setCurrentIndex does not raise activated, which Qt emits only for a user's choice, so it is
    // emitted here to act as that choice.
    emit list->activated(entry);
    QCOMPARE(r.input.chosen(), keyboard);
    QCOMPARE(r.settings.value(QStringLiteral("more/midiIn")).toString(), keyboard);
    QVERIFY(source_.waitConnected());

    r.c.startRecording();
    // Cleared after recording starts, so only the note's own messages are compared below.
    r.ports.clear();
    source_.send({0x90, 44, 127});
    // An incoming note maps to organ key note − 20, so 44 gives key 24, and 50 gives key 30 below.
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(24), 5000);
    // The output carries bank select, then program, then note 0x2C at velocity 0x64 (100), even
    // though 127 came in.
    QCOMPARE(r.ports.bytes(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    // Controller 64 is the sustain pedal, and it reaches the output unchanged.
    source_.send({0xB0, 64, 127});
    QTRY_VERIFY_WITH_TIMEOUT(r.sent(QStringLiteral("B0 40 7F")), 5000);
    source_.send({0x80, 44, 0});
    QTRY_VERIFY_WITH_TIMEOUT(!r.c.organ().isPressed(24), 5000);
    QVERIFY(r.sent(QStringLiteral("80 2C 00")));
    r.c.stopRecording();
    QFile rec(r.dir.filePath(QStringLiteral("midi.rec")));
    QVERIFY(rec.open(QIODevice::ReadOnly));
    const QByteArray recorded = rec.readAll();
    // The recording holds key 24 as one of its CRLF-separated fields.
    QVERIFY2(recorded.contains("\r\n0\r\n24\r\n"), recorded.constData());

    // "None" lets the keyboard go, and is remembered too.
    list->setCurrentIndex(0);
    emit list->activated(0);
    QVERIFY(r.input.chosen().isEmpty());
    QCOMPARE(r.settings.value(QStringLiteral("more/midiIn")).toString(), QString());
    // Choosing none drops the connection, as seen from the source's side.
    QTRY_VERIFY_WITH_TIMEOUT(!source_.connected(), 5000);
    QVERIFY(r.told.isEmpty());
}

void TestMidiInput::unpluggedReleasesItsKeysAndSaysSoOnce()
{
    Rig r;
    QVERIFY(r.input.choose(keyboard));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);

    source_.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!r.told.isEmpty(), 5000);
    QVERIFY(!r.c.organ().isPressed(30));
    // The held key is released with a note-off for note 0x32 (50).
    QVERIFY(r.sent(QStringLiteral("80 32 00")));
    QVERIFY(r.told.first().contains(keyboard));
    QVERIFY(r.input.chosen().isEmpty());
    // A pause long enough for a repeated message to show up before the count is checked.
    QTest::qWait(800);
    QCOMPARE(r.told.size(), 1);

    // Plugged back: choosing it again is all it takes.
    QVERIFY(source_.plug());
    QVERIFY(r.input.choose(keyboard));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);
    QCOMPARE(r.told.size(), 1);
}

void TestMidiInput::startsFromTheCommandLineOrTheSettings()
{
    Rig r;
    r.settings.setValue(QStringLiteral("more/midiIn"), keyboard);
    // An empty command-line choice falls back to the saved setting.
    QVERIFY(r.input.start(QString()));
    QCOMPARE(r.input.chosen(), keyboard);

    // The command line's choice is for this run only, and a missing one is not shown.
    QVERIFY(!r.input.start(QStringLiteral("JACK: nonesuch:out")));
    QVERIFY(!r.input.lastError().isEmpty());
    QVERIFY(r.input.chosen().isEmpty());
    QCOMPARE(r.settings.value(QStringLiteral("more/midiIn")).toString(), keyboard);
    QVERIFY(r.told.isEmpty());

    // One that will not open when chosen is told.
    QVERIFY(!r.input.choose(QStringLiteral("nonesuch")));
    QCOMPARE(r.told.size(), 1);
}

void TestMidiInput::serverGoneIsToldOnce()
{
    Rig r;
    QVERIFY(r.input.choose(keyboard));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);
    // Stops the shared server, so no case after this one could reach JACK.
    server_.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!r.told.isEmpty(), 5000);
    QVERIFY(!r.c.organ().isPressed(30));
    QVERIFY(r.input.chosen().isEmpty());
    QTest::qWait(800);
    QCOMPARE(r.told.size(), 1);
    QVERIFY(!r.input.choose(keyboard));
}

QTEST_MAIN(TestMidiInput)
#include "test_midi_input.moc"

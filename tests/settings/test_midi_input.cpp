// A MIDI keyboard plays the organ through a real JACK server of the test's own: a client of
// the test plays notes and the pedal into the source chosen in the advanced options, and the
// organ's keys, what reaches the output and the working recording are checked.

#include "common/clock.h"
#include "jack_test_server.h"
#include "midi/recording_ports.h"
#include "notes/notes_board_names.h"
#include "notes/notes_controller.h"
#include "organ/organ_controller.h"
#include "organ/play_along_controller.h"
#include "settings/midi_input.h"
#include "settings/options_window.h"
#include "test_main.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;
using testing::JackSource;

namespace {
const QString keyboard = QStringLiteral("JACK: keyboard:out");

struct Rig
{
    QTemporaryDir dir;
    SteadyClock clock;
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganController c{out, clock, Folders{dir.path(), Folders::locateData()}};
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    MidiInput input{c, settings, nullptr};
    QStringList told;

    Rig()
    {
        c.load();
        input.showMessage = [this](QWidget *, const QString &text) {
            told << text;
        };
    }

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
    void aBurstIsRecordedExactly();
    void aKeyboardNotePlaysAlong();
    void serverGoneIsToldOnce_data();
    void serverGoneIsToldOnce();

private:
    testing::JackTestServer server_;
    JackSource source_;
};

void TestMidiInput::initTestCase()
{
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
    midi::MidiOutput out(r.ports);
    OptionsWindow w(out, r.settings, nullptr, &r.input);
    QComboBox *list = w.midiInputs();
    QVERIFY(list);
    QCOMPARE(list->itemText(0), QStringLiteral("ללא"));
    const int entry = list->findText(keyboard);
    QVERIFY(entry > 0);
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(!list->itemText(i).startsWith(QStringLiteral("JACK: Kalidon")),
                qPrintable(list->itemText(i)));
    list->setCurrentIndex(entry);
    emit list->activated(entry);
    QVERIFY2(r.input.chosen() == keyboard, qPrintable(r.input.lastError()));
    QCOMPARE(r.settings.value(QStringLiteral("more/midiIn")).toString(), keyboard);
    QVERIFY(source_.waitConnected());

    r.c.startRecording();
    r.ports.clear();
    source_.send({0x90, 44, 127});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(24), 5000);
    QCOMPARE(r.ports.bytes(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    source_.send({0xB0, 64, 127});
    QTRY_VERIFY_WITH_TIMEOUT(r.sent(QStringLiteral("B0 40 7F")), 5000);
    source_.send({0x80, 44, 0});
    QTRY_VERIFY_WITH_TIMEOUT(!r.c.organ().isPressed(24), 5000);
    QVERIFY(r.sent(QStringLiteral("80 2C 00")));
    r.c.stopRecording();
    QFile rec(r.dir.filePath(QStringLiteral("midi.rec")));
    QVERIFY(rec.open(QIODevice::ReadOnly));
    const QByteArray recorded = rec.readAll();
    QVERIFY2(recorded.contains("\r\n0\r\n24\r\n"), recorded.constData());

    // "None" lets the keyboard go, and is remembered too.
    list->setCurrentIndex(0);
    emit list->activated(0);
    QVERIFY(r.input.chosen().isEmpty());
    QCOMPARE(r.settings.value(QStringLiteral("more/midiIn")).toString(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!source_.connected(), 5000);
    QVERIFY(r.told.isEmpty());
}

void TestMidiInput::unpluggedReleasesItsKeysAndSaysSoOnce()
{
    Rig r;
    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);

    source_.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!r.told.isEmpty(), 5000);
    QVERIFY(!r.c.organ().isPressed(30));
    QVERIFY(r.sent(QStringLiteral("80 32 00")));
    QVERIFY(r.told.first().contains(keyboard));
    QVERIFY(r.input.chosen().isEmpty());
    QTest::qWait(800); // told once: a second telling would come within this
    QCOMPARE(r.told.size(), 1);

    // Plugged back: choosing it again is all it takes.
    QVERIFY(source_.plug());
    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);
    QCOMPARE(r.told.size(), 1);
}

void TestMidiInput::startsFromTheCommandLineOrTheSettings()
{
    Rig r;
    r.settings.setValue(QStringLiteral("more/midiIn"), keyboard);
    QVERIFY2(r.input.start(QString()), qPrintable(r.input.lastError()));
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

// Twenty thousand notes in a tenth of a second, as a keyboard flooding its port would send
// them: every one plays and is recorded, in order, and the working file holds them all.
void TestMidiInput::aBurstIsRecordedExactly()
{
    Rig r;
    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    r.c.startRecording();
    std::vector<JackSource::Bytes> burst;
    QByteArray expected;
    const int bass = r.c.organ().bass();
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int key = int((seed >> 16) % 61);
        const auto note = static_cast<unsigned char>(bass + key);
        burst.push_back({0x90, note, 100});
        burst.push_back({0x80, note, 0});
        expected += QByteArray::number(key) + ',';
    }
    int heard = 0;
    auto play = r.input.inputs().onMessage;
    r.input.inputs().onMessage = [&](std::uint32_t message) {
        ++heard;
        play(message);
    };
    const int before = source_.sentCount();
    source_.send(burst);
    QTRY_VERIFY_WITH_TIMEOUT(source_.sentCount() - before >= int(burst.size()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(heard >= int(burst.size()), 60000);
    QCOMPARE(heard, int(burst.size()));
    r.c.stopRecording();

    // The key of every record, from the working file as it is on disk.
    QFile rec(r.dir.filePath(QStringLiteral("midi.rec")));
    QVERIFY(rec.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = rec.readAll().split('\n');
    QByteArray keys;
    for (qsizetype at = 2; at < lines.size(); at += 3) // delay, preset, key
        keys += lines.at(at).trimmed() + ',';
    QCOMPARE(keys.size(), expected.size());
    QVERIFY(keys == expected);
    QVERIFY(r.told.isEmpty());
    QVERIFY(!r.c.organ().isPressed(0));
    r.input.choose(QString());
}

void TestMidiInput::serverGoneIsToldOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << SIGKILL;
    QTest::newRow("stopped") << SIGTERM;
}

// The server goes while two notes are held: they let go, it is said once, nothing calls
// into the dead server; once the server is back, choosing the keyboard again plays it.
void TestMidiInput::serverGoneIsToldOnce()
{
    QFETCH(int, signal);
    Rig r;
    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    source_.send({0x90, 52, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30) && r.c.organ().isPressed(32), 5000);
    server_.kill(signal);
    QTRY_VERIFY_WITH_TIMEOUT(!r.told.isEmpty(), 5000);
    QVERIFY(!r.c.organ().isPressed(30));
    QVERIFY(!r.c.organ().isPressed(32));
    QVERIFY(r.input.chosen().isEmpty());
    // The lists the options window shows are made without a server, and nothing is told
    // again meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!r.input.sources().contains(keyboard) && r.told.size() == 1, 3000);
    QVERIFY(!r.input.choose(keyboard));
    QCOMPARE(r.told.size(), 2);

    QVERIFY(server_.restart().isEmpty());
    source_.close();
    QVERIFY(source_.open("keyboard"));
    QTRY_VERIFY_WITH_TIMEOUT(r.input.sources().contains(keyboard), 5000);
    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 50, 100});
    QTRY_VERIFY_WITH_TIMEOUT(r.c.organ().isPressed(30), 5000);
    source_.send({0x80, 50, 0});
    QTRY_VERIFY_WITH_TIMEOUT(!r.c.organ().isPressed(30), 5000);
    QCOMPARE(r.told.size(), 2);
}

void TestMidiInput::aKeyboardNotePlaysAlong()
{
    Rig r;
    NotesHost host;
    host.board.showMessage = [](QWidget *, const QString &) {};
    host.board.showNotice = [](QWidget *, const QString &) {};
    NotesController notes(host);
    auto *along = new PlayAlongController(r.c, notes, &notes);
    notes.onNotesButtonClicked();
    auto *text = notes.board()->findChild<QPlainTextEdit *>(notes_board_names::text);
    QVERIFY(text);
    text->setPlainText(QStringLiteral("Z X"));
    notes.board()->findChild<QPushButton *>(notes_board_names::playAlongButton)->click();
    QVERIFY(along->isRunning());
    QCOMPARE(r.c.organ().guide(24), KeyGuide::PlayMe);

    QVERIFY2(r.input.choose(keyboard), qPrintable(r.input.lastError()));
    QVERIFY(source_.waitConnected());
    source_.send({0x90, 44, 100}); // at bass 20: key 24, the Z
    QTRY_COMPARE_WITH_TIMEOUT(r.c.organ().guide(26), KeyGuide::PlayMe, 5000);
    QCOMPARE(r.c.organ().guide(24), KeyGuide::None);
    source_.send({0x80, 44, 0});
    source_.send({0x90, 50, 100}); // key 30: wrong
    QTRY_COMPARE_WITH_TIMEOUT(r.c.organ().guide(30), KeyGuide::Wrong, 5000);
    QCOMPARE(along->playAlong().stepIndex(), 1);
    source_.send({0x80, 50, 0});
    source_.send({0x90, 46, 100}); // key 26, the X: the line's end
    QTRY_VERIFY_WITH_TIMEOUT(!along->isRunning(), 5000);
    QVERIFY(notes.board()->playNote().contains(QStringLiteral("1 מתוך 2")));
    source_.send({0x80, 46, 0});
    QTRY_VERIFY_WITH_TIMEOUT(!r.c.organ().isPressed(26), 5000);
    QVERIFY(r.input.choose(QString()));
}

KALIDON_TEST_MAIN(TestMidiInput)
#include "test_midi_input.moc"

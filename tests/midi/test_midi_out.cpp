/*
 * Drives MidiOutput and ChannelMessages against RecordingMidiPorts, which records each sent
 * message as a hex string and tracks which handles are open, so every check compares bytes and
 * port state with no real device. The data-driven rows turn one ChannelMessages call into the
 * exact bytes expected. Other cases cover filling a list control with devices, reopening, failed
 * opens, sending with nothing open, and switching outputs. A device must be opened before sending,
 * because the sends below reach the ports only through an open output.
 */
#include "midi/channel_messages.h"
#include "midi/recording_ports.h"
#include "shell/problem_text.h"
#include "test_main.h"

#include <QComboBox>
#include <QTest>

using namespace kalidon::midi;

class TestMidiOut : public QObject
{
    Q_OBJECT

private slots:
    void channelMessages_data();
    void channelMessages();
    void allOffIsThirtyTwoMessages();
    void deviceList_data();
    void deviceList();
    void openClosesFirstAndFailsCleanly();
    void sendWithoutDeviceGoesNowhere();
    void switchKeepsTheOldOutputWhenTheNewFails();
};

using Action = std::function<void(ChannelMessages &)>;
// QTest columns hold their values in QVariant, so the std::function type needs a registered
// metatype before it can be a column.
Q_DECLARE_METATYPE(Action)

void TestMidiOut::channelMessages_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("bytes");
    // Channel 0 gives status 0x90; key 44 is 0x2C and velocity 100 is 0x64.
    QTest::newRow("note on") << Action([](ChannelMessages &c) {
        c.noteOn(0, 44, 100);
    }) << QStringList{"90 2C 64"};
    // Channel 9 gives status 0x99, and key 36 is 0x24; the velocity byte is zero instead of a
    // separate note-off status.
    QTest::newRow("note off is a zero-velocity note on") << Action([](ChannelMessages &c) {
        c.noteOff(9, 36);
    }) << QStringList{"99 24 00"};
    QTest::newRow("control change") << Action([](ChannelMessages &c) {
        c.controlChange(3, 7, 90);
    }) << QStringList{"B3 07 5A"};
    // Two messages arrive in order: controller 0 on channel 0 with value 0, then C0 with program
    // 38 (0x26) and a trailing 00 as the recorder shows it.
    QTest::newRow("program change selects the bank first") << Action([](ChannelMessages &c) {
        c.programChange(0, 0, 38);
    }) << QStringList{"B0 00 00", "C0 26 00"};
    // The 14-bit value goes out low seven bits first: 16383 gives 7F 7F.
    QTest::newRow("pitch bend top") << Action([](ChannelMessages &c) {
        c.pitchBend(0, 16383);
    }) << QStringList{"E0 7F 7F"};
    QTest::newRow("pitch bend bottom") << Action([](ChannelMessages &c) {
        c.pitchBend(0, 0);
    }) << QStringList{"E0 00 00"};
    // 8192 is 64 * 128, so the low byte is 00 and the high byte is 0x40, on channel 2 (status E2).
    QTest::newRow("pitch bend centre") << Action([](ChannelMessages &c) {
        c.pitchBend(2, 8192);
    }) << QStringList{"E2 00 40"};
}

void TestMidiOut::channelMessages()
{
    QFETCH(Action, action);
    QFETCH(QStringList, bytes);
    RecordingMidiPorts ports;
    MidiOutput out(ports);
    ChannelMessages cmd(out);
    // If the open fails, the row fails here, before an empty recording could be mistaken for a
    // wrong byte sequence.
    QVERIFY(out.open(builtInSynthDevice));
    action(cmd);
    QCOMPARE(ports.bytes(), bytes);
}

void TestMidiOut::allOffIsThirtyTwoMessages()
{
    RecordingMidiPorts ports;
    MidiOutput out(ports);
    ChannelMessages cmd(out);
    out.open(builtInSynthDevice);
    cmd.allOff();
    QStringList expected;
    // arg(ch, 1, 16) writes lowercase hex, hence toUpper; channel 10 gives "BA 78 00" and then "BA
    // 7B 00".
    for (int ch = 0; ch < 16; ++ch) {
        const QString status = QStringLiteral("B%1").arg(ch, 1, 16).toUpper();
        expected << status + QStringLiteral(" 78 00") << status + QStringLiteral(" 7B 00");
    }
    QCOMPARE(ports.bytes(), expected);
}

void TestMidiOut::deviceList_data()
{
    QTest::addColumn<bool>("synthAnswers");
    QTest::addColumn<QStringList>("systemPorts");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("devices");
    // The synth comes first with item data -1 when it answers, and then each system port with its
    // own index.
    QTest::newRow("synth, then ports in order")
            << true << QStringList{"Port A", "Port B"}
            << QStringList{"סינתיסייזר מובנה", "Port A", "Port B"} << QList<int>{-1, 0, 1};
    QTest::newRow("no ports: only the synth")
            << true << QStringList{} << QStringList{"סינתיסייזר מובנה"} << QList<int>{-1};
    QTest::newRow("no synth: list starts with device 0")
            << false << QStringList{"Port A"} << QStringList{"Port A"} << QList<int>{0};
    QTest::newRow("nothing at all") << false << QStringList{} << QStringList{} << QList<int>{};
}

void TestMidiOut::deviceList()
{
    QFETCH(bool, synthAnswers);
    QFETCH(QStringList, systemPorts);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, devices);
    RecordingMidiPorts ports;
    ports.synthAnswers = synthAnswers;
    ports.systemPorts = systemPorts;
    MidiOutput out(ports);

    QComboBox combo; // any list control that takes names and item data
    // This entry must be gone afterwards, which shows that listDevices clears the control before
    // filling it.
    combo.addItem(QStringLiteral("stale entry"), 42);
    out.listDevices(combo);
    QStringList gotNames;
    QList<int> gotDevices;
    for (int i = 0; i < combo.count(); ++i) {
        gotNames << combo.itemText(i);
        gotDevices << combo.itemData(i).toInt();
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotDevices, devices);
}

void TestMidiOut::openClosesFirstAndFailsCleanly()
{
    RecordingMidiPorts ports;
    MidiOutput out(ports);
    QVERIFY(out.open(-1));
    const MidiHandle first = out.moduleOut();
    // Exactly one close must be recorded: the first handle is released before the new one is
    // opened.
    QVERIFY(out.open(-1)); // the same device again: closed, then opened anew
    QVERIFY(!ports.isOpen(first));
    QVERIFY(ports.isOpen(out.moduleOut()));
    QCOMPARE(ports.closes, 1);

    ports.failOpens = true;
    // A failed open leaves no handle behind, so moduleOut reads as handle 0.
    QVERIFY(!out.open(-1));
    QCOMPARE(out.moduleOut(), MidiHandle(0));
    // With no system ports configured, index 5 matches nothing.
    QVERIFY(!out.open(5)); // no such device
}

void TestMidiOut::sendWithoutDeviceGoesNowhere()
{
    RecordingMidiPorts ports;
    MidiOutput out(ports);
    ChannelMessages cmd(out);
    // Nothing is open yet, so this must reach no port.
    cmd.noteOn(0, 60, 100);
    out.close(); // closing nothing is harmless
    QVERIFY(ports.sent.empty());
    QCOMPARE(ports.closes, 0);
}

// A device that will not open is said once, by name and reason, and the organ keeps playing
// on the output it had.
void TestMidiOut::switchKeepsTheOldOutputWhenTheNewFails()
{
    RecordingMidiPorts ports;
    ports.systemPorts = QStringList{"Port A", "Port B"};
    MidiOutput out(ports);
    QStringList said;
    // Each report is gathered as "device|problem text" so that its count and its content can both
    // be checked.
    out.onSwitchFailed = [&](const QString &device, const kalidon::Problem &why) {
        said << device + QLatin1Char('|') + problemText(why);
    };
    QVERIFY(out.switchTo(0));
    QCOMPARE(out.chosenName(), std::optional(QStringLiteral("Port A")));
    const MidiHandle portA = out.moduleOut();

    ports.failOpens = true;
    ports.openError = {kalidon::ProblemCode::SystemSaid, {QStringLiteral("נותק")}};
    QVERIFY(!out.switchTo(1));
    // A repeat of the same failure is kept quiet until forgetReportedFailure re-arms reporting.
    QVERIFY(!out.switchTo(1)); // the same failure is not said twice
    QCOMPARE(said, QStringList{"Port B|נותק"});
    QCOMPARE(out.moduleOut(), portA);
    QVERIFY(ports.isOpen(portA));
    QCOMPARE(out.chosenName(), std::optional(QStringLiteral("Port A")));
    out.send(0x90, 60, 100);
    // Sends still reach Port A, device 0, after the failed switch.
    QCOMPARE(ports.sent.back().device, 0);

    out.forgetReportedFailure(); // the user tries again on purpose
    QVERIFY(!out.switchTo(1));
    QCOMPARE(said.size(), 2);

    // Success: the new output opens before the old one closes, and it becomes the choice.
    ports.failOpens = false;
    // A successful switch closes Port A only after Port B is open.
    QVERIFY(out.switchTo(1));
    QVERIFY(!ports.isOpen(portA));
    QCOMPARE(out.chosenName(), std::optional(QStringLiteral("Port B")));
    // chosenEntry returns the chosen name's index, 0 when the name is missing, and -1 for an empty
    // list.
    QCOMPARE(out.chosenEntry({"built-in", "Port A", "Port B"}), 2);
    QCOMPARE(out.chosenEntry({"built-in", "Port A"}), 0); // gone: the first entry
    QCOMPARE(out.chosenEntry({}), -1);
}

KALIDON_TEST_MAIN(TestMidiOut)
#include "test_midi_out.moc"

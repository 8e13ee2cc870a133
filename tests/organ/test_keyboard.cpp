/*
 * Checks the keyboard window against a recording MIDI port and a clock that moves only when told.
 * The tests cover the state and labels the window loads with, where its keys sit, and what a mouse
 * press on a key or a preset button sends. They also check that closing or destroying the window
 * releases held notes without sending anything more. Each test builds its own port, output and
 * window, so nothing carries over between tests. The port records the bytes sent as hex text and
 * which devices were opened.
 */
#include "midi/recording_ports.h"
#include "organ/keyboard.h"
#include "organ/organ_key.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void loadState();
    void keysSitWhereTheLayoutSays();
    void mousePlaysAKey();
    void presetButton();
    void closingReleasesHeldKeys();
    void unloadWithNothingOpen();
};

namespace {
// Gives a placeholder naming the label when the label is absent, so a missing child fails the
// comparison with a readable message.
QString labelText(const QWidget &w, const char *name)
{
    const auto *label = w.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Reads the colour from the button's style sheet: 12 skips the "background: " prefix, and 7 takes
// a "#rrggbb" value.
QColor background(const QPushButton *b)
{
    const QString style = b->styleSheet();
    const auto at = style.indexOf(QLatin1String("background: "));
    return QColor(style.mid(at + 12, 7));
}
} // namespace

void TestKeyboard::loadState()
{
    ManualClock clock;
    RecordingMidiPorts ports(&clock);
    midi::MIDI_OUT out(ports);
    keyboard w(out, clock);

    const Organ &o = w.organ();
    QCOMPARE(o.currentChannel, 0);
    QCOMPARE(o.savedChannel, 0);
    QCOMPARE(o.bass, 20);
    QCOMPARE(o.volume, 100);
    // Channel and tempo are stored from 0 and shown from 1, as the labels below expect.
    QCOMPARE(o.tempo, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("קלידון"));
    QCOMPARE(labelText(w, "Label2"), QStringLiteral("Channel 1"));
    QCOMPARE(labelText(w, "Label25"), QStringLiteral("VOL:  100"));
    QCOMPARE(labelText(w, "Label24"), QStringLiteral("TEMP:  1"));
    QCOMPARE(labelText(w, "Label23"), QStringLiteral("BASE:  20"));
    QCOMPARE(labelText(w, "Label13"), QStringLiteral("100"));
    QCOMPARE(w.findChild<QSlider *>("vol")->value(), 100);

    // Preset 0 opened the first listed device, the built-in synthesizer.
    QVERIFY(ports.isOpen(out.moduleOut()));
    QCOMPARE(ports.opens, 1);
    // The chosen preset's button is red, and every other one is dark blue.
    QCOMPARE(background(w.findChild<QPushButton *>("Command1(0)")), QColor(255, 0, 0));
    QCOMPARE(background(w.findChild<QPushButton *>("Command1(1)")), QColor(0, 0, 192));
    QVERIFY(ports.sent.empty());
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!o.isPressed(i));

    // The window is cut out of its picture: the yellow outline is not part of it.
    QVERIFY(!w.mask().isEmpty());
    // The mask cuts away the top row at x 300 while a point lower down stays in.
    QVERIFY(!w.mask().contains(QPoint(300, 0)));
    QVERIFY(w.mask().contains(QPoint(300, 100)));
}

void TestKeyboard::keysSitWhereTheLayoutSays()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MIDI_OUT out(ports);
    keyboard w(out, clock);
    // Key 0 is a white key 17 wide and 105 tall at x 104. Key 1 is a black key 13 wide and 65 tall
    // starting at 112, inside key 0's span of 104 to 120.
    QCOMPARE(w.key(0)->geometry(), QRect(104, 144, 17, 105));
    QCOMPARE(w.key(60)->geometry().right() + 1, 684);
    QCOMPARE(w.key(1)->geometry(), QRect(112, 144, 13, 65));
    int white = 0;
    for (int i = 0; i < keyCount; ++i) {
        QCOMPARE(w.key(i)->objectName(), QStringLiteral("key(%1)").arg(i));
        white += w.key(i)->isBlack() ? 0 : 1;
        // A black key is drawn over the white keys it straddles.
        if (w.key(i)->isBlack())
            QCOMPARE(w.childAt(w.key(i)->geometry().center()), static_cast<QWidget *>(w.key(i)));
    }
    QCOMPARE(white, 36);
}

void TestKeyboard::mousePlaysAKey()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MIDI_OUT out(ports);
    keyboard w(out, clock);
    w.organ().currentChannel = 9; // left by a percussion click: the pointer returns to the preset
    QTest::mousePress(w.key(24), Qt::LeftButton);
    // Bank select and program change on channel 1 come before the note-on, and channel 9 is not
    // used. The note byte 0x2C is key 24 plus the bass of 20.
    QCOMPARE(ports.bytes(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    QVERIFY(w.key(24)->isDown());
    ports.clear();
    QTest::mouseRelease(w.key(24), Qt::LeftButton);
    // Release sends a note-off of the same note with velocity 0.
    QCOMPARE(ports.bytes(), QStringList{"80 2C 00"});
    QVERIFY(!w.key(24)->isDown());
}

void TestKeyboard::presetButton()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MIDI_OUT out(ports);
    keyboard w(out, clock);
    const auto before = out.moduleOut();
    QTest::mouseClick(w.findChild<QPushButton *>("Command1(5)"), Qt::LeftButton);
    QCOMPARE(labelText(w, "Label2"), QStringLiteral("Channel 6"));
    QCOMPARE(w.organ().currentChannel, 5);
    QCOMPARE(w.organ().savedChannel, 5);
    // Choosing preset 5 opens another device and leaves it open.
    QVERIFY(out.moduleOut() != before && ports.isOpen(out.moduleOut()));
    for (int i = 0; i < 16; ++i) {
        const auto *b = w.findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i));
        QCOMPARE(background(b), i == 5 ? QColor(255, 0, 0) : QColor(0, 0, 192));
    }
}

void TestKeyboard::closingReleasesHeldKeys()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MIDI_OUT out(ports);
    {
        keyboard w(out, clock);
        w.organ().PressKey(30);
        w.organ().PressKey(40);
        ports.clear();
        w.close();
        // Closing sends one note-off for each held key: 30 + 20 = 0x32 and 40 + 20 = 0x3C.
        QCOMPARE(ports.bytes(), (QStringList{"80 32 00", "80 3C 00"}));
    }
    // The two note-offs from close are all that was sent since the clear, so destruction adds
    // none.
    QCOMPARE(ports.sent.size(), std::size_t(2)); // and nothing more when destroyed
}

void TestKeyboard::unloadWithNothingOpen()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    // No device answers, so the output holds handle 0.
    ports.synthAnswers = false; // no device at all
    midi::MIDI_OUT out(ports);
    auto w = std::make_unique<keyboard>(out, clock);
    QCOMPARE(out.moduleOut(), midi::MidiHandle(0));
    QTest::mousePress(w->key(24), Qt::LeftButton); // shows pressed, sounds nowhere
    QVERIFY(w->key(24)->isDown());
    // Destroying the window with a key still down sends nothing to the port.
    w.reset();
    QVERIFY(ports.sent.empty());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"

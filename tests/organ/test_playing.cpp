// Playing the organ window with real key and mouse events.
#include "controller_rig.h"
#include "find_control.h"
#include "midi/recording_ports.h"
#include "organ/key_codes.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "organ/panel_widgets.h"
#include "test_main.h"
#include "tune_log.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace kalidon;

Q_DECLARE_METATYPE(kalidon::OrganControl)

namespace {

// Drives the window with events sent straight to it. The constructor empties the port, so each
// test sees only its own messages.
struct Rig : testing::WindowRig
{
    Rig() { ports.clear(); }

    // autoRepeat sets the event's repeat flag, which repeat() uses to copy a held key.
    void key(QEvent::Type type, int qtKey, const QString &text = {}, bool autoRepeat = false)
    {
        QKeyEvent e(type, qtKey, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(&w, &e);
    }

    void down(int qtKey, const QString &text = {}) { key(QEvent::KeyPress, qtKey, text); }

    void up(int qtKey) { key(QEvent::KeyRelease, qtKey); }

    // What X11 sends while a key is held: a release and a press, both marked auto-repeat.
    void repeat(int qtKey, const QString &text = {})
    {
        key(QEvent::KeyRelease, qtKey, text, true);
        key(QEvent::KeyPress, qtKey, text, true);
    }

    // Low on a white key, clear of the black keys that lie over its top.
    QPoint centre(int index) const
    {
        const QWidget *k = w.key(index);
        // Global coordinates let mouse() map the point into whichever widget gets the event. A
        // press on one key can then report a point over another.
        return k->mapToGlobal(QPoint(k->width() / 2, k->height() * 7 / 8));
    }

    void mouse(QWidget *target,
            QEvent::Type type,
            QPoint global,
            Qt::MouseButton button,
            Qt::MouseButtons held)
    {
        // The local position is mapped from the global one for the target. This lets dragTo and
        // releaseOver send to the first key while naming a point over a different key.
        QMouseEvent e(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // Button presses and moves go to the key first pressed, as under the pointer grab.
    void press(int index, Qt::MouseButton b = Qt::LeftButton)
    {
        // The button and the held buttons are both b, as Qt reports a pressed button among those
        // held.
        mouse(w.key(index), QEvent::MouseButtonPress, centre(index), b, b);
    }

    void dragTo(int from, int over)
    {
        mouse(w.key(from), QEvent::MouseMove, centre(over), Qt::NoButton, Qt::LeftButton);
    }

    void releaseOver(int from, int over)
    {
        mouse(w.key(from), QEvent::MouseButtonRelease, centre(over), Qt::LeftButton, Qt::NoButton);
    }

    // Returns the messages sent since the last take and empties the port.
    QStringList take()
    {
        QStringList b = ports.bytes();
        ports.clear();
        return b;
    }

    QSlider *slider(OrganControl c) { return test::control<QSlider>(w, nameOf(c)); }

    QString label(OrganControl c) { return test::control<QLabel>(w, nameOf(c))->text(); }
};

// Striking Z on the default preset: bank 0, program 0, and a note on for 0x2C, key 24.
const QStringList pianoZ{"B0 00 00", "C0 00 00", "90 2C 64"};

} // namespace

class TestPlaying : public QObject
{
    Q_OBJECT

private slots:
    void heldLetterSoundsOnce();
    void heldDrums_data();
    void heldDrums();
    void releaseOfOneKeyLetsAnotherRepeatThrough();
    void repeatsNotMarkedAsSuch_data();
    void repeatsNotMarkedAsSuch();
    void drumKeyReturnsToThePreset();
    void typedCharactersPlayTheTopKeys();
    void spaceOpensTheNotesBoard();
    void keyUpPutsOutEveryLight();
    void losingFocusReleasesHeldKeys();
    void physicalKeysWhateverTheLayout_data();
    void physicalKeysWhateverTheLayout();

    void pointerPressSoundsThePreset();
    void fingerDragArmsThenSounds();
    void pointerUpAnywhereStopsWhatThePointerSounded();
    void rightButtonOnBackground();
    void windowDragsByItsBackground();
    void pressOnAControlNeverDragsTheWindow_data();
    void pressOnAControlNeverDragsTheWindow();
    void percussionPad();

    void muteRemembersTheVolume();
    void tempoAndBassOnlyOnChange_data();
    void tempoAndBassOnlyOnChange();
    void meterFallsBack();
    void lightsAlternate();
    void silencers();
};

void TestPlaying::heldLetterSoundsOnce()
{
    Rig r;
    r.down(Qt::Key_Z, "z");
    for (int i = 0; i < 5; ++i)
        r.repeat(Qt::Key_Z, "z");
    // Five auto-repeat release-and-press pairs add no message, so the held key sounds only once.
    QCOMPARE(r.take(), pianoZ);
    QVERIFY(r.w.key(24)->isDown());
    QCOMPARE(r.w.organ().light(24), KeyLight::Blue);
    r.up(Qt::Key_Z);
    QCOMPARE(r.take(), QStringList{"80 2C 00"});
    QVERIFY(!r.w.key(24)->isDown());
    // After the release, no key code is kept as the last one.
    QCOMPARE(r.w.controller().playing().lastKeyCode(), 0);
}

void TestPlaying::heldDrums_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("strikes");
    // F5 strikes on the press and again on each of the three repeats, 4 strikes in all. F1 and F12
    // strike once, whatever the repeats.
    QTest::newRow("F5 strikes at every repeat") << int(Qt::Key_F5) << "2D" << 4;
    QTest::newRow("F1 strikes once") << int(Qt::Key_F1) << "26" << 1;
    QTest::newRow("F12 strikes once") << int(Qt::Key_F12) << "34" << 1;
}

void TestPlaying::heldDrums()
{
    QFETCH(int, qtKey);
    QFETCH(QString, note);
    QFETCH(int, strikes);
    Rig r;
    r.down(qtKey);
    for (int i = 0; i < 3; ++i)
        r.repeat(qtKey);
    // Each strike is bank 0 and program 9 on channel 0, then a note on and a note off on channel
    // 9, the General MIDI drum channel. The release adds nothing, because the note has already
    // stopped.
    QStringList expected;
    for (int i = 0; i < strikes; ++i)
        expected << "B0 00 00"
                 << "C0 09 00" << QStringLiteral("99 %1 64").arg(note)
                 << QStringLiteral("89 %1 00").arg(note);
    QCOMPARE(r.take(), expected);
    r.up(qtKey);
    QVERIFY(r.take().isEmpty());
}

void TestPlaying::releaseOfOneKeyLetsAnotherRepeatThrough()
{
    testing::TuneLog tunes; // outlives the window, which stops the tune as it goes
    Rig r;
    r.w.controller().setTunePlayer(&tunes);
    // Counts the "stop midi" commands the tune player has been given.
    const auto tuneStops = [&] {
        return tunes.commands.count(QStringLiteral("stop midi"));
    };
    r.down(Qt::Key_Z, "z");
    r.down(Qt::Key_X, "x");
    // Releasing Z while X is held clears the last key code, so X's next repeat is taken as a new
    // stroke.
    r.up(Qt::Key_Z);
    QCOMPARE(r.w.controller().playing().lastKeyCode(), 0);
    r.take();
    const qsizetype stopsBefore = tuneStops();
    r.repeat(Qt::Key_X, "x"); // accepted again, but key 26 is still down
    // The accepted repeat stops the tune once more and makes X the last key again. It sends no
    // MIDI, because key 26 still sounds.
    QCOMPARE(tuneStops(), stopsBefore + 1);
    QCOMPARE(r.w.controller().playing().lastKeyCode(), int('X'));
    QVERIFY(r.take().isEmpty());
    QVERIFY(r.w.key(26)->isDown());
}

void TestPlaying::repeatsNotMarkedAsSuch_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QStringList>("strike");
    QTest::addColumn<int>("strikes");
    // Z sounds once however it repeats. F5 strikes for the press and for each of the two paired
    // repeats, 3 strikes in all.
    QTest::newRow("Z") << int(Qt::Key_Z) << pianoZ << 1;
    QTest::newRow("F5") << int(Qt::Key_F5)
                        << QStringList{"B0 00 00", "C0 09 00", "99 2D 64", "89 2D 00"} << 3;
}

// X11 sends a held key as release+press with one time stamp, and Qt does not always mark the
// release as a repeat.
void TestPlaying::repeatsNotMarkedAsSuch()
{
    QFETCH(int, qtKey);
    QFETCH(QStringList, strike);
    QFETCH(int, strikes);
    Rig r;
    // With releases paired, a release and a press that share a time stamp count as one repeat, not
    // as a let-go and a new stroke.
    r.w.setPairKeyReleases(true);
    const QString text = qtKey == Qt::Key_Z ? QStringLiteral("z") : QString();
    auto send = [&](QEvent::Type type, quint64 time) {
        // Scan code 52, with no virtual key and no modifiers. Only Z carries text.
        QKeyEvent e(type, qtKey, Qt::NoModifier, 52, 0, 0, text);
        e.setTimestamp(time);
        QApplication::sendEvent(&r.w, &e);
    };
    send(QEvent::KeyPress, 100);
    // Two release-and-press pairs, at 760 and at 800, each pair sharing its time stamp.
    for (const quint64 time : {760, 800}) {
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time);
    }
    QStringList expected;
    for (int i = 0; i < strikes; ++i)
        expected << strike;
    QCOMPARE(r.take(), expected);
    // This release has no press with the same time stamp to pair with.
    send(QEvent::KeyRelease, 990);
    // Let go once no press pairs with it.
    QTRY_COMPARE(r.w.controller().playing().lastKeyCode(), 0);
    // Only Z had a held note. F5's strikes have already ended, so its release sends nothing.
    QCOMPARE(r.take(), qtKey == Qt::Key_Z ? QStringList{"80 2C 00"} : QStringList{});
}

void TestPlaying::drumKeyReturnsToThePreset()
{
    Rig r;
    r.w.onPresetClicked(4);
    r.take();
    r.down(Qt::Key_F3);
    // The drum goes out on channel 9, yet the organ's current channel stays at the preset's 4.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 09 00", "99 2E 64", "89 2E 00"}));
    QCOMPARE(r.w.organ().currentChannel(), 4);
    r.up(Qt::Key_F3);
    r.down(Qt::Key_Z, "z");
    // The next letter goes back to the preset: program 3, then Z's note 0x2C.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 03 00", "90 2C 64"}));
}

void TestPlaying::typedCharactersPlayTheTopKeys()
{
    Rig r;
    r.down(Qt::Key_Minus, "-");
    // The minus key plays key 58, note 0x4E.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 4E 64"}));
    QVERIFY(r.w.key(58)->isDown());
    r.up(Qt::Key_Minus);
    QCOMPARE(r.take(), QStringList{"80 4E 00"}); // shown released, and silent
    QVERIFY(!r.w.key(58)->isDown());

    r.down(Qt::Key_BracketLeft, "[");
    // "[" and "]" play keys 59 and 60, and "[" shows cyan while it sounds.
    QVERIFY(r.w.key(59)->isDown());
    QCOMPARE(r.w.organ().light(59), KeyLight::Cyan);
    r.down(Qt::Key_BracketRight, "]");
    QVERIFY(r.w.key(60)->isDown());
    r.take();
    r.up(Qt::Key_BracketRight);
    // Releasing "]" alone stops both 59 and 60 and puts 59's light back to rest.
    QCOMPARE(r.take(), (QStringList{"80 4F 00", "80 50 00"}));
    QCOMPARE(r.w.organ().light(59), KeyLight::Rest);
}

void TestPlaying::spaceOpensTheNotesBoard()
{
    Rig r;
    int clicks = 0;
    QObject::connect(&r.w, &OrganWindow::notesRequested, &r.w, [&] {
        ++clicks;
    });
    r.down(Qt::Key_Space, " ");
    // Space emits notesRequested once and sounds nothing.
    QCOMPARE(clicks, 1);
    QVERIFY(r.take().isEmpty());
}

void TestPlaying::keyUpPutsOutEveryLight()
{
    Rig r;
    r.down(Qt::Key_Z, "z");
    r.down(Qt::Key_X, "x");
    QCOMPARE(r.w.organ().light(26), KeyLight::Cyan);
    r.take();
    // Z's release also puts out the light on X's key 26, yet X keeps sounding: only Z's note off
    // is sent.
    r.up(Qt::Key_Z);
    QCOMPARE(r.w.organ().light(24), KeyLight::Rest);
    QCOMPARE(r.w.organ().light(26), KeyLight::Rest);
    QVERIFY(r.w.key(26)->isDown()); // X still sounds
    QCOMPARE(r.take(), QStringList{"80 2C 00"});
}

void TestPlaying::losingFocusReleasesHeldKeys()
{
    Rig r;
    r.down(Qt::Key_Z, "z");
    r.down(Qt::Key_Q, "q");
    r.take();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&r.w, &deactivate);
    // Deactivating the window stops every held key, here Z at 0x2C and Q on key 41 at 0x3D, and
    // forgets them. Z pressed again therefore strikes in full.
    QCOMPARE(r.take(), (QStringList{"80 2C 00", "80 3D 00"}));
    QVERIFY(!r.w.key(24)->isDown() && !r.w.key(41)->isDown());
    r.down(Qt::Key_Z, "z"); // the next stroke is a fresh one
    QCOMPARE(r.take(), pianoZ);
}

void TestPlaying::physicalKeysWhateverTheLayout_data()
{
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("character");
    // Hebrew layout: the Z key types zayin, the "[" key types "]".
    QTest::newRow("Z under Hebrew") << quint32(52) << 0x05D6 << "ז" << int('Z') << "z";
    QTest::newRow("[ under Hebrew")
            << quint32(34) << int(Qt::Key_BracketRight) << "]" << 219 << "[";
    // The key code and the character follow the physical key, so a Hebrew letter typed on the
    // comma key still reads as ",".
    QTest::newRow("comma key") << quint32(59) << 0x05EA << "ת" << 188 << ",";
    QTest::newRow("minus key") << quint32(20) << int(Qt::Key_Minus) << "-" << 189 << "-";
    QTest::newRow("F1") << quint32(67) << int(Qt::Key_F1) << "" << 112 << "";
    QTest::newRow("F12") << quint32(96) << int(Qt::Key_F12) << "" << 123 << "";
    // With scan code 0, the stroke is read from the Qt key and its text instead.
    QTest::newRow("unknown scan code falls back to the key")
            << quint32(0) << int(Qt::Key_Slash) << "/" << 191 << "/";
}

void TestPlaying::physicalKeysWhateverTheLayout()
{
    QFETCH(quint32, scanCode);
    QFETCH(int, qtKey);
    QFETCH(QString, text);
    QFETCH(int, keyCode);
    QFETCH(QString, character);
    const QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, scanCode, 0, 0, text);
    const OrganKeyStroke s = translateKey(e, true);
    QCOMPARE(s.keyCode, keyCode);
    // A stroke with no character compares as an empty string, as for F1 and F12.
    QCOMPARE(s.character.isNull() ? QString() : QString(s.character), character);
}

void TestPlaying::pointerPressSoundsThePreset()
{
    Rig r;
    r.w.onPresetClicked(2);
    r.take();
    r.press(30);
    // Preset 2 sends program 0x78, and key 30 sounds note 0x32.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 78 00", "90 32 64"}));
    // Width is in pixels: 375 twips at 15 twips to the pixel gives 25, matching the 300 twips to
    // 20 pixels in meterFallsBack.
    QCOMPARE(test::control(r.w, nameOf(OrganControl::MeterBar))->width(), 25); // 375 twips
    r.releaseOver(30, 30);
    QCOMPARE(r.take(), QStringList{"80 32 00"});

    r.press(0); // sounds; the meter shrinks to nothing
    // The three messages are again bank, program and note on.
    QCOMPARE(r.take().size(), 3);
    QCOMPARE(test::control(r.w, nameOf(OrganControl::MeterBar))->width(), 0);
    r.releaseOver(0, 0);
}

void TestPlaying::fingerDragArmsThenSounds()
{
    Rig r;
    r.press(30);
    r.take();
    r.dragTo(30, 30); // the drag reaches its own key: the finger is down
    QCOMPARE(r.w.controller().playing().fingerDown(), 1);
    r.dragTo(30, 30); // first visit of key 30 in a drag: armed only
    r.dragTo(30, 31); // first visit of key 31: armed only
    QVERIFY(r.take().isEmpty());
    r.dragTo(30, 31);
    // On the second visit to 31, its note 0x33 starts before 30's note 0x32 stops.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 33 64", "80 32 00"}));
    QVERIFY(r.w.key(31)->isDown() && !r.w.key(30)->isDown());
    r.dragTo(30, 31); // staying on a key sounds it once
    QVERIFY(r.take().isEmpty());
    r.dragTo(30, 30); // armed before: sounds at once
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 00 00", "90 32 64", "80 33 00"}));
    r.releaseOver(30, 30);
    QCOMPARE(r.take(), QStringList{"80 32 00"});
    // Releasing the button ends the finger, so the count drops back to 0.
    QCOMPARE(r.w.controller().playing().fingerDown(), 0);

    // Without a button nothing sounds.
    r.mouse(r.w.key(31), QEvent::MouseMove, r.centre(31), Qt::NoButton, Qt::NoButton);
    QVERIFY(r.take().isEmpty());
    // The buttonless move still records 31 as the key under the pointer.
    QCOMPARE(r.w.controller().playing().currentKey().value_or(-1), 31);
}

void TestPlaying::pointerUpAnywhereStopsWhatThePointerSounded()
{
    Rig r;
    r.press(40);
    r.dragTo(40, 40);
    r.dragTo(40, 42); // arms 42 only; 40 still sounds
    r.take();
    r.releaseOver(40, 42);
    // Released over 42, which was only armed, the pointer stops what it sounded: key 40's note
    // 0x3C.
    QCOMPARE(r.take(), QStringList{"80 3C 00"});
    QVERIFY(!r.w.key(40)->isDown());

    r.press(45);
    r.take();
    // Up over the panel, away from every key.
    r.mouse(r.w.key(45), QEvent::MouseButtonRelease, r.w.mapToGlobal(QPoint(250, 120)),
            Qt::LeftButton, Qt::NoButton);
    // Key 45's note 0x41 stops, though the release lands on no key.
    QCOMPARE(r.take(), QStringList{"80 41 00"});
}

void TestPlaying::rightButtonOnBackground()
{
    Rig r;
    QPoint menuAt;
    QObject::connect(&r.w, &OrganWindow::popupMenuRequested, &r.w, [&](QPoint p) {
        menuAt = p;
    });
    r.down(Qt::Key_E, "e"); // key 45, held from the keyboard
    // A buttonless move over 45 makes it the key last under the pointer.
    r.mouse(r.w.key(45), QEvent::MouseMove, r.centre(45), Qt::NoButton, Qt::NoButton);
    r.take();
    const QPoint at = r.w.mapToGlobal(QPoint(250, 120));
    r.mouse(&r.w, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    r.mouse(&r.w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    // The menu request carries the global position of the press.
    QCOMPARE(menuAt, at);
    // The key last under the pointer shows released, so it no longer sounds either.
    QCOMPARE(r.take(), QStringList{"80 41 00"});
    // A right press on the background starts no window drag.
    QVERIFY(!r.w.isDraggingWindow());
}

void TestPlaying::windowDragsByItsBackground()
{
    Rig r;
    int moves = 0;
    QObject::connect(&r.w, &OrganWindow::moved, [&] {
        ++moves;
    });
    const QPoint start = r.w.pos();
    // A left press on the background at (250, 120) starts a window drag.
    r.mouse(&r.w, QEvent::MouseButtonPress, r.w.mapToGlobal(QPoint(250, 120)), Qt::LeftButton,
            Qt::LeftButton);
    QVERIFY(r.w.isDraggingWindow());
    r.mouse(&r.w, QEvent::MouseMove, r.w.mapToGlobal(QPoint(270, 125)), Qt::NoButton,
            Qt::LeftButton);
    // Moving the pointer by (20, 5) moves the window by the same amount.
    QCOMPARE(r.w.pos(), start + QPoint(20, 5));
    QVERIFY(moves > 0);
    r.mouse(&r.w, QEvent::MouseButtonRelease, r.w.mapToGlobal(QPoint(250, 120)), Qt::LeftButton,
            Qt::NoButton);
    QVERIFY(!r.w.isDraggingWindow());
}

void TestPlaying::pressOnAControlNeverDragsTheWindow_data()
{
    QTest::addColumn<QString>("control");
    // One control of each kind: the mute icon, a preset, drum pad F6, the volume slider, a skin
    // label and the echo stop.
    for (const QString &name : {nameOf(OrganControl::MuteIcon), nameOf(OrganControl::Preset, 3),
                 QString::fromLatin1(drumPadNames[5]), nameOf(OrganControl::VolumeSlider),
                 nameOf(OrganControl::SkinLabel, 2), nameOf(OrganControl::StopEcho)})
        QTest::newRow(qPrintable(name)) << name;
}

void TestPlaying::pressOnAControlNeverDragsTheWindow()
{
    QFETCH(QString, control);
    Rig r;
    // The window is shown and exposed so that QTest's presses land on a visible control.
    r.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.w));
    auto *target = test::control(r.w, control);
    const QPoint start = r.w.pos();
    QTest::mousePress(target, Qt::LeftButton);
    QVERIFY(!r.w.isDraggingWindow());
    QTest::mouseRelease(target, Qt::LeftButton);
    QCOMPARE(r.w.pos(), start);
    // Of these controls, only the mute icon toggles mute when clicked.
    QCOMPARE(r.w.controller().isMuted(), control == nameOf(OrganControl::MuteIcon));

    // The next drag on the background moves the window by exactly the drag.
    // The pointer travels on the screen; the window moves under it.
    const QPoint grab = r.w.mapToGlobal(QPoint(250, 120));
    // Each point is mapped from a fixed global point through the window's current position. If the
    // window moves during the drag, later local points shift with it, yet the final move must
    // still be exactly (40, 25).
    QTest::mousePress(&r.w, Qt::LeftButton, {}, r.w.mapFromGlobal(grab));
    QTest::mouseMove(&r.w, r.w.mapFromGlobal(grab + QPoint(40, 0)));
    QTest::mouseMove(&r.w, r.w.mapFromGlobal(grab + QPoint(40, 25)));
    QTest::mouseRelease(&r.w, Qt::LeftButton, {}, r.w.mapFromGlobal(grab + QPoint(40, 25)));
    QCOMPARE(r.w.pos(), start + QPoint(40, 25));
    QVERIFY(!r.w.isDraggingWindow());
}

void TestPlaying::percussionPad()
{
    Rig r;
    r.w.onPresetClicked(6);
    r.take();
    auto *pad =
            test::control<QPushButton>(r.w, QString::fromLatin1(drumPadNames[5])); // F6, bass drum
    QCOMPARE(pad->text(), QStringLiteral("F6"));
    QTest::mousePress(pad, Qt::LeftButton);
    // The pad strikes bass drum note 0x24 on channel 9 when pressed, and stops it only when
    // released.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 09 00", "99 24 64"}));
    QTest::mouseRelease(pad, Qt::LeftButton);
    QCOMPARE(r.take(), QStringList{"89 24 00"});
    // While the pad plays, the preset's channel 6 is kept as the saved channel.
    QCOMPARE(r.w.organ().savedChannel(), 6);
    r.press(24); // the pointer on a key returns to the preset
    // Preset 6 sends program 0x37 when a key brings it back.
    QCOMPARE(r.take(), (QStringList{"B0 00 00", "C0 37 00", "90 2C 64"}));
}

void TestPlaying::muteRemembersTheVolume()
{
    Rig r;
    OrganController &c = r.w.controller();
    QSlider *vol = r.slider(OrganControl::VolumeSlider);
    vol->setValue(90);
    c.toggleMute();
    QVERIFY(c.isMuted());
    // Muting sets the volume to 0, and unmuting gives back the 90 set through the slider.
    QCOMPARE(c.volume(), 0);
    c.toggleMute();
    QVERIFY(!c.isMuted());
    QCOMPARE(c.volume(), 90);

    // A volume set while muted is forgotten at unmute.
    c.toggleMute();
    vol->setValue(50);
    c.toggleMute();
    // The 50 set while muted is dropped, and 90 returns to both the controller and the organ.
    QCOMPARE(c.volume(), 90);
    QCOMPARE(r.w.organ().volume(), 90);

    // The view follows: slider, captions and the strike line over the icon.
    QCOMPARE(vol->value(), 90);
    QCOMPARE(r.label(OrganControl::VolumeCaption), QStringLiteral("VOL:  90"));
    QCOMPARE(r.label(OrganControl::VolumeNumber), QStringLiteral("90"));
    QWidget *strike = test::control(r.w, nameOf(OrganControl::StrikeLine));
    QVERIFY(strike->isHidden());
    c.toggleMute();
    // Muting again shows the strike line and drops the slider to 0.
    QVERIFY(!strike->isHidden());
    QCOMPARE(vol->value(), 0);
}

void TestPlaying::tempoAndBassOnlyOnChange_data()
{
    QTest::addColumn<OrganControl>("slider");
    QTest::addColumn<OrganControl>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tempo") << OrganControl::TempoSlider << OrganControl::TempoCaption
                           << "TEMP:  %1";
    QTest::newRow("bass") << OrganControl::BassSlider << OrganControl::BassCaption << "BASE:  %1";
}

void TestPlaying::tempoAndBassOnlyOnChange()
{
    QFETCH(OrganControl, slider);
    QFETCH(OrganControl, label);
    QFETCH(QString, caption);
    Rig r;
    auto field = [&] {
        return slider == OrganControl::TempoSlider ? r.w.controller().tempo()
                                                   : r.w.controller().bass();
    };
    const int before = field();
    QSlider *s = r.slider(slider);
    // While the slider is held down, moving it updates the caption but not the controller's value.
    s->setSliderDown(true);
    s->setSliderPosition(12);
    QCOMPARE(r.label(label), caption.arg(12)); // the caption follows the thumb
    QCOMPARE(field(), before);
    s->setSliderDown(false);
    // Only letting the slider go sets the value, here 12.
    QCOMPARE(field(), 12);

    // A new bass plays from the next press; the sounding key still stops its own note.
    r.press(24);
    // A new tempo leaves key 24 at 0x2C, while bass 12 makes it sound 0x24.
    QCOMPARE(r.take().last(),
            slider == OrganControl::TempoSlider ? QStringLiteral("90 2C 64")
                                                : QStringLiteral("90 24 64"));
    // Changing the slider while 24 sounds must not change which note its release stops.
    s->setValue(30);
    r.releaseOver(24, 24);
    QCOMPARE(r.take(), QStringList{slider == OrganControl::TempoSlider ? "80 2C 00" : "80 24 00"});
}

void TestPlaying::meterFallsBack()
{
    Rig r;
    auto *timer = test::control<QTimer>(r.w, nameOf(OrganControl::MeterTimer));
    auto *meter = test::control(r.w, nameOf(OrganControl::MeterBar));
    QVERIFY(!timer->isActive());
    r.down(Qt::Key_Z, "z");
    // 300 twips at 15 to the pixel gives 20, and the stroke starts the fall-back timer.
    QCOMPARE(meter->width(), 20); // 300 twips
    QVERIFY(timer->isActive());
    // One tick drops the meter to 1 pixel and stops the timer.
    r.w.onMeterTick();
    QCOMPARE(meter->width(), 1); // 10 twips
    QVERIFY(!timer->isActive());
}

void TestPlaying::lightsAlternate()
{
    Rig r;
    QList<QColor> seen;
    for (int tick = 0; tick < 4; ++tick) {
        // Each tick flips firstLightRed, which is true on even ticks counting from 0, so lamp 0
        // shows red and black in turn.
        r.w.controller().displayTick();
        QCOMPARE(r.w.controller().firstLightRed(), tick % 2 == 0);
        seen << test::control<Lamp>(r.w, nameOf(OrganControl::Light, 0))->colour();
    }
    QCOMPARE(seen,
            (QList<QColor>{
                    QColor(255, 0, 0), QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 0)}));
    // The display timer is a child of the controller, not of the window.
    QVERIFY(test::control<QTimer>(r.w.controller(), nameOf(OrganControl::DisplayTimer))
                    ->isActive());
}

void TestPlaying::silencers()
{
    Rig r;
    QTest::mouseClick(
            test::control<QPushButton>(r.w, nameOf(OrganControl::StopEcho)), Qt::LeftButton);
    // The echo stop sends 32 messages.
    QCOMPARE(r.take().size(), 32);
    QWidget *icon = test::control(r.w, nameOf(OrganControl::MuteIcon));
    // Two buttonless moves over the mute icon bring 64 messages in all.
    for (const QPoint at : {QPoint(3, 3), QPoint(6, 6)})
        r.mouse(icon, QEvent::MouseMove, icon->mapToGlobal(at), Qt::NoButton, Qt::NoButton);
    QCOMPARE(r.take().size(), 64);
}

KALIDON_TEST_MAIN(TestPlaying)
#include "test_playing.moc"

#include "mixer/frame_animation.h"
#include "mixer/instruments.h"
#include "mixer/mixer_names.h"
#include "mixer/strip_scales.h"
#include "mixer/strips.h"
#include "mixer_rig.h"
#include "organ/organ_window_names.h"
#include "test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kalidon;

class TestMixerWindow : public QObject
{
    Q_OBJECT

private slots:
    void instrumentsAndTheirPrograms_data();
    void instrumentsAndTheirPrograms();
    void previewStopsThePreviousOne();
    void stripScales_data();
    void stripScales();
    void stripNotesEndWhenThePointerMovesOn();
    void benderValuesAndMarker();
    void muteAndCloseBringTheBendBack();
    void closingFromTheOrganKeepsTheSoundButNoStuckNote();
    void itsPlayButtonsNoteEndsWithTheWindow();
    void keysInItsWindowsPlayTheOrgan();
    void organKeysPlayTheChosenInstrument();
    void openPlacesItUnderTheOrganAndSwapsTheIcons();
    void presetsBuildItUnseenAndKeepTheChosenDevice();
    void hiddenDeviceListChangesTheOutput();
    void aChosenDeviceThatLeftIsTold();
};

namespace {
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QListWidget *instrumentList(QWidget &mixer)
{
    return mixer.findChild<QListWidget *>(mixer_names::instruments);
}

} // namespace

void TestMixerWindow::instrumentsAndTheirPrograms_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("programChange");
    QTest::newRow("first entry, exchanged") << 0 << QStringLiteral("1 ציפורים  ") << "C0 7B 00";
    QTest::newRow("its partner") << 123 << QStringLiteral("124  אורגן-1") << "C0 00 00";
    QTest::newRow("fifth pair") << 97 << QStringLiteral("98 פסנתר ") << "C0 04 00";
    QTest::newRow("fifth pair, other side") << 4 << QStringLiteral("5 סרט-קולנוע") << "C0 61 00";
    QTest::newRow("not exchanged") << 5 << QStringLiteral("6 פסנתר ") << "C0 05 00";
    QTest::newRow("last entry") << 127 << QStringLiteral("128 יריות") << "C0 7F 00";
}

// A real click on the entry: bank select, its program, then middle C at the organ's volume.
void TestMixerWindow::instrumentsAndTheirPrograms()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, programChange);
    MixerRig r;
    MixerWindow &mixer = r.open();
    QListWidget *list = instrumentList(mixer);
    QCOMPARE(list->count(), 128);
    QCOMPARE(list->item(entry)->text(), text);
    r.organ.controller().setVolume(90);
    list->scrollToItem(list->item(entry));
    r.ports.clear();
    QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(entry)).center());
    QCOMPARE(r.ports.bytes(), (QStringList{"B0 00 00", programChange, "90 3C 5A"}));
    QCOMPARE(r.ports.sent.back().device, -1);
}

void TestMixerWindow::previewStopsThePreviousOne()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    mixer.onInstrumentChosen(40);
    r.ports.clear();
    mixer.onInstrumentChosen(41);
    QCOMPARE(r.ports.bytes(), (QStringList{"90 3C 00", "B0 00 00", "C0 29 00", "90 3C 64"}));
}

void TestMixerWindow::stripScales_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("bend");
    QTest::newRow("top row") << 0 << 0 << 0;
    QTest::newRow("second row") << 1 << 1 << 86;
    QTest::newRow("middle") << 46 << 31 << 3946;
    QTest::newRow("strip's bottom row") << 92 << 61 << 7891;
    QTest::newRow("bender's bottom row") << 93 << 62 << 7977;
    QTest::newRow("dragged above the bender") << -40 << -27 << 0;
    QTest::newRow("dragged below the bender") << 400 << 266 << 7977;
}

void TestMixerWindow::stripScales()
{
    QFETCH(int, y);
    QFETCH(int, note);
    QFETCH(int, bend);
    QCOMPARE(stripNoteAt(y), note);
    QCOMPARE(bendAt(y), bend);
}

// Real pointer events on the strip: every note passed sounds, the one left behind stops, a
// move inside a note does not strike it again, and leaving the strip silences it.
void TestMixerWindow::stripNotesEndWhenThePointerMovesOn()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    KeyStrip &strip = mixer.keyStrip();
    QCOMPARE(strip.contentsRect().height(), stripInsideHeight);
    const int top = strip.contentsRect().top();
    r.ports.clear();
    QTest::mouseMove(&strip, QPoint(10, top + 0));
    QTest::mouseMove(&strip, QPoint(12, top + 0)); // same note
    QTest::mouseMove(&strip, QPoint(10, top + 2)); // 1.33: note 1
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(10, top + 46));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(10, top + 46));
    QTest::mouseMove(&strip, QPoint(10, top + 92));
    QCOMPARE(r.ports.bytes(),
            (QStringList{"90 00 64", "90 00 00", "90 01 64", "90 01 00", "90 1F 64", "90 1F 00",
                    "90 3D 64"}));
    QCOMPARE(strip.soundingNote(), std::optional(61));
    r.ports.clear();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&strip, &leave);
    QCOMPARE(r.ports.bytes(), QStringList{"90 3D 00"});
    QCOMPARE(strip.soundingNote(), std::nullopt);
}

void TestMixerWindow::benderValuesAndMarker()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    BenderStrip &bender = mixer.bender();
    QCOMPARE(bender.contentsRect().height(), benderInsideHeight);
    const QPoint inside = bender.contentsRect().topLeft();
    const QRgb untouchedTop = bender.canvas().pixel(5, 0);
    const QRgb untouched50 = bender.canvas().pixel(5, 50);
    r.ports.clear();
    QTest::mouseMove(&bender, inside + QPoint(5, 50));
    QTest::mouseMove(&bender, inside + QPoint(5, 0));
    QTest::mouseMove(&bender, inside + QPoint(5, 93));
    // 50 rows: 4289 = 33 x 128 + 65; the top gives 0, the bottom 7977 = 62 x 128 + 41.
    QCOMPARE(r.ports.bytes(), (QStringList{"E0 41 21", "E0 00 00", "E0 29 3E"}));
    // The first move found no line at height 0 yet drew one there, and the later moves
    // removed and drew it in turn: now lines at the bottom row only... and at the top.
    QCOMPARE(bender.markerHeight(), 93);
    QCOMPARE(bender.canvas().pixel(5, 50), untouched50);
    QCOMPARE(bender.canvas().pixel(5, 0), untouchedTop ^ 0x00FF0000u);
}

void TestMixerWindow::muteAndCloseBringTheBendBack()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    auto *mute = mixer.findChild<QPushButton *>(mixer_names::mute);
    r.ports.clear();
    mute->click();
    QCOMPARE(r.ports.bytes().size(), 33);
    QCOMPARE(r.ports.bytes().at(0), "B0 78 00");
    QCOMPARE(r.ports.bytes().at(31), "BF 7B 00");
    QCOMPARE(r.ports.bytes().last(), "E0 00 40");

    // The close button: everything off, the bend centred, the window gone, the icon back.
    mixer.onInstrumentChosen(3);
    r.ports.clear();
    QTest::keyClick(&mixer, Qt::Key_Escape);
    settle();
    QCOMPARE(r.ports.bytes().size(), 33);
    QCOMPARE(r.ports.bytes().last(), "E0 00 40");
    QVERIFY(!r.mixer.mixer());
    QVERIFY(!r.organ.findChild<QLabel *>(nameOf(OrganControl::MixerOpenIcon))->isHidden());
    QVERIFY(r.organ.findChild<QLabel *>(nameOf(OrganControl::MixerCloseIcon))->isHidden());
}

// The organ's own icon closes without a panic, but the mixer's notes end with it.
void TestMixerWindow::closingFromTheOrganKeepsTheSoundButNoStuckNote()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    mixer.onInstrumentChosen(19); // a church organ: it would sound for ever
    r.ports.clear();
    r.mixer.closeMixerFromOrgan();
    settle();
    QCOMPARE(r.ports.bytes(), (QStringList{"E0 00 40", "90 3C 00"}));
    QVERIFY(!r.mixer.mixer());
}

// The hidden play button (reached with Tab) leaves no note behind either way it closes.
void TestMixerWindow::itsPlayButtonsNoteEndsWithTheWindow()
{
    MixerRig r;
    MixerWindow &mixer = r.open();
    QWidget *play = tabStop(mixer.focusWidget());
    QCOMPARE(play->objectName(), mixer_names::play);
    QTest::keyClick(play, Qt::Key_Space);
    QCOMPARE(r.ports.bytes().back(), "90 3C 7F");
    r.ports.clear();
    r.mixer.closeMixerFromOrgan();
    settle();
    QVERIFY(r.ports.bytes().contains("90 3C 00"));
}

// After choosing an instrument the keyboard stays with the mixer, yet the organ's keys play
// the organ; the mixer's own keys keep their meaning, and a text being edited keeps its
// letters.
void TestMixerWindow::keysInItsWindowsPlayTheOrgan()
{
    MixerRig r;
    r.ports.systemPorts = QStringList{"Port A"};
    r.organ.show();
    MixerWindow &mixer = r.open();
    QListWidget *list = instrumentList(mixer);
    QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(40)).center());
    const int chosenRow = list->currentRow();
    r.ports.clear();
    QTest::keyPress(list, Qt::Key_Z);
    QTest::keyRelease(list, Qt::Key_Z);
    QCOMPARE(r.ports.bytes().mid(0, 3), (QStringList{"B0 00 00", "C0 28 00", "90 2C 64"}));
    QCOMPARE(r.ports.bytes().back(), "80 2C 00");
    QCOMPARE(list->currentRow(), chosenRow); // no type-ahead in the list

    // A drum and the typed "]" from the hidden device list, which holds the focus.
    auto *devices = mixer.findChild<QListWidget *>(mixer_names::devices);
    r.ports.clear();
    QTest::keyClick(devices, Qt::Key_F1);
    QTest::keyClick(devices, Qt::Key_BracketRight, Qt::NoModifier);
    QStringList noteOns;
    for (const QString &b : r.ports.bytes())
        if (b.startsWith(u'9') && !b.endsWith(QStringLiteral(" 00")))
            noteOns << b.left(5);
    QCOMPARE(noteOns, (QStringList{"99 26", "90 50"}));

    // The arrows still switch the device and sound nothing.
    r.ports.clear();
    QTest::keyClick(devices, Qt::Key_Down);
    QCOMPARE(r.out.chosenName(), std::optional(QStringLiteral("Port A")));
    for (const QString &b : r.ports.bytes())
        QVERIFY2(!b.startsWith(u'9'), qPrintable(b));

    // The options window, too; its Esc still closes it.
    OptionsWindow &options = r.mixer.ensureOptions();
    r.mixer.showOptions();
    r.ports.clear();
    QTest::keyClick(&options, Qt::Key_Q);
    QVERIFY(r.ports.bytes().contains("90 3D 64"));
    QTest::keyClick(&options, Qt::Key_Escape);
    QVERIFY(!options.isVisible());

    // A text being typed keeps its letters.
    QLineEdit text;
    text.show();
    r.ports.clear();
    QTest::keyClick(&text, Qt::Key_Z);
    QCOMPARE(text.text(), QStringLiteral("z"));
    QVERIFY(r.ports.bytes().isEmpty());

    // A key held down in the mixer ends its note however the keyboard moved on before the
    // release came.
    QTest::keyPress(list, Qt::Key_X);
    QCOMPARE(r.ports.bytes().back(), "90 2E 64");
    QTest::keyRelease(&text, Qt::Key_X);
    QCOMPARE(r.ports.bytes().back(), "80 2E 00");
    QCOMPARE(text.text(), QStringLiteral("z"));
}

void TestMixerWindow::organKeysPlayTheChosenInstrument()
{
    MixerRig r;
    r.open().onInstrumentChosen(40); // violin
    Organ &organ = r.organ.organ();
    r.ports.clear();
    organ.pressKey(24);
    organ.releaseKey(24);
    QCOMPARE(r.ports.bytes().mid(0, 3), (QStringList{"B0 00 00", "C0 28 00", "90 2C 64"}));

    // Drums stay drums.
    r.ports.clear();
    r.organ.controller().strikeDrum(0);
    r.organ.controller().releaseDrum(0);
    QCOMPARE(r.ports.bytes().at(2), "99 26 64");

    // A preset button takes the organ back to its own program.
    r.organ.onPresetClicked(1);
    r.ports.clear();
    organ.pressKey(24);
    QCOMPARE(r.ports.bytes().at(1), "C0 0A 00");
}

void TestMixerWindow::openPlacesItUnderTheOrganAndSwapsTheIcons()
{
    MixerRig r;
    r.organ.move(100, 50);
    r.organ.show();
    MixerWindow *first = &r.open();
    QVERIFY(first->isVisible());
    QCOMPARE(first->size(), QSize(296, 133));
    QCOMPARE(first->pos(), QPoint(100 + 719 / 2 - 296 / 2, 50 + 249));
    QVERIFY(r.organ.findChild<QLabel *>(nameOf(OrganControl::MixerOpenIcon))->isHidden());
    QVERIFY(!r.organ.findChild<QLabel *>(nameOf(OrganControl::MixerCloseIcon))->isHidden());
    // The device list holds the focus, the play button comes next.
    QCOMPARE(first->focusWidget()->objectName(), mixer_names::devices);
    QCOMPARE(tabStop(first->focusWidget())->objectName(), mixer_names::play);

    // Opening again builds it anew.
    const int opensBefore = r.ports.opens;
    MixerWindow *second = &r.open();
    settle();
    QVERIFY(second != first);
    QCOMPARE(r.ports.opens, opensBefore + 1);
}

void TestMixerWindow::presetsBuildItUnseenAndKeepTheChosenDevice()
{
    MixerRig r;
    // Built unseen when the organ chose its first preset, with the output open on it.
    QVERIFY(r.mixer.mixer());
    QVERIFY(!r.mixer.mixer()->isVisible());
    QVERIFY(r.ports.isOpen(r.out.moduleOut()));
    QCOMPARE(r.mixer.mixer()->animation().elementCount(), 1);

    r.ports.systemPorts = QStringList{"Port A", "Port B"};
    QVERIFY(r.out.switchTo(1));
    r.organ.onPresetClicked(6);
    auto *devices = r.mixer.mixer()->findChild<QListWidget *>(mixer_names::devices);
    QCOMPARE(devices->count(), 3);
    QCOMPARE(devices->currentItem()->text(), QStringLiteral("Port B"));
    r.ports.clear();
    r.organ.organ().pressKey(30);
    QCOMPARE(r.ports.sent.back().device, 1);
}

// Arrow keys in the unseen device list switch the output; one that fails is said once and
// the organ goes on where it played.
void TestMixerWindow::hiddenDeviceListChangesTheOutput()
{
    MixerRig r;
    r.ports.systemPorts = QStringList{"Port A", "Port B"};
    QStringList said;
    r.out.onSwitchFailed = [&](const QString &device, const Problem &) {
        said << device;
    };
    MixerWindow &mixer = r.open();
    auto *devices = mixer.findChild<QListWidget *>(mixer_names::devices);
    QCOMPARE(devices->currentRow(), 0);
    QTest::keyClick(devices, Qt::Key_Down);
    QCOMPARE(r.out.chosenName(), std::optional(QStringLiteral("Port A")));
    const midi::MidiHandle portA = r.out.moduleOut();
    r.ports.failOpens = true;
    QTest::keyClick(devices, Qt::Key_Down);
    QCOMPARE(said, QStringList{"Port B"});
    QCOMPARE(r.out.moduleOut(), portA);
    QVERIFY(r.ports.isOpen(portA));
}

// The chosen port was unplugged: the next preset click plays on the first entry and says so,
// naming what plays now.
void TestMixerWindow::aChosenDeviceThatLeftIsTold()
{
    MixerRig r;
    QStringList told;
    r.mixer.showMessage = [&](QWidget *, const QString &text) {
        told << text;
    };
    r.ports.systemPorts = QStringList{"Port A", "Port B"};
    QVERIFY(r.out.switchTo(1));
    r.ports.systemPorts = QStringList{"Port A"};
    r.organ.onPresetClicked(4);
    r.organ.onPresetClicked(5); // said once
    QCOMPARE(told.size(), 1);
    QVERIFY(told.front().contains(QStringLiteral("\"Port B\"")));
    QVERIFY(told.front().contains(QStringLiteral("כבר אינו קיים")));
    QVERIFY(told.front().contains(QStringLiteral("מנגן כעת דרך \"סינתיסייזר מובנה\"")));
    r.ports.clear();
    r.organ.organ().pressKey(24);
    QCOMPARE(r.ports.sent.back().device, -1);
}

KALIDON_TEST_MAIN(TestMixerWindow)
#include "test_mixer_window.moc"

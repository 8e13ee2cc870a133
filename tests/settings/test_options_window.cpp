/*
 * Drives the advanced options window through a MixerRig, whose recording ports list system ports
 * and keep every byte sent. The tests check that the three check boxes are written to the settings
 * file and come back on a later run, that stored text other than "1" leaves a box clear, and that
 * the device list and its change button move the program's output or report a failure. They also
 * check that long port names keep the open list inside the window, and that the layout puts the
 * all-notes-off button last in the tab order, out of sight.
 */
#include "mixer/mixer_rig.h"
#include "organ/organ_window_names.h"
#include "settings/midi_input.h"
#include "settings/options_names.h"
#include "shell/problem_text.h"
#include "test_main.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kalidon;

class TestOptionsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Key_unknown is no real key here: it marks the row that clicks the return button instead of
    // pressing a key.
    void checkBoxesComeBackAtTheNextRun_data();
    void checkBoxesComeBackAtTheNextRun();
    void storedValuesThatAreNotNumbers();
    void deviceListAndChange();
    void longPortNamesStayInsideTheWindow();
    void allNotesOffIsLastInTheTabOrder_data();
    void allNotesOffIsLastInTheTabOrder();
};

void TestOptionsWindow::checkBoxesComeBackAtTheNextRun_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return button") << int(Qt::Key_unknown);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// The "+" on the organ shows the window; return, Enter or Esc store the boxes and hide it.
void TestOptionsWindow::checkBoxesComeBackAtTheNextRun()
{
    QFETCH(int, key);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kalidon.ini"));
    {
        MixerRig r;
        QSettings settings(file, QSettings::IniFormat);
        MixerController mixer(r.organ, r.out, Folders{}, settings);
        // Turned off so the click below returns while the window is still shown, letting the test
        // check and close it.
        mixer.modalOptions = false;
        auto *plus = r.organ.findChild<QLabel *>(nameOf(OrganControl::OptionsLabel));
        QCOMPARE(plus->text(), QStringLiteral("+"));
        QTest::mouseClick(plus, Qt::LeftButton);
        OptionsWindow *options = mixer.options();
        QVERIFY(options && options->isVisible());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!options->option(i)->isChecked()); // first run: all clear
        QTest::mouseClick(options->option(0), Qt::LeftButton);
        QVERIFY(options->option(0)->isChecked());
        if (key == Qt::Key_unknown)
            options->findChild<QPushButton *>(options_names::back)->click();
        else
            QTest::keyClick(options->focusWidget(), Qt::Key(key));
        QVERIFY(!options->isVisible());
    }
    QSettings stored(file, QSettings::IniFormat);
    // Boxes are stored under more/chkN as the text "1" or "0", numbered from 1, while option()
    // counts from 0.
    QCOMPARE(stored.value(QStringLiteral("more/chk1")).toString(), QStringLiteral("1"));
    QCOMPARE(stored.value(QStringLiteral("more/chk2")).toString(), QStringLiteral("0"));

    MixerRig next;
    QSettings settings(file, QSettings::IniFormat);
    MixerController mixer(next.organ, next.out, Folders{}, settings);
    // A second rig on the same file: ensureOptions builds the window, which reads the stored boxes
    // back.
    OptionsWindow &options = mixer.ensureOptions();
    QVERIFY(options.option(0)->isChecked());
    QVERIFY(!options.option(1)->isChecked());
}

void TestOptionsWindow::storedValuesThatAreNotNumbers()
{
    MixerRig r;
    // Of these three stored values only "1" checks its box; the word and the 7 both leave it
    // clear.
    r.settings.setValue(QStringLiteral("more/chk1"), QStringLiteral("yes"));
    r.settings.setValue(QStringLiteral("more/chk2"), QStringLiteral("1"));
    r.settings.setValue(QStringLiteral("more/chk3"), QStringLiteral("7"));
    OptionsWindow &options = r.mixer.ensureOptions();
    QVERIFY(!options.option(0)->isChecked());
    QVERIFY(options.option(1)->isChecked());
    QVERIFY(!options.option(2)->isChecked());
}

// A port's name longer than the window is wide: the open list stays within the window's
// edges, and the whole name is in the entry's tooltip.
void TestOptionsWindow::longPortNamesStayInsideTheWindow()
{
    MixerRig r;
    // Long enough to be wider than the window.
    const QString longName = QStringLiteral(
            "Synthesizer with a very long name indeed, on the second USB hub:MIDI port 1 128:0");
    r.ports.systemPorts = QStringList{longName};
    OptionsWindow &options = r.mixer.ensureOptions();
    options.move(200, 150);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QComboBox *devices = options.devices();
    // Entry 1 is the port, after the built-in synthesizer at entry 0; its tooltip holds the name
    // whole.
    QCOMPARE(devices->itemData(1, Qt::ToolTipRole).toString(), longName);
    devices->showPopup();
    QWidget *popup = devices->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // The window's rectangle in screen coordinates, comparable with the popup's geometry, which as
    // a top-level window is already global.
    const QRect window(options.mapToGlobal(QPoint(0, 0)), options.size());
    const QRect open = popup->geometry();
    // Closed before the check, so a failure leaves no popup open.
    devices->hidePopup();
    QVERIFY2(open.left() >= window.left() && open.right() <= window.right(),
            qPrintable(QStringLiteral("list %1..%2, window %3..%4")
                               .arg(open.left())
                               .arg(open.right())
                               .arg(window.left())
                               .arg(window.right())));
}

// The list offers the first system port; "change" moves the whole program's output there,
// and preset clicks keep it. A port that fails is said, the old output stays.
void TestOptionsWindow::deviceListAndChange()
{
    MixerRig r;
    r.ports.systemPorts = QStringList{"Port A", "Port B"};
    QStringList said;
    r.out.onSwitchFailed = [&](const QString &device, const Problem &why) {
        said << device + QLatin1Char(':') + problemText(why);
    };
    OptionsWindow &options = r.mixer.ensureOptions();
    QComboBox *devices = options.devices();
    // The built-in synthesizer followed by the two ports, with the first system port preselected.
    QCOMPARE(devices->count(), 3);
    QCOMPARE(devices->currentIndex(), 1);
    auto *change = options.findChild<QPushButton *>(options_names::changeDevice);
    change->click();
    // The preset click after the change must keep the new device for the program change and the
    // note that follow.
    r.organ.onPresetClicked(2);
    // Cleared so only the key press's messages are checked: they go to device 0 of the recording
    // ports, and the second is the program change the test expects.
    r.ports.clear();
    r.organ.organ().pressKey(24);
    QCOMPARE(r.ports.sent.front().device, 0);
    QCOMPARE(r.ports.bytes().at(1), "C0 78 00");

    // The built-in synthesizer again (the list's first entry).
    devices->setCurrentIndex(0);
    change->click();
    QCOMPARE(r.out.chosenName(), std::optional(QStringLiteral("סינתיסייזר מובנה")));

    // Kept to show that a failed open leaves the output where it was.
    const midi::MidiHandle before = r.out.moduleOut();
    r.ports.failOpens = true;
    devices->setCurrentIndex(2);
    change->click();
    change->click(); // asked again on purpose: said again
    // Each click reports once, as the device name, a colon and the problem's text.
    QCOMPARE(said, (QStringList(2, QStringLiteral("Port B:") + problemText(r.ports.openError))));
    QCOMPARE(r.out.moduleOut(), before);

    // Fewer than two entries: nothing is picked, and change does nothing.
    MixerRig lone;
    // With the synthesizer not answering, the list holds fewer than two entries.
    lone.ports.synthAnswers = false;
    OptionsWindow &alone = lone.mixer.ensureOptions();
    QCOMPARE(alone.devices()->currentIndex(), -1);
    // With no entry picked this must do nothing; the test passes as long as it completes without
    // error.
    alone.findChild<QPushButton *>(options_names::changeDevice)->click();
}

void TestOptionsWindow::allNotesOffIsLastInTheTabOrder_data()
{
    QTest::addColumn<bool>("withMidiInput");
    QTest::newRow("outputs only") << false;
    QTest::newRow("with the MIDI input row") << true;
}

void TestOptionsWindow::allNotesOffIsLastInTheTabOrder()
{
    QFETCH(bool, withMidiInput);
    MixerRig r;
    // The input exists in both rows; only setMidiInput decides whether the window gets its row.
    MidiInput input(r.organ.controller(), r.settings, &r.organ);
    if (withMidiInput)
        r.mixer.setMidiInput(&input);
    OptionsWindow &options = r.mixer.ensureOptions();
    QCOMPARE(options.midiInputs() != nullptr, withMidiInput);
    // Every control in sight lies whole inside the window; the input row clear of the rest.
    const QStringList row{options_names::midiInputs, options_names::midiInputsLabel};
    // Only direct children are checked, not the widgets inside composite controls.
    const auto children = options.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        // Skipped, since it lies below the window's height on purpose, as checked further down.
        if (w->objectName() == options_names::allNotesOff)
            continue;
        QVERIFY2(options.rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget *other : children) {
            // Only the input row's two widgets are checked for overlap, each against every other
            // child.
            if (other != w && row.contains(w->objectName()))
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                        qPrintable(w->objectName() + QLatin1Char('/') + other->objectName()));
        }
    }
    if (withMidiInput) {
        QCOMPARE(options.midiInputs()->itemText(0), QStringLiteral("ללא"));
        // With the input row, tab moves from the device list to change and then to the input list.
        QCOMPARE(tabStop(options.devices()),
                options.findChild<QWidget *>(options_names::changeDevice));
        QCOMPARE(tabStop(options.findChild<QWidget *>(options_names::changeDevice)),
                options.midiInputs());
    }
    auto *back = options.findChild<QPushButton *>(options_names::back);
    auto *allOff = options.findChild<QPushButton *>(options_names::allNotesOff);
    QCOMPARE(options.focusWidget(), back);
    // Reachable by tab from the return button, yet never drawn inside the window.
    QVERIFY(allOff->geometry().top() >= options.height()); // out of sight
    QCOMPARE(tabStop(back, false), allOff);
    // Cleared so the count covers only what the button sends.
    r.ports.clear();
    allOff->click();
    QCOMPARE(r.ports.bytes().size(), 32);
}

KALIDON_TEST_MAIN(TestOptionsWindow)
#include "test_options_window.moc"

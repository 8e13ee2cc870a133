/*
 * Qt tests that build the organ window over recording MIDI ports and a manual clock, then check
 * its control names, its layout, its preset buttons, its skins and hover colours, and the MIDI
 * bytes that mouse presses and closing send. Each test builds its own stack in the same order:
 * clock, ports, output, controller, window. Because locals are destroyed in reverse order, the
 * window goes first and the ports outlive everything sent through them. Pixel checks grab the
 * window and compare it with resource pictures, or with user pictures written into a temporary
 * folder that reaches the controller through Folders.
 */
#include "common/twips.h"
#include "find_control.h"
#include "midi/recording_ports.h"
#include "notes/board_pictures.h"
#include "notes/notes_board.h"
#include "organ/organ_controls.h"
#include "organ/organ_key.h"
#include "organ/organ_notes.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/picture.h"
#include "test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

// QTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestOrganWindow : public QObject
{
    Q_OBJECT

private slots:
    void loadState();
    void controlsKeepTheirOriginalNames();
    void controlsStandWhereTheirTableSays();
    void notesButtonFollowsTheBoard();
    void keysSitWhereTheLayoutSays();
    void mousePlaysAKey();
    void presetButton();
    void skinsChangeThePictureNotTheOutline();
    // Fills the rows that the next slot fetches with QFETCH, one run per row.
    void userSkinFromTheProgramFolder_data();
    void userSkinFromTheProgramFolder();
    void selectorHoverColours();
    void presetNumbersOverEverySkin_data();
    void presetNumbersOverEverySkin();
    void skinsCaptionKeepsClearOfTheSelector();
    void closingReleasesHeldKeys();
    void unloadWithNothingOpen();
};

namespace {
// Looks the label up by object name through test::control, so each caller names its control
// through nameOf rather than spelling it out.
QString labelText(const QWidget &w, const QString &name)
{
    return test::control<QLabel>(w, name)->text();
}

// Reads the colour from the button's style sheet: it skips the 12 characters of "background: " and
// takes the next 7 as a #rrggbb colour, so "background: #ff0000;" gives QColor(255, 0, 0).
QColor background(const QPushButton *b)
{
    const QString style = b->styleSheet();
    const auto at = style.indexOf(QLatin1String("background: "));
    return QColor(style.mid(at + 12, 7));
}
} // namespace

void TestOrganWindow::loadState()
{
    // Every collaborator is a local; nothing is shared between tests.
    ManualClock clock;
    RecordingMidiPorts ports(&clock);
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);

    const Organ &o = w.organ();
    // A new window starts on channel 0, and the saved channel matches the current one.
    QCOMPARE(o.currentChannel(), 0);
    QCOMPARE(o.savedChannel(), 0);
    QCOMPARE(o.bass(), 20);
    QCOMPARE(o.volume(), 100);
    QCOMPARE(w.controller().tempo(), 1);
    QVERIFY(!w.controller().isMuted());
    QCOMPARE(w.windowTitle(), QStringLiteral("קלידון"));
    // The status line counts channels from one, so channel 0 reads "Channel 1".
    QCOMPARE(labelText(w, nameOf(OrganControl::StatusLine)), QStringLiteral("Channel 1"));
    QCOMPARE(labelText(w, nameOf(OrganControl::VolumeCaption)), QStringLiteral("VOL:  100"));
    QCOMPARE(labelText(w, nameOf(OrganControl::TempoCaption)), QStringLiteral("TEMP:  1"));
    QCOMPARE(labelText(w, nameOf(OrganControl::BassCaption)), QStringLiteral("BASE:  20"));
    QCOMPARE(labelText(w, nameOf(OrganControl::VolumeNumber)), QStringLiteral("100"));
    // The slider and the number label agree with the organ's volume of 100.
    QCOMPARE(test::control<QSlider>(w, nameOf(OrganControl::VolumeSlider))->value(), 100);

    // Preset 0 opened the first listed device, the built-in synthesizer.
    QVERIFY(ports.isOpen(out.moduleOut()));
    // Building the window opens the output exactly once; a second open would show that the preset
    // was applied twice.
    QCOMPARE(ports.opens, 1);
    // The selected preset button is red and the others are dark blue (0, 0, 192); presetButton
    // checks the same colours after a click.
    QCOMPARE(background(test::control<QPushButton>(w, nameOf(OrganControl::Preset, 0))),
            QColor(255, 0, 0));
    QCOMPARE(background(test::control<QPushButton>(w, nameOf(OrganControl::Preset, 1))),
            QColor(0, 0, 192));
    // Opening the device alone sends no bytes; sound starts only with a key.
    QVERIFY(ports.sent.empty());
    // No key is held at load.
    for (int i = 0; i < keyCount; ++i)
        QVERIFY(!o.isPressed(i));

    // The window is cut out of its picture: the yellow outline is not part of it.
    QVERIFY(!w.mask().isEmpty());
    // Point (300, 0) on the top edge falls outside the mask and (300, 100) inside, so the window's
    // shape follows its picture, not its bounding rectangle.
    QVERIFY(!w.mask().contains(QPoint(300, 0)));
    QVERIFY(w.mask().contains(QPoint(300, 100)));
}

namespace {
// Every key's place in twips as the layout sheet prints it, and its kind: 'w'hite or 'b'lack.
struct KeyPlace
{
    // Twips, as on the layout sheet; keysSitWhereTheLayoutSays turns them into pixels with
    // twipsRect.
    int left, top, width, height;
    char kind;
};

// Indices 0 to 60 give 61 rows; keysSitWhereTheLayoutSays requires the count to equal keyCount.
// Black keys share the white keys' top but are 975 twips tall against 1575, and their left edges
// overlap the white keys beside them.
const KeyPlace keyPlaces[]{
        {1560, 2160, 255, 1575, 'w'}, // 0
        {1680, 2160, 200, 975, 'b'}, // 1
        {1815, 2160, 230, 1575, 'w'}, // 2
        {2025, 2160, 200, 975, 'b'}, // 3
        {2040, 2160, 250, 1575, 'w'}, // 4
        {2295, 2160, 240, 1575, 'w'}, // 5
        {2415, 2160, 200, 975, 'b'}, // 6
        {2520, 2160, 240, 1575, 'w'}, // 7
        {2715, 2160, 200, 975, 'b'}, // 8
        {2760, 2160, 240, 1575, 'w'}, // 9
        {2985, 2160, 200, 975, 'b'}, // 10
        {3000, 2160, 240, 1575, 'w'}, // 11
        {3240, 2160, 250, 1575, 'w'}, // 12
        {3390, 2160, 200, 975, 'b'}, // 13
        {3495, 2160, 240, 1575, 'w'}, // 14
        {3705, 2160, 200, 975, 'b'}, // 15
        {3735, 2160, 240, 1575, 'w'}, // 16
        {3960, 2160, 240, 1575, 'w'}, // 17
        {4125, 2160, 200, 975, 'b'}, // 18
        {4200, 2160, 250, 1575, 'w'}, // 19
        {4395, 2160, 200, 975, 'b'}, // 20
        {4455, 2160, 240, 1575, 'w'}, // 21
        {4680, 2160, 200, 975, 'b'}, // 22
        {4695, 2160, 240, 1575, 'w'}, // 23
        {4935, 2160, 240, 1575, 'w'}, // 24
        {5100, 2160, 200, 975, 'b'}, // 25
        {5170, 2160, 240, 1575, 'w'}, // 26
        {5400, 2160, 200, 975, 'b'}, // 27
        {5415, 2160, 240, 1575, 'w'}, // 28
        {5655, 2160, 240, 1575, 'w'}, // 29
        {5805, 2160, 200, 975, 'b'}, // 30
        {5900, 2160, 240, 1575, 'w'}, // 31
        {6090, 2160, 200, 975, 'b'}, // 32
        {6135, 2160, 240, 1575, 'w'}, // 33
        {6360, 2160, 200, 975, 'b'}, // 34
        {6375, 2160, 240, 1575, 'w'}, // 35
        {6610, 2160, 240, 1575, 'w'}, // 36
        {6795, 2160, 200, 975, 'b'}, // 37
        {6855, 2160, 240, 1575, 'w'}, // 38
        {7080, 2160, 200, 975, 'b'}, // 39
        {7095, 2160, 240, 1575, 'w'}, // 40
        {7330, 2160, 240, 1575, 'w'}, // 41
        {7500, 2160, 200, 975, 'b'}, // 42
        {7570, 2160, 240, 1575, 'w'}, // 43
        {7755, 2160, 200, 975, 'b'}, // 44
        {7815, 2160, 240, 1575, 'w'}, // 45
        {8040, 2160, 200, 975, 'b'}, // 46
        {8055, 2160, 240, 1575, 'w'}, // 47
        {8280, 2160, 270, 1575, 'w'}, // 48
        {8490, 2160, 200, 975, 'b'}, // 49
        {8550, 2160, 240, 1575, 'w'}, // 50
        {8760, 2160, 200, 975, 'b'}, // 51
        {8760, 2160, 270, 1575, 'w'}, // 52
        {9030, 2160, 240, 1575, 'w'}, // 53
        {9180, 2160, 200, 975, 'b'}, // 54
        {9240, 2160, 270, 1575, 'w'}, // 55
        {9450, 2160, 200, 975, 'b'}, // 56
        {9510, 2160, 240, 1575, 'w'}, // 57
        {9720, 2160, 200, 975, 'b'}, // 58
        {9750, 2160, 260, 1575, 'w'}, // 59
        {10005, 2160, 260, 1575, 'w'}, // 60
};
} // namespace

void TestOrganWindow::controlsKeepTheirOriginalNames()
{
    // The ports get the clock here, as they do in loadState; several other tests build them
    // without it.
    ManualClock clock;
    RecordingMidiPorts ports(&clock);
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);

    // Written out by hand: the names the controls always had, which scripts use. The one place
    // the tests spell them; every other test finds its controls through the names table.
    const QList<std::pair<OrganControl, QString>> original{{OrganControl::FocusButton, "Command25"},
            {OrganControl::StatusLine, "Label2"}, {OrganControl::VolumeSlider, "vol"},
            {OrganControl::TempoSlider, "tem"}, {OrganControl::BassSlider, "VScroll1"},
            {OrganControl::VolumeCaption, "Label25"}, {OrganControl::TempoCaption, "Label24"},
            {OrganControl::BassCaption, "Label23"}, {OrganControl::VolumeNumber, "Label13"},
            {OrganControl::StopEcho, "Command3"}, {OrganControl::NotesButton, "Command23"},
            {OrganControl::ChartButton, "Command29"}, {OrganControl::Record, "Command4"},
            {OrganControl::StopRecording, "Command5"}, {OrganControl::Play, "Command2"},
            {OrganControl::Save, "Command30"}, {OrganControl::Load, "Command31"},
            {OrganControl::RepeatBox, "Check1"}, {OrganControl::RecordingLight, "Shape5"},
            {OrganControl::MuteIcon, "Imvol"}, {OrganControl::StrikeLine, "Line20"},
            {OrganControl::MeterBar, "meterBar"}, {OrganControl::SkinStrip, "Image3"},
            {OrganControl::DefaultSkinLabel, "Label27"}, {OrganControl::MeterTimer, "Timer3"},
            {OrganControl::DisplayTimer, "Timer1"}, {OrganControl::TuneWatchTimer, "Timer6"},
            {OrganControl::MixerOpenIcon, "Image1"}, {OrganControl::MixerCloseIcon, "Image2"},
            {OrganControl::OptionsLabel, "Label19"}, {OrganControl::HelpLabel, "Label17"},
            {OrganControl::AboutLabel, "Label18"}, {OrganControl::MakerLink, "Label21"},
            {OrganControl::FlashingLink, "Label28"}, {OrganControl::LinkPlate, "Shape7"},
            {OrganControl::Logo, "logo"}, {OrganControl::WebButton, "Command7"},
            {OrganControl::EffectsIcon, "Img3"}, {OrganControl::EffectsOnIcon, "Img4"},
            {OrganControl::PowerButton, "Command6"}, {OrganControl::MinimiseButton, "Command8"},
            {OrganControl::OptionsButton, "Command15"}};
    // Collects every expected name, so the check below can require each one to name exactly one
    // object.
    QStringList names;
    for (const auto &[control, name] : original) {
        // Pins the names table itself to the hand-written names; a rename in the table fails here.
        QCOMPARE(nameOf(control), name);
        names << name;
    }
    QCOMPARE(w.objectName(), QStringLiteral("keyboard"));
    // Sixteen indexed pairs, one per preset; the last line of this test confirms that Command1(i)
    // is preset i's button.
    for (int i = 0; i < 16; ++i)
        names << QStringLiteral("Command1(%1)").arg(i) << QStringLiteral("Label4(%1)").arg(i);
    // One name per key, indexed 0 to keyCount - 1.
    for (int i = 0; i < keyCount; ++i)
        names << QStringLiteral("key(%1)").arg(i);
    names << "Picture1(0)"
          << "Picture1(1)"
          << "lbl1(1)"
          << "lbl1(2)"
          << "lbl1(3)"
          << "lbl1(4)"
          << "Command26"
          << "Command27"
          << "Command28";
    // More fixed names that must each belong to exactly one object.
    for (const char *pad :
            {"Command22", "Command21", "Command20", "Command19", "Command18", "Command17",
                    "Command16", "Command14", "Command10", "Command11", "Command12", "Command13"})
        names << QString::fromLatin1(pad);
    // The repeat-count dialog's controls have names of their own window; they don't count.
    // The timers are the controller's.
    const auto onTheOrgan = [&w, &controller](const QString &name) {
        // Counts objects with this name among the window's and the controller's descendants. A
        // non-widget, such as a timer, always counts; a widget counts only when its top-level
        // window is the organ, which leaves out controls that live in other windows.
        int found = 0;
        for (const QObject *o :
                w.findChildren<QObject *>(name) + controller.findChildren<QObject *>(name)) {
            const auto *widget = qobject_cast<const QWidget *>(o);
            found += !widget || widget->window() == &w;
        }
        return found;
    };
    // Fails on a missing name (count 0) and on a duplicate (count 2 or more).
    for (const QString &name : std::as_const(names)) {
        if (onTheOrgan(name) != 1)
            QFAIL(qPrintable(QStringLiteral("not exactly one control named %1").arg(name)));
    }
    QCOMPARE(nameOf(OrganControl::Preset, 3), QStringLiteral("Command1(3)"));
}

// Each row of the controls table is one control on the organ, at its place, with its caption
// and tooltip: an edit to the table shows on the organ, and nothing builds beside it.
void TestOrganWindow::controlsStandWhereTheirTableSays()
{
    ManualClock clock;
    // These ports get no clock; this test never looks at timing.
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    // Walks the same table the window builds from, so a row with no matching control, or a control
    // in the wrong place, fails here.
    for (const OrganControlRow &row : organControls) {
        const QString name = nameOf(row.control);
        const QWidget *c = test::control(w, name);
        // The meter bar sets its own size, so only its top-left corner is compared.
        if (row.kind == ControlKind::Shape && row.control == OrganControl::MeterBar)
            QCOMPARE(c->pos(), row.where.topLeft()); // the meter keeps its own size
        else
            QVERIFY2(c->geometry() == row.where, qPrintable(name));
        // A row with an empty tooltip is not checked.
        if (*row.tooltip != '\0')
            QCOMPARE(c->toolTip(), QString::fromUtf8(row.tooltip));
        // Only push buttons and Symbol labels carry a caption to compare, so each is cast to its
        // own widget type.
        if (row.kind == ControlKind::PanelButton)
            QCOMPARE(qobject_cast<const QPushButton *>(c)->text(), QString::fromUtf8(row.caption));
        if (row.kind == ControlKind::Symbol)
            QCOMPARE(qobject_cast<const QLabel *>(c)->text(), QString::fromUtf8(row.caption));
    }
    // The Hebrew survives the table.
    QCOMPARE(test::control(w, nameOf(OrganControl::VolumeSlider))->toolTip(),
            QStringLiteral("עוצמה"));
    // The Record button's Hebrew caption has to come through fromUtf8 intact.
    QCOMPARE(test::control<QPushButton>(w, nameOf(OrganControl::Record))->text(),
            QStringLiteral("הקלט"));
}

// The notes button says whether it opens or closes the board, and "?" beside it shows only
// while the board is open, however the board opened or closed.
void TestOrganWindow::notesButtonFollowsTheBoard()
{
    QTemporaryDir folder;
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    // The temporary folder goes in as the first member of Folders, so the controller reads and
    // writes files there rather than in a real folder.
    OrganController controller(out, clock, Folders{folder.path(), {}});
    OrganWindow w(controller);
    // Wires a notes controller to the window; the result is kept for the whole test so the board
    // stays alive.
    const std::unique_ptr<NotesController> notes = ConnectNotes(w);
    // Shown, so that the clicks below reach a visible button.
    w.show();
    auto *button = test::control<QPushButton>(w, nameOf(OrganControl::NotesButton));
    auto *chart = test::control<QPushButton>(w, nameOf(OrganControl::ChartButton));
    // The chart button stays hidden until the board opens.
    QVERIFY(chart->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(notes->isBoardOpen());
    // Opening the board relabels the button and shows the chart button.
    QCOMPARE(button->text(), QStringLiteral("סגירת תוים"));
    QVERIFY(!chart->isHidden());
    // A second click closes the board and restores the label and the hidden chart button.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!notes->isBoardOpen());
    QCOMPARE(button->text(), QStringLiteral("תוים"));
    QVERIFY(chart->isHidden());
    // Closed from the window manager: the same.
    QTest::mouseClick(button, Qt::LeftButton);
    // close() returns false, so the board ignores the close event itself; the board still counts
    // as closed a little later, which QTRY_VERIFY waits for by running the event loop.
    QVERIFY(!notes->board()->close());
    QTRY_VERIFY(!notes->isBoardOpen());
    // A close from outside leaves the button in the same state as a close by click.
    QCOMPARE(button->text(), QStringLiteral("תוים"));
    QVERIFY(chart->isHidden());
}

void TestOrganWindow::keysSitWhereTheLayoutSays()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    // A key added or removed on either side fails here before any index could run off the table.
    QCOMPARE(std::size(keyPlaces), std::size_t(keyCount));
    // At 15 twips to a pixel, key 0's 1560, 2160, 255 and 1575 become 104, 144, 17 and 105.
    QCOMPARE(w.key(0)->geometry(), QRect(104, 144, 17, 105)); // twips to pixels, once by hand
    for (int i = 0; i < keyCount; ++i) {
        const KeyPlace &k = keyPlaces[i];
        // Each key widget carries its indexed name from the names table.
        QCOMPARE(w.key(i)->objectName(), nameOf(OrganControl::Key, i));
        QCOMPARE(w.key(i)->geometry(), twipsRect(k.left, k.top, k.width, k.height));
        QCOMPARE(w.key(i)->isBlack(), k.kind == 'b');
        // A black key is drawn over the white keys it straddles.
        if (w.key(i)->isBlack())
            QCOMPARE(w.childAt(w.key(i)->geometry().center()), static_cast<QWidget *>(w.key(i)));
    }
}

void TestOrganWindow::mousePlaysAKey()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    // The organ now sits on channel 9, while its saved channel is still 0.
    w.organ().setChannel(9); // left by a percussion click: the pointer returns to the preset
    QTest::mousePress(w.key(24), Qt::LeftButton);
    // The press goes out on channel 0, not 9: bank select 0 (B0 00 00), program 0 (C0 00 00), then
    // note on 0x2C = 44 at velocity 0x64 = 100. Key 24 plus the bass of 20 gives note 44.
    QCOMPARE(ports.bytes(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64"}));
    QVERIFY(w.key(24)->isDown());
    // Cleared, so the release can be checked by itself.
    ports.clear();
    QTest::mouseRelease(w.key(24), Qt::LeftButton);
    // The release sends only note off for the same note 44 on channel 0.
    QCOMPARE(ports.bytes(), QStringList{"80 2C 00"});
    QVERIFY(!w.key(24)->isDown());
}

void TestOrganWindow::presetButton()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    // The device handle before the click, to show that the preset opens a new one.
    const auto before = out.moduleOut();
    QTest::mouseClick(
            test::control<QPushButton>(w, nameOf(OrganControl::Preset, 5)), Qt::LeftButton);
    // Preset 5 selects channel 5, shown one-based as "Channel 6", and saves it.
    QCOMPARE(labelText(w, nameOf(OrganControl::StatusLine)), QStringLiteral("Channel 6"));
    QCOMPARE(w.organ().currentChannel(), 5);
    QCOMPARE(w.organ().savedChannel(), 5);
    // The output now uses a different handle, and the ports report it open.
    QVERIFY(out.moduleOut() != before && ports.isOpen(out.moduleOut()));
    // Only the clicked preset turns red; all the others, preset 0 included, go back to blue.
    for (int i = 0; i < 16; ++i) {
        const auto *b = test::control<QPushButton>(w, nameOf(OrganControl::Preset, i));
        QCOMPARE(background(b), i == 5 ? QColor(255, 0, 0) : QColor(0, 0, 192));
    }
}

namespace {
QImage shown(OrganWindow &w)
{
    // Converted to RGB32 so that its pixels compare directly with the pictures, which are
    // converted the same way.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage skinPicture(const char *name)
{
    // Built-in skins come from Qt resources under :/kalidon/skins, one PNG per name.
    return QImage(QStringLiteral(":/kalidon/skins/%1.png").arg(QLatin1String(name)))
            .convertToFormat(QImage::Format_RGB32);
}

// A board picture as the board paints it: its key colour transparent.
QImage asPainted(const QImage &picture)
{
    // Runs the picture through the same WindowPicture step, with boardKeyColour, that the board
    // uses, so both sides of the comparison have the key colour made transparent.
    return WindowPicture(picture, boardKeyColour).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage boardPicture(const std::unique_ptr<NotesController> &notes)
{
    // Reads back the picture the board currently paints behind itself.
    return notes->board()->backgroundPicture().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the organ window shows something other than this picture behind its controls; empty
// when it shows just this picture there.
QString differsFrom(OrganWindow &w, const QImage &picture)
{
    // Compares only the bare background: the window's mask minus every direct child shown in the
    // window.
    const QImage shot = shown(w);
    QRegion background = w.mask();
    for (const QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&w))
            background -= child->geometry();
    }
    qint64 seen = 0;
    for (const QRect &r : background) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x, ++seen) {
                // Any pixel outside the picture, or differing from it, ends the check and names
                // its coordinates.
                if (!picture.valid(x, y) || shot.pixel(x, y) != picture.pixel(x, y))
                    return QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            }
        }
    }
    // More than a quarter of the window must have been compared; otherwise the result is "hardly
    // any", so a background hidden behind controls cannot pass without being checked.
    return seen > shot.width() * shot.height() / 4 ? QString() : QStringLiteral("hardly any");
}
} // namespace

void TestOrganWindow::skinsChangeThePictureNotTheOutline()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    const std::unique_ptr<NotesController> notes = ConnectNotes(w);
    // A fresh window starts on skin 0.
    QCOMPARE(w.controller().skin(), 0);
    // The mask at load; every skin below must keep exactly this outline.
    const QRegion outline = w.mask();

    // The selector clicked (none: as loaded), and the organ and board pictures it shows.
    const struct
    {
        QString selector;
        int skin;
        const char *organ;
        const char *board;
    } choices[]{
            {QString(), 0, "organ0", "board0"},
            {nameOf(OrganControl::SkinLabel, 1), 1, "organ1", "board1"},
            {nameOf(OrganControl::SkinLabel, 2), 2, "organ2", "board2"},
            {nameOf(OrganControl::SkinLabel, 3), 3, "organ3", "board3"},
            {nameOf(OrganControl::DefaultSkinLabel), 0, "organ0", "board0"},
    };

    // Each choice is applied on top of the one before, so the last row checks that the default
    // label brings skin 3 back to skin 0.
    for (const auto &c : choices) {
        // An empty selector means the window as loaded, with no click.
        if (!c.selector.isEmpty())
            QTest::mouseClick(test::control<QLabel>(w, c.selector), Qt::LeftButton);
        QCOMPARE(w.controller().skin(), c.skin);
        // A skin changes only the picture; the window's outline stays the same.
        QCOMPARE(w.mask(), outline);
        const QString differs = differsFrom(w, skinPicture(c.organ));
        QVERIFY2(differs.isEmpty(),
                qPrintable(QStringLiteral("skin %1 is not %2 at %3")
                                   .arg(c.skin)
                                   .arg(c.organ, differs)));
        // The notes board follows the organ to the matching board picture.
        QCOMPARE(boardPicture(notes), asPainted(skinPicture(c.board)));
    }
}

void TestOrganWindow::userSkinFromTheProgramFolder_data()
{
    QTest::addColumn<QByteArray>(
            "organFile"); // "": missing, "junk": not a picture, "png": a picture
    QTest::addColumn<QByteArray>("boardFile");
    // Which picture each window shows after skin 2, then skin 4: the user's, or still skin 2's.
    QTest::addColumn<bool>("organIsUsers");
    QTest::addColumn<bool>("boardIsUsers");
    // With neither file, both windows keep skin 2's pictures after skin 4 is chosen.
    QTest::newRow("neither file") << QByteArray() << QByteArray() << false << false;
    // An unreadable organ file leaves the organ on skin 2 while the board still takes the user's
    // picture; each file is judged on its own.
    QTest::newRow("broken organ picture")
            << QByteArray("junk") << QByteArray("png") << false << true;
    QTest::newRow("no board picture") << QByteArray("png") << QByteArray() << true << false;
    QTest::newRow("both pictures") << QByteArray("png") << QByteArray("png") << true << true;
}

void TestOrganWindow::userSkinFromTheProgramFolder()
{
    QFETCH(QByteArray, organFile);
    QFETCH(QByteArray, boardFile);
    QFETCH(bool, organIsUsers);
    QFETCH(bool, boardIsUsers);
    QTemporaryDir folder;
    // Solid colours that appear in no built-in skin, so any mix-up between pictures shows.
    QImage organ(719, 249, QImage::Format_RGB32);
    organ.fill(QColor(10, 120, 40));
    QImage board(283, 142, QImage::Format_RGB32);
    board.fill(QColor(200, 60, 140));
    // "junk" writes bytes that are not an image, "png" saves a real PNG, and an empty kind writes
    // nothing and counts as success.
    auto place = [&](const QByteArray &kind, const char *name, const QImage &picture) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (kind == "junk") {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("GIF89a but not really") > 0;
        }
        // Read by its content, whatever the name says.
        return kind != "png" || picture.save(path, "PNG");
    };
    // The files carry .gif names but hold PNG data, so a match shows the picture was read by its
    // content.
    QVERIFY(place(organFile, "skinu.gif", organ));
    QVERIFY(place(boardFile, "skind.gif", board));

    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock, Folders{folder.path(), {}});
    OrganWindow w(controller);
    const std::unique_ptr<NotesController> notes = ConnectNotes(w);
    // The board already exists, hidden, before any skin is chosen by hand.
    QVERIFY(notes->board()); // made, hidden, when skin 0 was chosen at load
    // Skin 2 first, so that a skin 4 with no usable file has skin 2's pictures to keep.
    w.selectSkin(2);
    w.selectSkin(4);
    // Skin 4 counts as selected even when neither user file could be used.
    QCOMPARE(w.controller().skin(), 4);
    // The expected picture is chosen per window, from the row's column.
    const QString differs = differsFrom(w, organIsUsers ? organ : skinPicture("organ2"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QCOMPARE(boardPicture(notes), asPainted(boardIsUsers ? board : skinPicture("board2")));
}

void TestOrganWindow::selectorHoverColours()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    auto colour = [&](const QString &name) {
        const QString style = test::control<QLabel>(w, name)->styleSheet();
        // Takes the first '#' in the label's style sheet and the 7 characters from there as the
        // colour.
        return QColor(style.mid(style.indexOf(QLatin1Char('#')), 7));
    };
    auto hover = [&](const QString &name) {
        QWidget *label = test::control(w, name);
        // A synthetic mouse move at (2, 2) inside the label, sent straight to it without a real
        // pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
    };
    // Hovering number 3 after number 1 leaves 3 yellow and sets 1 back, so at most one number is
    // lit.
    hover(nameOf(OrganControl::SkinLabel, 1));
    hover(nameOf(OrganControl::SkinLabel, 3));
    QCOMPARE(colour(nameOf(OrganControl::SkinLabel, 3)), QColor(255, 255, 0));
    for (const QString &other : {nameOf(OrganControl::SkinLabel, 1),
                 nameOf(OrganControl::SkinLabel, 2), nameOf(OrganControl::SkinLabel, 4)})
        QCOMPARE(colour(other), QColor(192, 192, 255));
    // Hovering the default label turns it cyan and leaves the numbers' colours as they were.
    hover(nameOf(OrganControl::DefaultSkinLabel));
    QCOMPARE(colour(nameOf(OrganControl::DefaultSkinLabel)), QColor(0, 255, 255));
    QCOMPARE(colour(nameOf(OrganControl::SkinLabel, 3)),
            QColor(255, 255, 0)); // the numbers are left as they were
    // Hovering the strip itself resets both: the default label goes pink (255, 192, 255) and
    // number 3 goes back to light blue.
    hover(nameOf(OrganControl::SkinStrip));
    QCOMPARE(colour(nameOf(OrganControl::DefaultSkinLabel)), QColor(255, 192, 255));
    QCOMPARE(colour(nameOf(OrganControl::SkinLabel, 3)), QColor(192, 192, 255));
}

void TestOrganWindow::presetNumbersOverEverySkin_data()
{
    QTest::addColumn<QColor>("userSkin");
    // A near-white and a black user skin, so that ink drawn by the skin picture rather than by the
    // window would show on one of them.
    QTest::newRow("light skin of the user's own") << QColor(250, 250, 250);
    QTest::newRow("dark skin of the user's own") << QColor(0, 0, 0);
}

// The numbers are drawn by the window, in the same pixels over every skin, built-in or not.
void TestOrganWindow::presetNumbersOverEverySkin()
{
    QFETCH(QColor, userSkin);
    QTemporaryDir folder;
    QImage own(719, 249, QImage::Format_RGB32);
    own.fill(userSkin);
    // Saved as PNG under the .gif name the controller looks for.
    QVERIFY(own.save(folder.filePath("skinu.gif"), "PNG")); // read by its content
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock, Folders{folder.path(), {}});
    OrganWindow w(controller);

    // The exact colour of the numbers; only pixels of this colour count as ink.
    const QRgb ink = qRgb(246, 231, 176);
    // Turns the rectangle into a row-by-row string of '#' for ink and '.' for anything else, so
    // two shots can be compared as text.
    auto inked = [&](const QImage &shot, const QRect &r) {
        QString pixels;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                pixels += shot.pixel(x, y) == ink ? QLatin1Char('#') : QLatin1Char('.');
        return pixels;
    };
    QStringList first;
    // Skins 0 to 3 are built in; skin 4 is the user's picture from the temporary folder.
    for (const int skin : {0, 1, 2, 3, 4}) {
        w.selectSkin(skin);
        const QImage shot = shown(w);
        for (int i = 0; i < 16; ++i) {
            const auto *number = test::control<QLabel>(w, nameOf(OrganControl::PresetNumber, i));
            QVERIFY(number);
            // Preset i is labelled one-based, i + 1.
            QCOMPARE(number->text(), QString::number(i + 1));
            const QRect button =
                    test::control<QPushButton>(w, nameOf(OrganControl::Preset, i))->geometry();
            // Each number sits directly on its button: the number's last row is the row just above
            // the button.
            QCOMPARE(number->geometry().bottom() + 1, button.top());
            // Centred over the button to within one pixel.
            QVERIFY(qAbs(number->geometry().center().x() - button.center().x()) <= 1);
            const QString pixels = inked(shot, number->geometry());
            // Skin 0's ink patterns become the reference; each later skin must reproduce them
            // pixel for pixel.
            if (skin == 0) {
                first << pixels;
                // Crisp: every stroke pixel in the ink itself, none smoothed into the ground.
                QVERIFY(pixels.count(QLatin1Char('#')) >= 7); // "7" has the fewest
                if (i == 0)
                    QCOMPARE(pixels.count(QLatin1Char('#')), 8);
            } else {
                QCOMPARE(pixels, first.at(i));
            }
        }
    }
    // The last skin chosen is still selected after all the grabs.
    QCOMPARE(w.controller().skin(), 4);
}

// The word "SKINS" up the strip stands on the bare rail: no swatch, label or number touches it.
void TestOrganWindow::skinsCaptionKeepsClearOfTheSelector()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    OrganWindow w(controller);
    // Only the strip's area is inspected, in the strip's own coordinates.
    const QRect strip = test::control<QLabel>(w, nameOf(OrganControl::SkinStrip))->geometry();
    for (const int skin : {0, 1, 2, 3}) {
        w.selectSkin(skin);
        const QImage shot = shown(w).copy(strip);
        // The exact colour of the caption's letters.
        const QRgb caption = qRgb(214, 216, 244);
        QRect word;
        // Grows the rectangle with every caption pixel, giving the word's bounding box.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == caption)
                    word |= QRect(x, y, 1, 1);
        // A word at least 15 pixels tall, so the search found the caption and not a few stray
        // pixels.
        QVERIFY(word.height() >= 15);
        // Around the word, each column is the rail's own colour, as the rail shades only
        // across. Left of the word lies the rail's rim, over whatever the skin shows.
        const QRect around = word.adjusted(0, -1, 1, 1);
        // Any second colour in a column means something other than the rail touches the word.
        for (int x = around.left(); x <= around.right(); ++x) {
            QSet<QRgb> ground;
            for (int y = around.top(); y <= around.bottom(); ++y)
                if (shot.pixel(x, y) != caption)
                    ground << shot.pixel(x, y);
            QVERIFY2(ground.size() == 1,
                    qPrintable(QStringLiteral("skin %1, column %2 of the strip").arg(skin).arg(x)));
        }
    }
}

void TestOrganWindow::closingReleasesHeldKeys()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    {
        OrganController controller(out, clock);
        OrganWindow w(controller);
        // Keys 30 and 40 over the bass of 20 become notes 50 (0x32) and 60 (0x3C).
        w.organ().pressKey(30);
        w.organ().pressKey(40);
        // Drops the note-ons, leaving only what closing sends.
        ports.clear();
        w.close();
        // Closing sends note off for each held key, in the order they were pressed.
        QCOMPARE(ports.bytes(), (QStringList{"80 32 00", "80 3C 00"}));
    }
    // Destroying the window and controller after close adds nothing, so each note is stopped once.
    QCOMPARE(ports.sent.size(), std::size_t(2)); // and nothing more when destroyed
}

void TestOrganWindow::unloadWithNothingOpen()
{
    ManualClock clock;
    RecordingMidiPorts ports;
    // With the synthesizer not answering, no device opens.
    ports.synthAnswers = false; // no device at all
    midi::MidiOutput out(ports);
    OrganController controller(out, clock);
    auto w = std::make_unique<OrganWindow>(controller);
    // Handle 0: the output has nothing open.
    QCOMPARE(out.moduleOut(), midi::MidiHandle(0));
    // The key still goes down on screen even though no device can sound.
    QTest::mousePress(w->key(24), Qt::LeftButton); // shows pressed, sounds nowhere
    QVERIFY(w->key(24)->isDown());
    // Destroys the window while nothing is open.
    w.reset();
    // Pressing and then destroying the window sent no bytes at all.
    QVERIFY(ports.sent.empty());
}

KALIDON_TEST_MAIN(TestOrganWindow)
#include "test_organ_window.moc"

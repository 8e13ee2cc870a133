/*
 * Checks the help desk wired onto a real organ window: the organ picture it grabs with its named
 * hot spots, the help window built from that picture, the organ's links, the credits' tune stop,
 * and picturing a mixer that was already closed. Most cases build a Rig, whose URL opener and
 * modal runner only record what they get, so no browser opens and no dialog loop blocks. A test
 * that has to act inside a dialog swaps runModal after construction, before it calls the desk.
 */
#include "find_control.h"
#include "help/credits_window.h"
#include "help/help_desk.h"
#include "help/help_window.h"
#include "help/window_pictures.h"
#include "midi/recording_ports.h"
#include "mixer/mixer_controller.h"
#include "organ/controller_rig.h"
#include "organ/organ_key.h"
#include "organ/organ_notes.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "test_main.h"
#include "test_sound_font.h"
#include "tune_log.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

class TestHelpDesk : public QObject
{
    Q_OBJECT

private slots:
    void organPictureHasItsHotSpots();
    void helpShowsTheOrganWithItsHotSpotsInPlace();
    void organLinksOpenTheirWindows();
    void creditsStopATuneOnlyWhenClosed();
    void mixerPictureAfterTheMixerClosed();
};

namespace {
// An organ window from testing::WindowRig with the help desk wired onto it. opened collects each
// URL the desk asks to open, and shown collects the objectName of each dialog it would run, in
// call order.
struct Rig : testing::WindowRig
{
    QList<QUrl> opened;
    QStringList shown;
    // Declared before desk because members are built in declaration order, and the constructor
    // hands notes.get() into the setup.
    std::unique_ptr<NotesController> notes = ConnectNotes(w);
    std::unique_ptr<HelpDesk> desk;

    Rig()
    {
        HelpSetup setup;
        setup.soundFontPath = testSoundFont();
        setup.notes = notes.get();
        // Always answers true, so every open counts as successful.
        setup.opener = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        desk = WireHelp(w, setup);
        // Set after WireHelp has built the desk, so no dialog ever really runs.
        desk->runModal = [this](QDialog &dialog) {
            shown << dialog.objectName();
        };
    }
};
} // namespace

void TestHelpDesk::organPictureHasItsHotSpots()
{
    Rig r;
    const HelpPicture picture = OrganPicture(r.w);
    // Grabbed at the screen's density (this test runs at 2x too), as big as the window.
    const qreal ratio = r.w.devicePixelRatioF();
    QCOMPARE(picture.picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.picture.deviceIndependentSize().toSize(), r.w.size());
    // Outside the organ's outline the picture is clear; inside it is not.
    const QImage image = picture.picture.toImage();
    // At a ratio of 2 the image has twice the window's pixels on each side, so width() - 1 is the
    // rightmost device pixel. The top-right pixel must be fully clear and the centre fully opaque.
    QCOMPARE(image.pixelColor(image.width() - 1, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
    // Unites every rectangle stored under one name. A name with several entries gives their
    // bounding box, and an absent name gives a null QRect that fails the comparison.
    const auto placeOf = [&](const QString &hotSpot) {
        QRect place;
        for (const auto &[name, where] : picture.hotSpots) {
            if (name == hotSpot)
                place |= where;
        }
        return place;
    };
    // Each hot spot must match, exactly and in window coordinates, the geometry of the control
    // paired with it.
    const QList<std::pair<QString, OrganControl>> spots{{"Label6", OrganControl::PowerButton},
            {"Label7", OrganControl::MinimiseButton}, {"Label17", OrganControl::OptionsButton},
            {"Label11", OrganControl::HelpLabel}, {"Label12", OrganControl::AboutLabel},
            {"Label13", OrganControl::OptionsLabel}, {"Label22", OrganControl::EffectsIcon},
            {"Label52", OrganControl::MixerOpenIcon}, {"Label45", OrganControl::Logo},
            {"Label61", OrganControl::StopEcho}, {"Label19", OrganControl::Record}};
    for (const auto &[hotSpot, control] : spots)
        QCOMPARE(placeOf(hotSpot), test::control(r.w, nameOf(control))->geometry());
    // The keys share one hot spot, which must contain both key 0 and key 60.
    QVERIFY(placeOf("Label9").contains(r.w.key(0)->geometry()));
    QVERIFY(placeOf("Label9").contains(r.w.key(60)->geometry()));
    // Every hot spot placed on the organ has a text, and no hot spot of the organ is missing.
    QStringList names;
    // Every placed hot spot needs non-empty text. names gathers them for the presence check below.
    for (const auto &spot : picture.hotSpots) {
        QVERIFY(!HelpText(spot.first).isEmpty());
        names << spot.first;
    }
    for (const char *n :
            {"Label2", "Label3", "Label4", "Label5", "Label8", "Label14", "Label15", "Label16",
                    "Label18", "Label20", "Label21", "Label48", "Label49", "Label59", "Label60"})
        QVERIFY2(names.contains(QString::fromLatin1(n)), n);
}

void TestHelpDesk::helpShowsTheOrganWithItsHotSpotsInPlace()
{
    Rig r;
    // Pictures come from the rig's organ; the other two arguments are null.
    HelpWindow help(WindowPictures(r.w, nullptr, nullptr));
    const auto *shown = help.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(shown);
    // The organ fills its slot's width, drawn at the screen's density.
    const qreal scale = qreal(shown->width()) / r.w.width();
    QVERIFY(scale > 0.5 && scale < 1);
    QCOMPARE(shown->pixmap().devicePixelRatio(), help.devicePixelRatioF());
    QCOMPARE(shown->pixmap().deviceIndependentSize().toSize(), shown->size());
    // Each hot spot lies over its control in the picture, at the picture's scale.
    for (const auto &[name, control] : {std::pair{"Label6", OrganControl::PowerButton},
                 std::pair{"Label19", OrganControl::Record}}) {
        const QRect on = test::control(r.w, nameOf(control))->geometry();
        const QRect spot = help.findChild<QWidget *>(QString::fromLatin1(name))->geometry();
        // Moves the control's centre into help coordinates: scaled into the picture, then offset
        // by the picture label's position. The 2-pixel Manhattan tolerance and the 1.5-pixel width
        // tolerance absorb the rounding of the scaled rectangles.
        const QPointF expected = QPointF(on.center()) * scale + shown->pos();
        QVERIFY2((QPointF(spot.center()) - expected).manhattanLength() <= 2, name);
        QVERIFY2(std::abs(spot.width() - on.width() * scale) <= 1.5, name);
    }
}

void TestHelpDesk::organLinksOpenTheirWindows()
{
    Rig r;
    // Help and About open dialogs, recorded by objectName. The maker link and the web button only
    // request URLs. Both lists keep click order.
    QTest::mouseClick(test::control(r.w, nameOf(OrganControl::HelpLabel)), Qt::LeftButton);
    QTest::mouseClick(test::control(r.w, nameOf(OrganControl::AboutLabel)), Qt::LeftButton);
    QTest::mouseClick(test::control(r.w, nameOf(OrganControl::MakerLink)), Qt::LeftButton);
    QTest::mouseClick(test::control(r.w, nameOf(OrganControl::WebButton)), Qt::LeftButton);
    QCOMPARE(r.shown, (QStringList{"help", "credit"}));
    QCOMPARE(r.opened, (QList<QUrl>{Links::makerSiteUrl(), Links::productPageUrl()}));

    // From the help, its links open the questions and the credits over it.
    r.shown.clear();
    // Runs inside the help dialog. Clicks on Label32 and Label46 must open the FAQ and then the
    // credits through this same runModal, so shown ends as help, faq, credit. The dialog must also
    // hold the Label6 and Label25 hot spots.
    r.desk->runModal = [&r](QDialog &dialog) {
        r.shown << dialog.objectName();
        if (dialog.objectName() == QLatin1String("help")) {
            QTest::mouseClick(
                    dialog.findChild<QLabel *>(QStringLiteral("Label32")), Qt::LeftButton);
            QTest::mouseClick(
                    dialog.findChild<QLabel *>(QStringLiteral("Label46")), Qt::LeftButton);
            QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("Label6")));
            QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("Label25")));
        }
    };
    r.desk->showHelp();
    QCOMPARE(r.shown, (QStringList{"help", "faq", "credit"}));
}

void TestHelpDesk::creditsStopATuneOnlyWhenClosed()
{
    testing::TuneLog tunes; // outlives the window, which stops the tune as it goes
    Rig r;
    QStringList &commands = tunes.commands;
    // The log becomes the tune player, so a tune stop shows up in it as "stop midi".
    r.w.controller().setTunePlayer(&tunes);
    // Checked while the dialog is still up: the tune must not stop before it closes. reject() then
    // closes it as a user would.
    r.desk->runModal = [&commands](QDialog &dialog) {
        QVERIFY(!commands.contains(QStringLiteral("stop midi")));
        dialog.reject();
    };
    r.desk->showCredits();
    QCOMPARE(commands, QStringList{"stop midi"});
}

// Closed from the organ's icon, the mixer is gone; the help still pictures a real one, with
// its hot spots, and leaves the output as it was.
void TestHelpDesk::mixerPictureAfterTheMixerClosed()
{
    // Built by hand rather than with Rig, so the setup gets a real mixer and the recording ports
    // count how often the output is opened.
    ManualClock clock;
    RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganController controller{out, clock};
    OrganWindow organ{controller};
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat};
    MixerController mixer{organ, out, Folders{}, settings};
    HelpSetup setup;
    setup.mixer = &mixer;
    auto desk = WireHelp(organ, setup);
    mixer.openMixer();
    mixer.closeMixerFromOrgan();
    // Runs pending deleteLater deletions, so a mixer window scheduled for deletion is really gone
    // before mixer() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!mixer.mixer());
    // Open count before the help runs. An equal count afterwards shows that picturing the mixer
    // did not reopen the output.
    const int opens = ports.opens;

    QStringList spots;
    desk->runModal = [&spots](QDialog &dialog) {
        // Records, in this order, each mixer hot spot the help dialog really holds.
        for (const char *n : {"Label58", "Label55", "Label56", "Label53", "Label57"}) {
            if (dialog.findChild<QLabel *>(QString::fromLatin1(n)))
                spots << QString::fromLatin1(n);
        }
    };
    desk->showHelp();
    QCOMPARE(spots, (QStringList{"Label58", "Label55", "Label56", "Label53", "Label57"}));
    QCOMPARE(ports.opens, opens);
    QVERIFY(!mixer.mixer());
}

KALIDON_TEST_MAIN(TestHelpDesk)
#include "test_help_desk.moc"

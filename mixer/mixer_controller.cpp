/*
 * Connects the organ window to the mixer and options windows, and sends MIDI output failures to
 * the user as messages. The constructor hooks the organ's mixer toggle and options request,
 * installs the organ's reopenOutput hook and the output's two failure callbacks, then calls
 * refreshDevices, which builds a hidden mixer whose load re-opens the chosen device. The mixer is
 * held by a QPointer and is replaced rather than reused: each open destroys the old window with
 * deleteLater and creates a new one. The destructor clears the three callbacks it installed, so
 * the organ and the output cannot call lambdas that capture a destroyed controller.
 */
#include "mixer/mixer_controller.h"

#include "mixer/mixer_window.h"
#include "mixer/strip_scales.h"
#include "organ/organ_window.h"
#include "settings/options_window.h"
#include "shell/problem_text.h"
#include "shell/screen_place.h"

namespace kalidon {

// animationFile_ is looked up once through folders, and every mixer built later, shown or
// pictured, loads that same path.
MixerController::MixerController(OrganWindow &organ,
        midi::MidiOutput &out,
        const Folders &folders,
        QSettings &settings,
        QObject *parent)
    : QObject(parent),
      organ_(organ),
      out_(out),
      cmd_(out),
      animationFile_(folders.find(QStringLiteral("anixw.gif"))),
      settings_(settings)
{
    // One toggle signal carries both directions: true opens or rebuilds the mixer, and false
    // closes it while the sound goes on.
    connect(&organ_, &OrganWindow::mixerToggled, this, [this](bool open) {
        if (open)
            openMixer();
        else
            closeMixerFromOrgan();
    });
    connect(&organ_, &OrganWindow::advancedOptionsRequested, this, &MixerController::showOptions);
    // When the organ asks for its output again, refreshDevices refills the device list and
    // re-selects an entry, and that selection switches the device.
    organ_.organ().reopenOutput = [this] {
        refreshDevices();
    };
    showMessage = &ShowNoticeBox;
    // Told once the output that goes on playing is known.
    const auto playingNow = [this] {
        // The name is read when the message is built, after the switch or loss, so the text names
        // whatever output plays at that moment; an empty name selects the second text.
        const QString now = out_.currentName();
        return !now.isEmpty()
                ? QStringLiteral("הקלידון מנגן כעת דרך \"%1\".").arg(now)
                : QStringLiteral("אין כרגע התקן פתוח: בחרו התקן באפשרויות המתקדמות (+).");
    };
    // With showMessage set to null, a failure is dropped silently; replacing it changes how the
    // text reaches the user.
    out_.onSwitchFailed = [this, playingNow](const QString &device, const Problem &problem) {
        const QString why = problemText(problem);
        if (showMessage)
            showMessage(&organ_,
                    QStringLiteral("לא ניתן לפתוח את התקן המידי \"%1\":\n%2.\n\n%3")
                            .arg(device, why, playingNow()));
    };
    out_.onOutputLost = [this, playingNow](const QString &device, const Problem &problem) {
        const QString why = problemText(problem);
        if (showMessage)
            showMessage(&organ_,
                    QStringLiteral("התקן המידי \"%1\" נותק: %2.\n\n%3\n"
                                   "כשהשרת יפעל שוב, לחיצה על כפתור צליל תחזיר את הנגינה אליו.")
                            .arg(device, why, playingNow()));
    };
    // The organ chose its first preset before this existed; that click touched the mixer's
    // list, so it is touched now.
    refreshDevices();
}

// Clears the hooks before the members go, since the organ and the output are held by reference and
// their callbacks capture this. The QPointer members are null when the windows were already
// deleted, and deleting null does nothing.
MixerController::~MixerController()
{
    organ_.organ().reopenOutput = nullptr;
    out_.onSwitchFailed = nullptr;
    out_.onOutputLost = nullptr;
    delete mixer_;
    delete options_;
}

// The volume lambda reads the organ's controller each time it is called, so later volume changes
// reach the mixer. The window uses its default Playing use, so its constructor already refills the
// devices and starts the animation before mixer_ is set.
MixerWindow &MixerController::createMixer()
{
    auto *mixer = new MixerWindow(
            out_,
            [this] {
                return organ_.controller().volume();
            },
            animationFile_, &organ_);
    connect(mixer, &MixerWindow::closeClicked, this, &MixerController::onMixerCloseClicked);
    connect(mixer, &MixerWindow::instrumentChosen, this, [this](int program) {
        organ_.organ().setMixerProgram(program);
    });
    mixer_ = mixer;
    return *mixer;
}

// The Picture use skips refreshDevices, so the output is not switched; the caller owns the window
// and mixer_ stays as it is.
std::unique_ptr<MixerWindow> MixerController::mixerForPicture() const
{
    return std::make_unique<MixerWindow>(
            out_,
            [this] {
                return organ_.controller().volume();
            },
            animationFile_, &organ_, MixerWindow::Use::Picture);
}

void MixerController::destroyMixer()
{
    // Later, not now: the close button that asked for this is still inside its click.
    if (mixer_) {
        mixer_->hide();
        mixer_->deleteLater();
    }
    mixer_ = nullptr;
}

void MixerController::openMixer()
{
    organ_.showMixerOpen(true);
    // Opening again builds the window anew: the device is re-opened, the animation restarts.
    destroyMixer();
    MixerWindow &mixer = createMixer();
    const QRect organ = organ_.geometry();
    // Centred under the organ, one pixel below its bottom: for an organ at left 100 and width 600
    // and a mixer 444 wide, the left edge is 100 + 300 - 222 = 178.
    const QPoint wanted(organ.left() + organ.width() / 2 - mixer.width() / 2, organ.bottom() + 1);
    PlaceWindow(mixer, wanted, organ_.screen());
    mixer.show();
    mixer.activateWindow();
}

void MixerController::closeMixerFromOrgan()
{
    organ_.showMixerOpen(false);
    // Only the bend is reset: notes keep sounding, unlike onMixerCloseClicked, which silences
    // everything through onMuteClicked.
    cmd_.pitchBend(0, bendCentre);
    destroyMixer();
}

void MixerController::onMixerCloseClicked()
{
    organ_.showMixerOpen(false);
    if (mixer_)
        mixer_->onMuteClicked(); // all off and the bend back to the centre
    destroyMixer();
}

void MixerController::refreshDevices()
{
    if (!mixer_)
        createMixer(); // unseen: its load opens the device and starts the animation
    else
        mixer_->refreshDevices();
}

OptionsWindow &MixerController::ensureOptions()
{
    // makeOptionsSection and midiInput_ are read only here, on the first build; changing them
    // afterwards does not affect the existing window.
    if (!options_) {
        options_ = new OptionsWindow(out_, settings_, &organ_, midiInput_);
        if (makeOptionsSection)
            options_->addSection(makeOptionsSection());
    }
    return *options_;
}

void MixerController::showOptions()
{
    OptionsWindow &options = ensureOptions();
    // exec blocks until the dialog is dismissed, while show returns at once.
    if (modalOptions)
        options.exec();
    else
        options.show();
}

} // namespace kalidon

/*
 * Opens the help, questions-and-answers and credits dialogs over the organ window and sends every
 * web-link request to one Links object. Each show method builds its dialog on the stack and hands
 * it to runModal. By default runModal calls exec, so the method returns only after the dialog
 * closes, and the dialog is then destroyed. WireHelp creates the desk and connects the organ's
 * signals to it, using the desk as the context object.
 */
#include "help/help_desk.h"

#include "help/credits_window.h"
#include "help/faq_window.h"
#include "help/help_window.h"
#include "help/window_pictures.h"
#include "mixer/mixer_controller.h"
#include "notes/notes_controller.h"
#include "organ/organ_window.h"

namespace kalidon {

// links_ is built from setup_ after the setup has been moved in. This works only because setup_ is
// declared before links_ in the class.
HelpDesk::HelpDesk(OrganWindow &organ, HelpSetup setup)
    : runModal([](QDialog &dialog) {
          dialog.exec();
      }),
      organ_(organ),
      setup_(std::move(setup)),
      links_(setup_.opener, setup_.unopened)
{ }

void HelpDesk::showHelp()
{
    MixerWindow *mixer = setup_.mixer ? setup_.mixer->mixer() : nullptr;
    // A closed mixer is pictured from a window drawn for the purpose, not left blank.
    std::unique_ptr<MixerWindow> drawn;
    // Only when a mixer controller exists but no mixer window is open. drawn owns the drawn window
    // until showHelp returns, after the help has closed.
    if (!mixer && setup_.mixer) {
        drawn = setup_.mixer->mixerForPicture();
        mixer = drawn.get();
    }
    NotesBoard *board = setup_.notes ? setup_.notes->board() : nullptr;
    HelpWindow help(WindowPictures(organ_, board, mixer), &organ_);
    // The lambdas capture help by reference. That reference stays valid because the signals fire
    // only while runModal is running, and the nested dialogs open over the help.
    connect(&help, &HelpWindow::faqRequested, this, [this, &help] {
        showFaq(&help);
    });
    connect(&help, &HelpWindow::creditsRequested, this, [this, &help] {
        showCredits(&help);
    });
    connect(&help, &HelpWindow::makerSiteRequested, this, [this, &help] {
        links_.openMakerSite(&help);
    });
    runModal(help);
}

void HelpDesk::showCredits(QWidget *over)
{
    OrganController &controller = organ_.controller();
    CreditsWindow credits(links_, setup_.soundFontPath, over ? over : &organ_);
    connect(&credits, &CreditsWindow::tuneStopWanted, this, [&controller] {
        // The tune stops with the window; its button no longer shows it playing.
        if (controller.isTunePlaying())
            controller.forgetTune();
        // Runs whether or not a tune is playing. Only the forgetting depends on isTunePlaying.
        controller.stopTuneSound();
    });
    runModal(credits);
}

void HelpDesk::showFaq(QWidget *over)
{
    FaqWindow faq(links_, setup_.readMePath, over ? over : &organ_);
    runModal(faq);
}

std::unique_ptr<HelpDesk> WireHelp(OrganWindow &organ, HelpSetup setup)
{
    auto desk = std::make_unique<HelpDesk>(organ, std::move(setup));
    HelpDesk *d = desk.get();
    QObject::connect(&organ, &OrganWindow::helpRequested, d, &HelpDesk::showHelp);
    // A lambda is used so showCredits gets its default null argument, which makes the credits open
    // over the organ.
    QObject::connect(&organ, &OrganWindow::creditsRequested, d, [d] {
        d->showCredits();
    });
    QObject::connect(&organ, &OrganWindow::makerSiteRequested, d, [d, &organ] {
        d->links().openMakerSite(&organ);
    });
    QObject::connect(&organ, &OrganWindow::productPageRequested, d, [d, &organ] {
        d->links().openProductPage(&organ);
    });
    return desk;
}

} // namespace kalidon

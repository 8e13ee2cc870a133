#include "app/tray_wiring.h"

#include "common/twips.h"
#include "mixer/mixer_controller.h"
#include "notes/notes_controller.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/minimise_slide.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaMethod>

namespace kalidon {

TrayShell::TrayShell(OrganWindow &organ,
        NotesController &notes,
        MixerController &mixer,
        TrayAvailable trayAvailable)
    : organ_(organ),
      notes_(notes),
      mixer_(mixer),
      tray_(std::move(trayAvailable)),
      optionsPopup_(organ)
{
    connect(&tray_, &TrayIcon::restoreRequested, this, &TrayShell::restore);
    connect(&tray_, &TrayIcon::creditsRequested, this, &TrayShell::creditsRequested);
    connect(&tray_, &TrayIcon::runAgainRequested, this, &TrayShell::runAgain);
    connect(&tray_, &TrayIcon::exitRequested, this, [this] {
        if (isSignalConnected(QMetaMethod::fromSignal(&TrayShell::quitRequested)))
            emit quitRequested();
        else
            QCoreApplication::exit(0);
    });
    connect(&organMenu_, &OrganPopupMenu::helpRequested, this, &TrayShell::helpRequested);
    // What the minimise button does.
    connect(&organMenu_, &OrganPopupMenu::minimiseRequested, this, &TrayShell::minimise);
    connect(&organMenu_, &OrganPopupMenu::creditsRequested, this, &TrayShell::creditsRequested);
    connect(&optionsPopup_, &OptionsPopupOpener::closing, this, &TrayShell::focusOrgan);
    connect(&optionsPopup_, &OptionsPopupOpener::helpRequested, this, &TrayShell::helpRequested);
    connect(&optionsPopup_, &OptionsPopupOpener::creditsRequested, this,
            &TrayShell::creditsRequested);
    connect(&organ_, &OrganWindow::minimiseRequested, this, &TrayShell::minimise);
    connect(&organ_, &OrganWindow::popupMenuRequested, this, [this](QPoint globalPos) {
        organMenu_.popup(globalPos);
    });
    connect(&organ_, &OrganWindow::optionsPopupRequested, this, [this] {
        optionsPopup_.open();
    });
    organ_.installEventFilter(this);
    tray_.showIfAvailable();
}

TrayShell::~TrayShell()
{
    organ_.removeEventFilter(this);
}

bool TrayShell::onWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void TrayShell::focusOrgan()
{
    organ_.activateWindow();
    if (auto *button = organ_.findChild<QWidget *>(nameOf(OrganControl::FocusButton)))
        button->setFocus();
}

void TrayShell::minimise()
{
    // The mixer keeps its state; the organ's mixer icon opens it again.
    if (MixerWindow *mixer = mixer_.mixer())
        mixer->hide();
    NotesController &notes = notes_;
    if (notes.isBoardOpen() && notes.board())
        notes.board()->hide();
    optionsPopup_.hideWithOrgan();
    SlideAway(organ_);
    // Nothing that sounds stops: a tune or a recording goes on while the organ is away.
    // Hidden only where the icon can bring it back; a notification area may have come or
    // gone since start-up.
    if (tray_.showIfAvailable()) {
        organ_.hide();
    } else {
        minimisedToTaskBar_ = true;
        organ_.showMinimized();
    }
}

void TrayShell::showOrganAgain()
{
    // A Wayland window cannot ask to come back from the task bar; one shown anew does.
    if (minimisedToTaskBar_ && onWayland())
        organ_.hide();
    minimisedToTaskBar_ = false;
    organ_.setWindowState(organ_.windowState() & ~Qt::WindowMinimized);
    organ_.show();
}

void TrayShell::restore()
{
    organ_.move(px(homeLeft), px(homeTop));
    // The picture buttons at rest: the mixer stays hidden, its icon offers to open it.
    organ_.showMixerOpen(false);
    if (auto *running = organ_.findChild<QWidget *>(QStringLiteral("Img4")))
        running->hide();
    if (auto *resting = organ_.findChild<QWidget *>(QStringLiteral("Img3")))
        resting->show();
    NotesController &notes = notes_;
    notes.placeBoard();
    showOrganAgain();
    organ_.raise();
    organ_.activateWindow();
    if (notes.isBoardOpen() && notes.board())
        notes.board()->show();
    optionsPopup_.showWithOrgan();
}

void TrayShell::bringToFront()
{
    if (organ_.isHidden() || organ_.isMinimized() || minimisedToTaskBar_) {
        restore();
        return;
    }
    organ_.raise();
    organ_.activateWindow();
}

void TrayShell::runAgain()
{
    organ_.move(px(homeLeft), px(homeTop));
    showOrganAgain();
}

bool TrayShell::eventFilter(QObject *watched, QEvent *event)
{
    // X11 tells when the task bar brings the organ back; Wayland tells no window that it is
    // minimised, only that it is active again.
    const bool back = onWayland()
            ? event->type() == QEvent::WindowActivate
            : event->type() == QEvent::WindowStateChange && !organ_.isMinimized();
    if (watched == &organ_ && minimisedToTaskBar_ && back) {
        // Not from inside the state change itself.
        QMetaObject::invokeMethod(this, &TrayShell::restore, Qt::QueuedConnection);
        minimisedToTaskBar_ = false;
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<TrayShell> WireTray(OrganWindow &organ,
        NotesController &notes,
        MixerController &mixer,
        TrayAvailable trayAvailable)
{
    return std::make_unique<TrayShell>(organ, notes, mixer, std::move(trayAvailable));
}

} // namespace kalidon

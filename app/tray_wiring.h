#pragma once

#include "shell/options_popup.h"
#include "shell/organ_popup_menu.h"
#include "shell/tray_icon.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kalidon {

class MixerController;
class NotesController;
class OrganWindow;

// Whether the desktop has a notification area now.
using TrayAvailable = std::function<bool()>;

// The organ's way out and back: minimise into the notification icon (or, with no
// notification area, to the task bar), restore from the icon, the icon's menu, the organ's
// right-click menu and its options popup.
class TrayShell : public QObject
{
    Q_OBJECT

public:
    // Home of the organ window when it comes back, in twips.
    static constexpr int homeTop = 2200;
    static constexpr int homeLeft = 450;

    TrayShell(OrganWindow &organ,
            NotesController &notes,
            MixerController &mixer,
            TrayAvailable trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable);
    ~TrayShell() override;

    // The organ's minimise button: the mixer and the notes board go, the organ slides away
    // and hides, leaving the icon; where there is no notification area it is minimised.
    void minimise();
    // A left click on the icon: the organ at its home with its notes board, if that was open.
    void restore();
    // "Run again" from the icon's menu: the organ at its home, shown.
    void runAgain();
    // A second start asked for the organ: back from wherever it went, or raised where it is.
    void bringToFront();

    TrayIcon &tray() { return tray_; }

    OrganPopupMenu &organMenu() { return organMenu_; }

    OptionsPopupOpener &optionsPopup() { return optionsPopup_; }

signals:
    // What the icon's menu, the organ's menu and the options popup ask for, opened elsewhere.
    void helpRequested();
    void creditsRequested();
    // Ends the program in order: the tune stopped, notes off, files flushed. With nothing
    // connected, "exit" ends the event loop at once.
    void quitRequested();

protected:
    // Without a notification area the organ comes back from the task bar: it is restored as
    // from the icon.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusOrgan();
    // Shows the organ, minimised or hidden, where it stands.
    void showOrganAgain();

    static bool onWayland();

    OrganWindow &organ_;
    NotesController &notes_;
    MixerController &mixer_;
    TrayIcon tray_;
    OrganPopupMenu organMenu_;
    OptionsPopupOpener optionsPopup_;
    bool minimisedToTaskBar_ = false;
};

// Hooks the organ's minimise and options buttons and its right-click menu to the tray, and
// puts the icon into the notification area. Keep the result for the program's run.
std::unique_ptr<TrayShell> WireTray(OrganWindow &organ,
        NotesController &notes,
        MixerController &mixer,
        TrayAvailable trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable);

} // namespace kalidon

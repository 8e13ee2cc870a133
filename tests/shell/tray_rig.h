#pragma once

#include "app/tray_wiring.h"
#include "common/twips.h"
#include "mixer/mixer_rig.h"
#include "organ/organ_notes.h"

#include <memory>

// The organ with its mixer and its tray, on the recording back end; whether a notification
// area exists is the test's to say (by default, what the desktop says).
struct TrayRig : MixerRig
{
    QStringList opened;
    std::unique_ptr<kalidon::NotesController> notes = kalidon::ConnectNotes(organ);
    std::unique_ptr<kalidon::TrayShell> shell;

    explicit TrayRig(std::function<bool()> trayAvailable = {})
    {
        shell = trayAvailable ? kalidon::WireTray(organ, *notes, mixer, std::move(trayAvailable))
                              : kalidon::WireTray(organ, *notes, mixer);
        using kalidon::TrayShell;
        QObject::connect(shell.get(), &TrayShell::helpRequested, noteOpened("help"));
        QObject::connect(shell.get(), &TrayShell::creditsRequested, noteOpened("credits"));
        QObject::connect(shell.get(), &TrayShell::quitRequested, noteOpened("quit"));
    }

    ~TrayRig() { shell.reset(); }

    std::function<void()> noteOpened(const char *what)
    {
        return [this, what] {
            opened << QLatin1String(what);
        };
    }

    kalidon::NotesBoard *board() { return notes->board(); }

    // The organ's top-left corner in twips.
    QPoint organTwips() const { return organ.pos() * kalidon::twipsPerPixel; }

    static QPoint homePx()
    {
        return {kalidon::px(kalidon::TrayShell::homeLeft),
                kalidon::px(kalidon::TrayShell::homeTop)};
    }
};

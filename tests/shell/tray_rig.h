#pragma once

#include "app/tray_wiring.h"
#include "common/clock.h"
#include "common/twips.h"
#include "midi/recording_ports.h"
#include "mixer/mixer_controller.h"
#include "notes/notes_controller.h"
#include "organ/organ_window.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The organ with its mixer and its tray, on the recording back end; whether a notification
// area exists is the test's to say (by default, what the desktop says).
struct TrayRig
{
    QTemporaryDir dir;
    kalidon::ManualClock clock;
    kalidon::midi::RecordingMidiPorts ports{&clock};
    kalidon::midi::MidiOutput out{ports};
    kalidon::OrganWindow organ{out, clock, kalidon::Folders{dir.path(), {}}};
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    kalidon::MixerController mixer{organ, out, kalidon::Folders{}, settings};
    QStringList opened;
    std::unique_ptr<kalidon::TrayShell> shell;

    explicit TrayRig(std::function<bool()> trayAvailable = {})
    {
        mixer.modalOptions = false;
        kalidon::TrayWindows windows{.showHelp = noteOpened("help"),
                .showCredits = noteOpened("credits"),
                .quitInOrder = noteOpened("quit")};
        if (trayAvailable)
            windows.trayAvailable = std::move(trayAvailable);
        shell = kalidon::WireTray(organ, mixer, std::move(windows));
    }

    ~TrayRig() { shell.reset(); }

    std::function<void()> noteOpened(const char *what)
    {
        return [this, what] {
            opened << QLatin1String(what);
        };
    }

    kalidon::NotesBoard *board() { return organ.notes().board(); }

    // The organ's top-left corner in twips.
    QPoint organTwips() const { return organ.pos() * kalidon::twipsPerPixel; }

    static QPoint homePx()
    {
        return {kalidon::px(kalidon::TrayShell::homeLeft),
                kalidon::px(kalidon::TrayShell::homeTop)};
    }
};

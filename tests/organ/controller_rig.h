#pragma once

// The organ's controller with no window (manual clock and scheduler, a recording port, and
// the tune commands it sends kept as text), and the organ window on a recording port.
#include "common/clock.h"
#include "midi/recording_ports.h"
#include "organ/organ_controller.h"
#include "organ/organ_window.h"
#include "tune_log.h"

#include <QStringList>
#include <QTemporaryDir>

namespace kalidon::testing {

struct ControllerRig
{
    QTemporaryDir program;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    TuneLog tunes;
    QStringList &commands = tunes.commands; // the tune player's
    OrganController c{out, clock, Folders{program.path(), Folders::locateData()}, &scheduler};
    PlayingRules &play = c.playing();

    ControllerRig()
    {
        c.setTunePlayer(&tunes);
        c.load();
        ports.clear();
    }

    // What went to the port since the last call.
    QStringList take()
    {
        const QStringList sent = ports.bytes();
        ports.clear();
        return sent;
    }
};

// The organ window as it loads, on a recording port, with a clock that moves only when told.
struct WindowRig
{
    ManualClock clock;
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganController controller{out, clock};
    OrganWindow w{controller};
};

} // namespace kalidon::testing

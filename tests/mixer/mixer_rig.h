#pragma once

#include "common/clock.h"
#include "midi/recording_ports.h"
#include "mixer/mixer_controller.h"
#include "organ/organ_window.h"

#include <QSettings>
#include <QTemporaryDir>

// The next control the Tab key goes to after w (forward) or before it.
inline QWidget *tabStop(QWidget *w, bool forward = true)
{
    QWidget *next = w;
    do
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus));
    return next;
}

// The organ with its mixer on the recording back end; its program folder and its settings
// file are the test's own.
struct MixerRig
{
    QTemporaryDir dir;
    kalidon::ManualClock clock;
    kalidon::midi::RecordingMidiPorts ports{&clock};
    kalidon::midi::MidiOutput out{ports};
    kalidon::OrganController controller{out, clock, kalidon::Folders{dir.path(), {}}};
    kalidon::OrganWindow organ{controller};
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    kalidon::MixerController mixer{organ, out, kalidon::Folders{}, settings};

    MixerRig() { mixer.modalOptions = false; }

    // The mixer's window as the user sees it after a click on the organ's icon.
    kalidon::MixerWindow &open()
    {
        mixer.openMixer();
        return *mixer.mixer();
    }
};

#pragma once

#include "common/folders.h"
#include "midi/channel_messages.h"
#include "mixer/mixer_window.h"
#include "mixer/options_window.h"
#include "shell/message_box.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QSettings;

namespace kalidon {

class MidiInput;
class OrganWindow;

// Wires the mixer and the advanced options to the organ: the mixer icon opens and closes the
// mixer under the organ, the preset buttons refresh the mixer's device list (building the
// mixer unseen when it does not exist), and "+" shows the options window.
class MixerController : public QObject
{
    Q_OBJECT

public:
    // settings: where the options window keeps its check boxes.
    MixerController(OrganWindow &organ,
            midi::MidiOutput &out,
            const Folders &folders,
            QSettings &settings,
            QObject *parent = nullptr);
    ~MixerController() override;

    // The mixer window, shown or not; null when there is none.
    MixerWindow *mixer() const { return mixer_; }

    OptionsWindow *options() const { return options_; }

    // A mixer to picture while none exists: built unseen, its output left alone.
    std::unique_ptr<MixerWindow> mixerForPicture() const;

    // The MIDI keyboard choice the options window shows; set before the window is built.
    void setMidiInput(MidiInput *input) { midiInput_ = input; }

    // A further section for the options window, built when the window is.
    std::function<QWidget *()> makeOptionsSection;

    void openMixer();
    // From the organ's icon: no panic, the sound goes on.
    void closeMixerFromOrgan();
    // From the mixer's own close button: silence first.
    void onMixerCloseClicked();
    void refreshDevices();
    // Builds the options window on first use; modal unless told otherwise (tests).
    OptionsWindow &ensureOptions();
    void showOptions();

    // How a MIDI output that would not open is told; a box over the organ unless replaced.
    ShowMessage showMessage;

    // Whether showOptions waits for the window (the real program) or returns at once.
    bool modalOptions = true;

private:
    MixerWindow &createMixer();
    void destroyMixer();

    OrganWindow &organ_;
    midi::MidiOutput &out_;
    midi::ChannelMessages cmd_;
    QString animationFile_;
    QSettings &settings_;
    QPointer<MixerWindow> mixer_;
    QPointer<OptionsWindow> options_;
    MidiInput *midiInput_ = nullptr;
};

} // namespace kalidon

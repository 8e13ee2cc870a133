/*
 * Owns the organ's one output handle and keeps it playing across device changes and lost JACK
 * servers. switchTo opens before it closes, reports each distinct failure once, and records the
 * user's choice unless the switch is a fall-back. entryToReopen decides whether the switch is a
 * fall-back and queues a one-time missing-device report. When MidiPorts announces a loss,
 * onPortLost moves to the built-in synthesizer and tells onOutputLost.
 */
#include "midi/midi_output.h"

#include "common/device_names.h"

#include <utility>

namespace kalidon::midi {

MidiOutput::MidiOutput(MidiPorts &ports) : ports_(&ports)
{
    ports_->setOnLost([this] {
        onPortLost();
    });
}

MidiOutput::~MidiOutput()
{
    // Unhooked so ports_ cannot call into a destroyed object.
    ports_->setOnLost(nullptr);
}

bool MidiOutput::open(int device)
{
    close();
    moduleOut_ = ports_->open(device);
    if (moduleOut_ != 0)
        currentName_ = ports_->deviceName(device).value_or(QString());
    return moduleOut_ != 0;
}

void MidiOutput::close()
{
    if (moduleOut_ != 0)
        ports_->close(moduleOut_);
    moduleOut_ = 0;
    currentName_.clear();
}

bool MidiOutput::switchTo(int device)
{
    // Read and reset at once, so a fall-back mark from entryToReopen or onPortLost applies to this
    // switch only.
    const bool fallback = std::exchange(fallingBack_, false);
    const QString name = ports_->deviceName(device).value_or(unnamedDevice(device));
    const MidiHandle opened = ports_->open(device);
    if (opened == 0) {
        Problem why = ports_->lastOpenProblem();
        if (why.code == ProblemCode::None)
            why = {ProblemCode::DeviceNotOpened, {}};
        vanished_.clear();
        report(name, why);
        return false;
    }
    close();
    moduleOut_ = opened;
    currentName_ = name;
    if (!fallback)
        chosenName_ = name;
    reported_.reset();
    if (!vanished_.isEmpty()) {
        // Said once the new output is the one in use.
        missingTold_ = vanished_;
        report(std::exchange(vanished_, QString()), {ProblemCode::DeviceVanished, {}});
    }
    return true;
}

void MidiOutput::report(const QString &device, const Problem &why)
{
    const std::pair failure{device, why};
    if (reported_ == failure)
        return;
    reported_ = failure;
    if (onSwitchFailed)
        onSwitchFailed(device, why);
}

int MidiOutput::entryToReopen(const QStringList &names)
{
    const int at = chosenEntry(names);
    // For example, if the chosen device is gone from names, chosenEntry returns 0 for another
    // name. fallingBack_ is then set and chosenName_ survives the switch.
    fallingBack_ = at >= 0 && chosenName_ && names.at(at) != *chosenName_;
    if (!fallingBack_)
        missingTold_.reset(); // found again: a later loss is told again
    else if (missingTold_ != chosenName_)
        vanished_ = *chosenName_;
    return at;
}

void MidiOutput::onPortLost()
{
    if (moduleOut_ == 0 || !ports_->lost(moduleOut_))
        return;
    const QString device = currentName_;
    // The choice stays: the next re-open finds the device again once its server is back.
    fallingBack_ = true;
    vanished_.clear();
    if (!switchTo(builtInSynthDevice))
        close();
    // Marks the loss as already told, so the next re-open does not report this device as vanished
    // again.
    missingTold_ = chosenName_;
    if (onOutputLost)
        onOutputLost(device, {ProblemCode::JackServerClosed, {}});
}

void MidiOutput::send(int status, int data1, int data2)
{
    sendOn(moduleOut_, status, data1, data2);
}

bool MidiOutput::sendOn(MidiHandle handle, int status, int data1, int data2)
{
    if (handle == 0)
        return false;
    return ports_->sendShort(handle, packShort(status, data1, data2));
}

} // namespace kalidon::midi

/*
 * Keeps one program-wide output handle on MidiPorts and the name it was opened under.
 * SwitchMidiOut opens the new device before closing the old one, so a failed switch keeps playing
 * where it was. report() passes each distinct failure to onSwitchFailed once. entryToReopen marks
 * the chosen device as vanished when a list points elsewhere, and the next successful switch
 * reports it.
 */
#include "midi/midi_out.h"

#include <utility>

namespace kalidon::midi {

bool MIDI_OUT::OpenMidiOut(int device)
{
    CloseMidiOut();
    moduleOut_ = ports_->open(device);
    if (moduleOut_ != 0)
        currentName_ = ports_->deviceName(device).value_or(QString());
    return moduleOut_ != 0;
}

void MIDI_OUT::CloseMidiOut()
{
    if (moduleOut_ != 0)
        ports_->close(moduleOut_);
    moduleOut_ = 0;
    currentName_.clear();
}

bool MIDI_OUT::SwitchMidiOut(int device)
{
    // A device that cannot tell its name gets one built from its number, for use in reports.
    const QString name = ports_->deviceName(device).value_or(
            QStringLiteral("התקן %1").arg(device));
    const MidiHandle opened = ports_->open(device);
    if (opened == 0) {
        QString why = ports_->lastOpenError();
        if (why.isEmpty())
            why = QStringLiteral("המערכת לא אפשרה לפתוח אותו");
        // A failed switch drops any pending vanished report, so only the failure is told.
        vanished_.clear();
        report(name, why);
        return false;
    }
    CloseMidiOut();
    moduleOut_ = opened;
    currentName_ = name;
    chosenName_ = name;
    reported_.reset();
    if (!vanished_.isEmpty()) {
        // Said once the new output is the one in use.
        report(std::exchange(vanished_, QString()),
                QStringLiteral("ההתקן כבר אינו קיים במערכת"));
    }
    return true;
}

void MIDI_OUT::report(const QString &device, const QString &why)
{
    // The same device with the same reason is not repeated; a successful switch clears reported_.
    const std::pair failure{device, why};
    if (reported_ == failure)
        return;
    reported_ = failure;
    if (onSwitchFailed)
        onSwitchFailed(device, why);
}

int MIDI_OUT::entryToReopen(const QStringList &names)
{
    const int at = chosenEntry(names);
    if (at >= 0 && chosenName_ && names.at(at) != *chosenName_)
        vanished_ = *chosenName_;
    return at;
}

void MIDI_OUT::SendMidiShort(int status, int data1, int data2)
{
    SendMidiShortOn(moduleOut_, status, data1, data2);
}

bool MIDI_OUT::SendMidiShortOn(MidiHandle handle, int status, int data1, int data2)
{
    if (handle == 0)
        return false;
    return ports_->sendShort(handle, packShort(status, data1, data2));
}

} // namespace kalidon::midi

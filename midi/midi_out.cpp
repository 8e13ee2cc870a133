#include "midi/midi_out.h"

namespace kalidon::midi {

bool MIDI_OUT::OpenMidiOut(int device)
{
    CloseMidiOut();
    moduleOut_ = ports_->open(device);
    return moduleOut_ != 0;
}

void MIDI_OUT::CloseMidiOut()
{
    if (moduleOut_ != 0)
        ports_->close(moduleOut_);
    moduleOut_ = 0;
}

bool MIDI_OUT::SwitchMidiOut(int device)
{
    const QString name = ports_->deviceName(device).value_or(
            QStringLiteral("התקן %1").arg(device));
    const MidiHandle opened = ports_->open(device);
    if (opened == 0) {
        QString why = ports_->lastOpenError();
        if (why.isEmpty())
            why = QStringLiteral("המערכת לא אפשרה לפתוח אותו");
        const std::pair failure{name, why};
        if (reported_ != failure) {
            reported_ = failure;
            if (onSwitchFailed)
                onSwitchFailed(name, why);
        }
        return false;
    }
    CloseMidiOut();
    moduleOut_ = opened;
    chosenName_ = name;
    reported_.reset();
    return true;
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

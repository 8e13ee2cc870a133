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

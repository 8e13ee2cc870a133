#pragma once

// What the output and input port layers share about the system's port names; private to
// midi/.
#include <jack/types.h>
#include <rtmidi/RtMidi.h>
#include <string>
#include <vector>

namespace kalidon::midi {

// An RtMidi error callback that keeps the message in the std::string detail points to, if any:
// RtMidi reports through it instead of throwing once a port object exists.
void keepRtMidiError(RtMidiError::Type, const std::string &text, void *detail);

// Where the port called name is in the object's current enumeration, or -1.
int findPortNamed(RtMidi &rt, const std::string &name);

// The server's MIDI ports of the given direction (JackPortIsInput or JackPortIsOutput) that
// belong to other clients than the organ's own.
std::vector<std::string> otherClientsJackPorts(jack_client_t *client, unsigned long flags);

} // namespace kalidon::midi

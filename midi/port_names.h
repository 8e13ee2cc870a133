#pragma once

// What the output and input port layers share about the system's port names; private to
// midi/.
#include <jack/types.h>

#include <string>
#include <vector>

class RtMidi;

namespace kalidon::midi {

// Where the port called name is in the object's current enumeration, or -1.
int findPortNamed(RtMidi &rt, const std::string &name);

// The server's MIDI ports of the given direction (JackPortIsInput or JackPortIsOutput) that
// belong to other clients than the organ's own.
std::vector<std::string> otherClientsJackPorts(jack_client_t *client, unsigned long flags);

} // namespace kalidon::midi

#pragma once

#include "midi/midi_ports.h"

#include <array>
#include <bitset>
#include <map>
#include <memory>

class RtMidiOut;

namespace kalidon::midi {

class BuiltInSynth;

// The real back end: device -1 is the built-in synthesizer, 0..n-1 the system's MIDI
// output ports through RtMidi. Either may be missing; the organ then plays silently.
class SystemMidiPorts final : public MidiPorts
{
public:
    // synth may be null. Ports are enumerated through RtMidi when it is usable.
    explicit SystemMidiPorts(BuiltInSynth *synth);
    ~SystemMidiPorts() override;

    int deviceCount() override;
    std::optional<QString> deviceName(int device) override;
    MidiHandle open(int device) override;
    bool close(MidiHandle handle) override;
    bool sendShort(MidiHandle handle, std::uint32_t message) override;

    // Why the system's ports are not available, or empty.
    QString portsProblem() const { return portsProblem_; }

private:
    struct Output
    {
        int device;
        std::unique_ptr<RtMidiOut> port; // null for the built-in synthesizer
        std::array<std::bitset<128>, 16> sounding;
    };

    bool deliver(Output &out, std::uint32_t message);

    BuiltInSynth *synth_;
    std::unique_ptr<RtMidiOut> lister_;
    QString portsProblem_;
    std::map<MidiHandle, Output> open_;
    MidiHandle next_ = 1;
};

} // namespace kalidon::midi

namespace kalidon::midi {
// Keeps libasound from printing its own diagnostics; the program reports problems itself.
void silenceAlsaDiagnostics();
} // namespace kalidon::midi

#pragma once

#include "midi/midi_ports.h"

#include <array>
#include <atomic>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;
class RtMidiOut;

namespace kalidon::midi {

class BuiltInSynth;
class JackMidiOutput;
class JackWatch;

// The real back end: device -1 is the built-in synthesizer, 0..n-1 the system's MIDI
// output ports: ALSA sequencer ports first, then, while a JACK server runs, the MIDI inputs
// of other JACK clients. Any of them may be missing; the organ then plays silently.
class SystemMidiPorts final : public MidiPorts
{
public:
    // synth may be null. Ports are enumerated through RtMidi when it is usable.
    explicit SystemMidiPorts(BuiltInSynth *synth);
    ~SystemMidiPorts() override;

    // Lists the ports anew; device numbers and names hold until the next call.
    int deviceCount() override;
    std::optional<QString> deviceName(int device) override;
    // Opens the listed port by its name, wherever it is numbered now.
    MidiHandle open(int device) override;
    bool close(MidiHandle handle) override;
    bool sendShort(MidiHandle handle, std::uint32_t message) override;

    Problem lastOpenProblem() const override { return lastOpenError_; }

    bool lost(MidiHandle handle) const override;

    // Why the system's ALSA ports are not available, or empty.
    QString portsProblem() const { return portsProblem_; }

private:
    enum class Api { Alsa, Jack };

    struct Port
    {
        Api api;
        std::string name; // as RtMidi enumerates it
        QString shown;
    };

    struct Output
    {
        int device;
        Api api;
        std::string name; // the port's, as RtMidi or JACK names it
        // Both null for the built-in synthesizer. Shared by the handles open on the same
        // port, so re-opening the chosen port (every preset click) costs no new connection.
        std::shared_ptr<RtMidiOut> alsa;
        std::shared_ptr<JackMidiOutput> jack;
        std::array<std::bitset<128>, 16> sounding;
    };

    void takeSnapshot();
    bool openSystemPort(const Port &port, Output &out);
    bool openAlsa(const Port &port, Output &out);
    bool openJack(const Port &port, Output &out);
    bool deliver(Output &out, std::uint32_t message);

    BuiltInSynth *synth_;
    // What news from JACK's threads is handed to; goes after the ports that send it.
    std::unique_ptr<QObject> notices_;
    std::unique_ptr<RtMidiOut> alsaLister_;
    std::unique_ptr<JackWatch> jack_;
    QString portsProblem_;
    Problem lastOpenError_;
    std::vector<Port> ports_;
    bool listed_ = false;
    std::map<MidiHandle, Output> open_;
    MidiHandle next_ = 1;
};

} // namespace kalidon::midi

namespace kalidon::midi {
// Keeps libasound and libjack from printing their own diagnostics; the program reports
// problems itself.
void silenceAlsaDiagnostics();
// Whether an ALSA or JACK port name (client, ':', port) is one of the organ's own clients.
bool isOwnPortName(const std::string &name);
} // namespace kalidon::midi

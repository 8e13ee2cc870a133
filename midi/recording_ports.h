#pragma once

#include "common/clock.h"
#include "common/device_names.h"
#include "midi/midi_ports.h"

#include <QStringList>

#include <map>
#include <vector>

namespace kalidon::midi {

// Test back end: remembers every message with its handle, device and time.
class RecordingMidiPorts final : public MidiPorts
{
public:
    struct Sent
    {
        MidiHandle handle;
        int device;
        std::uint32_t message;
        std::int64_t timeMs;
    };

    explicit RecordingMidiPorts(const Clock *clock = nullptr) : clock_(clock) { }

    // What the device list shows; the built-in synthesizer answers unless told not to.
    QString synthName = builtInSynthName();
    bool synthAnswers = true;
    QStringList systemPorts;
    bool failOpens = false;
    Problem openError{ProblemCode::DeviceNotResponding, {}};

    std::vector<Sent> sent;
    int opens = 0;
    int closes = 0;

    int deviceCount() override;
    std::optional<QString> deviceName(int device) override;
    MidiHandle open(int device) override;
    bool close(MidiHandle handle) override;
    bool sendShort(MidiHandle handle, std::uint32_t message) override;

    Problem lastOpenProblem() const override { return failOpens ? openError : Problem(); }

    bool isOpen(MidiHandle handle) const { return open_.contains(handle); }

    // The messages as "B0 00 00" triples, the way the tests read them.
    QStringList bytes() const;

    void clear() { sent.clear(); }

private:
    const Clock *clock_;
    std::map<MidiHandle, int> open_;
    MidiHandle next_ = 1;
};

QString formatShort(std::uint32_t message);

} // namespace kalidon::midi

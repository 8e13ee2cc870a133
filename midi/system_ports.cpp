#include "midi/system_ports.h"

#include "midi/builtin_synth.h"

#include <QFileInfo>

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>

namespace kalidon::midi {

namespace {

// RtMidi reports through this instead of throwing once a port object exists.
void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) { }

// libasound writes its own complaints to stderr; the program says what matters itself.
void quietAlsa(const char *, int, const char *, int, const char *, ...) { }

std::unique_ptr<RtMidiOut> makePort(QString *why)
{
    // Without the sequencer device RtMidi would only fail noisily.
    if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        if (why)
            *why = QStringLiteral("no ALSA sequencer (/dev/snd/seq is missing)");
        return nullptr;
    }
    try {
        auto port = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Kalidon");
        port->setErrorCallback(&ignoreRtMidiError, nullptr);
        return port;
    } catch (const RtMidiError &e) {
        if (why)
            *why = QString::fromStdString(e.getMessage());
        return nullptr;
    }
}

} // namespace

void silenceAlsaDiagnostics()
{
    snd_lib_error_set_handler(&quietAlsa);
}

SystemMidiPorts::SystemMidiPorts(BuiltInSynth *synth) : synth_(synth)
{
    lister_ = makePort(&portsProblem_);
}

SystemMidiPorts::~SystemMidiPorts()
{
    while (!open_.empty())
        close(open_.begin()->first);
}

int SystemMidiPorts::deviceCount()
{
    return lister_ ? static_cast<int>(lister_->getPortCount()) : 0;
}

std::optional<QString> SystemMidiPorts::deviceName(int device)
{
    if (device == builtInSynthDevice)
        return synth_ ? std::optional(QStringLiteral("סינתיסייזר מובנה")) : std::nullopt;
    if (!lister_ || device < 0 || device >= deviceCount())
        return std::nullopt;
    const std::string name = lister_->getPortName(static_cast<unsigned>(device));
    if (name.empty())
        return std::nullopt;
    return QString::fromStdString(name);
}

MidiHandle SystemMidiPorts::open(int device)
{
    Output out{device, nullptr, {}};
    if (device == builtInSynthDevice) {
        if (!synth_)
            return 0;
    } else {
        if (!deviceName(device))
            return 0;
        out.port = makePort(nullptr);
        if (!out.port)
            return 0;
        out.port->openPort(static_cast<unsigned>(device), "Kalidon");
        if (!out.port->isPortOpen())
            return 0;
    }
    const MidiHandle handle = next_++;
    open_.emplace(handle, std::move(out));
    return handle;
}

bool SystemMidiPorts::close(MidiHandle handle)
{
    const auto it = open_.find(handle);
    if (it == open_.end())
        return false;
    // A note started through this handle can no longer be stopped through it, so it is
    // stopped now rather than left hanging.
    Output &out = it->second;
    for (int channel = 0; channel < 16; ++channel) {
        for (int note = 0; note < 128; ++note) {
            if (out.sounding[channel].test(note))
                deliver(out, packShort(0x80 + channel, note, 0));
        }
    }
    if (out.port)
        out.port->closePort();
    open_.erase(it);
    return true;
}

bool SystemMidiPorts::sendShort(MidiHandle handle, std::uint32_t message)
{
    const auto it = open_.find(handle);
    if (it == open_.end())
        return false;
    return deliver(it->second, message);
}

bool SystemMidiPorts::deliver(Output &out, std::uint32_t message)
{
    const int status = statusOf(message);
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    const int note = data1Of(message) & 0x7F;
    if (kind == 0x90 && data2Of(message) != 0)
        out.sounding[channel].set(note);
    else if (kind == 0x80 || kind == 0x90)
        out.sounding[channel].reset(note);
    else if (kind == 0xB0 && (note == 120 || note == 123))
        out.sounding[channel].reset();

    if (!out.port) {
        synth_->send(message);
        return true;
    }
    int length = 3;
    if (kind == 0xC0 || kind == 0xD0)
        length = 2;
    else if (status < 0x80 || status >= 0xF0)
        return false;
    const unsigned char bytes[3] = {static_cast<unsigned char>(status),
            static_cast<unsigned char>(note), static_cast<unsigned char>(data2Of(message) & 0x7F)};
    out.port->sendMessage(bytes, static_cast<size_t>(length));
    return true;
}

} // namespace kalidon::midi

#include "midi/system_ports.h"

#include "midi/builtin_synth.h"
#include "midi/jack_watch.h"
#include "midi/port_names.h"

#include <QFileInfo>

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

namespace kalidon::midi {

namespace {

// The name the organ's own ALSA and JACK clients carry.
constexpr const char *clientName = "Kalidon";

// libasound writes its own complaints to stderr; the program says what matters itself.
void quietAlsa(const char *, int, const char *, int, const char *, ...) { }

// libjack prints "Cannot connect to server socket" and the like on every try.
void quietJack(const char *) { }

void silenceJack()
{
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
}

// Our own ports (ALSA client "Kalidon", JACK client "Kalidon" or "Kalidon-01"...) would
// only loop the organ back into itself.
bool isOwnPort(const std::string &name)
{
    const std::string client = name.substr(0, name.find(':'));
    const std::string own = clientName;
    if (client == own)
        return true;
    if (client.size() <= own.size() + 1 || client.compare(0, own.size() + 1, own + "-") != 0)
        return false;
    return client.find_first_not_of("0123456789", own.size() + 1) == std::string::npos;
}

QString withDetail(const QString &reason, const std::string &detail)
{
    if (detail.empty())
        return reason;
    return QStringLiteral("%1 (%2)").arg(reason, QString::fromStdString(detail));
}

std::unique_ptr<RtMidiOut> makeAlsaPort(QString *why)
{
    // Without the sequencer device RtMidi would only fail noisily.
    if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        if (why)
            *why = QStringLiteral("no ALSA sequencer (/dev/snd/seq is missing)");
        return nullptr;
    }
    try {
        auto port = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, clientName);
        port->setErrorCallback(&keepRtMidiError, nullptr);
        return port;
    } catch (const RtMidiError &e) {
        if (why)
            *why = QString::fromStdString(e.getMessage());
        return nullptr;
    }
}

const QString portGone = QStringLiteral("היציאה כבר אינה קיימת במערכת");
const QString jackNotRunning = QStringLiteral("שרת JACK אינו פועל");

} // namespace

void keepRtMidiError(RtMidiError::Type, const std::string &text, void *detail)
{
    if (detail)
        *static_cast<std::string *>(detail) = text;
}

bool isOwnPortName(const std::string &name)
{
    return isOwnPort(name);
}

int findPortNamed(RtMidi &rt, const std::string &name)
{
    const unsigned count = rt.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (rt.getPortName(i) == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> otherClientsJackPorts(jack_client_t *client, unsigned long flags)
{
    std::vector<std::string> names;
    const char **ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!ports)
        return names;
    for (const char **p = ports; *p; ++p) {
        if (!isOwnPort(*p))
            names.emplace_back(*p);
    }
    jack_free(ports);
    return names;
}

void silenceAlsaDiagnostics()
{
    snd_lib_error_set_handler(&quietAlsa);
    silenceJack();
}

SystemMidiPorts::SystemMidiPorts(BuiltInSynth *synth)
    : synth_(synth),
      jack_(std::make_unique<JackWatch>(std::string(clientName) + "-ports"))
{
    alsaLister_ = makeAlsaPort(&portsProblem_);
}

SystemMidiPorts::~SystemMidiPorts()
{
    while (!open_.empty())
        close(open_.begin()->first);
}

void SystemMidiPorts::takeSnapshot()
{
    listed_ = true;
    ports_.clear();
    if (alsaLister_) {
        const unsigned count = alsaLister_->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const std::string name = alsaLister_->getPortName(i);
            if (!name.empty() && !isOwnPort(name))
                ports_.push_back({Api::Alsa, name, QString::fromStdString(name)});
        }
    }
    for (std::string &name : jack_->ports(JackPortIsInput)) {
        const QString shown = QStringLiteral("JACK: ") + QString::fromStdString(name);
        ports_.push_back({Api::Jack, std::move(name), shown});
    }
}

int SystemMidiPorts::deviceCount()
{
    takeSnapshot();
    return static_cast<int>(ports_.size());
}

std::optional<QString> SystemMidiPorts::deviceName(int device)
{
    if (device == builtInSynthDevice)
        return synth_ ? std::optional(QStringLiteral("סינתיסייזר מובנה")) : std::nullopt;
    if (!listed_)
        takeSnapshot();
    if (device < 0 || device >= static_cast<int>(ports_.size()))
        return std::nullopt;
    return ports_[static_cast<std::size_t>(device)].shown;
}

std::unique_ptr<RtMidiOut> SystemMidiPorts::openSystemPort(const Port &port)
{
    std::string detail;
    std::unique_ptr<RtMidiOut> rt;
    if (port.api == Api::Alsa) {
        rt = makeAlsaPort(&lastOpenError_);
        if (!rt) {
            lastOpenError_ = withDetail(
                    QStringLiteral("הסקוונסר של ALSA אינו זמין"), lastOpenError_.toStdString());
            return nullptr;
        }
    } else {
        if (!jack_->connected()) {
            lastOpenError_ = jackNotRunning;
            return nullptr;
        }
        try {
            rt = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
        } catch (const RtMidiError &e) {
            lastOpenError_ = withDetail(jackNotRunning, e.getMessage());
            return nullptr;
        }
    }
    rt->setErrorCallback(&keepRtMidiError, &detail);
    const int at = findPortNamed(*rt, port.name);
    if (at < 0) {
        lastOpenError_ = port.api == Api::Jack && !jack_->connected() ? jackNotRunning : portGone;
        rt->setErrorCallback(&keepRtMidiError, nullptr);
        return nullptr;
    }
    rt->openPort(static_cast<unsigned>(at), clientName);
    rt->setErrorCallback(&keepRtMidiError, nullptr);
    if (!rt->isPortOpen()) {
        lastOpenError_ = withDetail(port.api == Api::Alsa
                        ? QStringLiteral("מערכת ALSA סירבה לפתוח את היציאה")
                        : QStringLiteral("שרת JACK סירב לפתוח את היציאה"),
                detail);
        return nullptr;
    }
    if (port.api == Api::Jack)
        jack_->letConnectionSettle();
    return rt;
}

std::shared_ptr<RtMidiOut> SystemMidiPorts::openShared(const Port &port)
{
    for (const auto &[handle, out] : open_) {
        if (!out.port || out.api != port.api || out.name != port.name)
            continue;
        if (out.serverAlive && !out.serverAlive->load())
            continue;
        // Still there now, by RtMidi's own count, or refused like a fresh open.
        if (findPortNamed(*out.port, port.name) < 0) {
            lastOpenError_ = portGone;
            return nullptr;
        }
        return out.port;
    }
    return openSystemPort(port);
}

MidiHandle SystemMidiPorts::open(int device)
{
    lastOpenError_.clear();
    Output out{device, Api::Alsa, {}, nullptr, nullptr, {}};
    if (device == builtInSynthDevice) {
        if (!synth_) {
            lastOpenError_ = QStringLiteral("הסינתיסייזר המובנה לא הצליח להפעיל את הצליל");
            return 0;
        }
    } else {
        if (!listed_)
            takeSnapshot();
        if (device < 0 || device >= static_cast<int>(ports_.size())) {
            lastOpenError_ = portGone;
            return 0;
        }
        const Port &port = ports_[static_cast<std::size_t>(device)];
        out.port = openShared(port);
        if (!out.port)
            return 0;
        out.api = port.api;
        out.name = port.name;
        if (port.api == Api::Jack)
            out.serverAlive = jack_->serverAlive();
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
    if (out.port && out.port.use_count() == 1)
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
    // RtMidi waits for room in its JACK buffer, which a dead server never makes.
    if (out.serverAlive && !out.serverAlive->load())
        return false;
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

/*
 * Implements the real MIDI output back end over ALSA through RtMidi, over JACK, and into the
 * built-in synthesizer. takeSnapshot lists the other clients' ALSA and JACK ports; deviceName and
 * open index that list, listing only when none was taken yet, and open finds the port again by
 * name. Each handle keeps an Output that shares its RtMidiOut or JackMidiOutput with other handles
 * on the same port, and deliver tracks the notes sounding on it so close can end them. JACK's gone
 * callback is forwarded through a queued call on notices_, so serverWentAway and announceLost run
 * on that object's thread.
 */
#include "midi/system_ports.h"

#include "common/device_names.h"
#include "midi/builtin_synth.h"
#include "midi/jack_midi_ports.h"
#include "midi/jack_watch.h"
#include "midi/midi_bytes.h"
#include "midi/port_names.h"

#include <QFileInfo>
#include <QObject>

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

// Our own ports (ALSA client "Kalidon", JACK client "Kalidon" or "Kalidon-01"...) would
// only loop the organ back into itself.
bool isOwnPort(const std::string &name)
{
    // The client is the part before the first ':' (the whole name if there is none). It is own
    // when it equals the client name exactly, or is that name, a hyphen and only digits:
    // "Kalidon-7" is own, "Kalidon-" and "Kalidon-x" are not.
    const std::string client = name.substr(0, name.find(':'));
    const std::string own = clientName;
    if (client == own)
        return true;
    if (client.size() <= own.size() + 1 || client.compare(0, own.size() + 1, own + "-") != 0)
        return false;
    return client.find_first_not_of("0123456789", own.size() + 1) == std::string::npos;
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
        // Errors after construction reach this callback instead of throwing; with no detail
        // pointer they are dropped.
        port->setErrorCallback(&keepRtMidiError, nullptr);
        return port;
    } catch (const RtMidiError &e) {
        if (why)
            *why = QString::fromStdString(e.getMessage());
        return nullptr;
    }
}

const Problem portGone{ProblemCode::PortGone, {}};
const Problem jackNotRunning{ProblemCode::JackNotRunning, {}};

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
    // jack_get_ports returns null when nothing matches; the list it does return is released with
    // jack_free.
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
      notices_(std::make_unique<QObject>()),
      jack_(std::make_unique<JackWatch>(std::string(clientName) + "-ports"))
{
    // A missing sequencer leaves alsaLister_ null and its reason in portsProblem_; JACK ports are
    // still listed.
    alsaLister_ = makeAlsaPort(&portsProblem_);
}

SystemMidiPorts::~SystemMidiPorts()
{
    // Each close sends note-offs for notes still sounding before the connections go.
    while (!open_.empty())
        close(open_.begin()->first);
}

void SystemMidiPorts::takeSnapshot()
{
    // The list is replaced whole, so a device number from an earlier snapshot may now name another
    // port.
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
    // JACK ports follow the ALSA ones; only the shown name carries the "JACK: " prefix, and the
    // stored name stays the one JACK connects to.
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
        return synth_ ? std::optional(builtInSynthName()) : std::nullopt;
    // Lists only if nothing was listed yet; after that the numbers from the last deviceCount stay
    // in force.
    if (!listed_)
        takeSnapshot();
    if (device < 0 || device >= static_cast<int>(ports_.size()))
        return std::nullopt;
    return ports_[static_cast<std::size_t>(device)].shown;
}

bool SystemMidiPorts::openAlsa(const Port &port, Output &out)
{
    // Re-opening the chosen port shares the connection that is open already, as long as
    // the port is still there by RtMidi's own count.
    for (const auto &[handle, open] : open_) {
        if (!open.alsa || open.name != port.name)
            continue;
        if (findPortNamed(*open.alsa, port.name) < 0) {
            lastOpenError_ = portGone;
            return false;
        }
        out.alsa = open.alsa;
        return true;
    }
    QString why;
    std::unique_ptr<RtMidiOut> rt = makeAlsaPort(&why);
    if (!rt) {
        lastOpenError_ = {ProblemCode::AlsaSequencerMissing, {why}};
        return false;
    }
    // detail collects RtMidi's message only around openPort; the callback is reset to null on
    // every path before detail goes out of scope.
    std::string detail;
    rt->setErrorCallback(&keepRtMidiError, &detail);
    const int at = findPortNamed(*rt, port.name);
    if (at < 0) {
        lastOpenError_ = portGone;
        rt->setErrorCallback(&keepRtMidiError, nullptr);
        return false;
    }
    rt->openPort(static_cast<unsigned>(at), clientName);
    rt->setErrorCallback(&keepRtMidiError, nullptr);
    if (!rt->isPortOpen()) {
        lastOpenError_ = {ProblemCode::AlsaRefusedPort, {QString::fromStdString(detail)}};
        return false;
    }
    out.alsa = std::move(rt);
    return true;
}

bool SystemMidiPorts::openJack(const Port &port, Output &out)
{
    for (const auto &[handle, open] : open_) {
        // An output whose server went away is not shared; a new one is opened instead.
        if (!open.jack || open.name != port.name || !open.jack->alive())
            continue;
        if (!open.jack->targetThere()) {
            lastOpenError_ = portGone;
            return false;
        }
        out.jack = open.jack;
        return true;
    }
    if (!jack_->connected()) {
        lastOpenError_ = jackNotRunning;
        return false;
    }
    JackOpenFailure failure = JackOpenFailure::Refused;
    std::shared_ptr<JackMidiOutput> jack = JackMidiOutput::open(clientName, port.name, &failure);
    if (!jack) {
        // NoServer and PortGone get their own problems; any other failure counts as the port
        // refusing.
        lastOpenError_ = failure == JackOpenFailure::NoServer ? jackNotRunning
                : failure == JackOpenFailure::PortGone        ? portGone
                                                       : Problem{ProblemCode::JackRefusedPort, {}};
        return false;
    }
    // The callback comes from a JACK thread, so it only posts to notices_; calls still queued when
    // notices_ is destroyed are dropped by Qt.
    QObject *notices = notices_.get();
    jack->setOnGone([this, notices] {
        QMetaObject::invokeMethod(
                notices,
                [this] {
                    jack_->serverWentAway();
                    announceLost();
                },
                Qt::QueuedConnection);
    });
    out.jack = std::move(jack);
    return true;
}

bool SystemMidiPorts::openSystemPort(const Port &port, Output &out)
{
    out.api = port.api;
    out.name = port.name;
    return port.api == Api::Alsa ? openAlsa(port, out) : openJack(port, out);
}

MidiHandle SystemMidiPorts::open(int device)
{
    lastOpenError_ = {};
    // Both connections start null, which is how deliver recognizes the built-in synthesizer.
    Output out{device, Api::Alsa, {}, nullptr, nullptr, {}};
    if (device == builtInSynthDevice) {
        if (!synth_) {
            lastOpenError_ = {ProblemCode::SynthCannotSound, {}};
            return 0;
        }
    } else {
        if (!listed_)
            takeSnapshot();
        if (device < 0 || device >= static_cast<int>(ports_.size())) {
            lastOpenError_ = portGone;
            return 0;
        }
        if (!openSystemPort(ports_[static_cast<std::size_t>(device)], out))
            return 0;
    }
    const MidiHandle handle = next_++;
    open_.emplace(handle, std::move(out));
    return handle;
}

bool SystemMidiPorts::lost(MidiHandle handle) const
{
    const auto it = open_.find(handle);
    return it != open_.end() && it->second.jack && !it->second.jack->alive();
}

bool SystemMidiPorts::close(MidiHandle handle)
{
    const auto it = open_.find(handle);
    if (it == open_.end())
        return false;
    // A note started through this handle can no longer be stopped through it, so it is
    // stopped now rather than left hanging.
    Output &out = it->second;
    // Every set bit becomes a note-off with velocity 0 through deliver, which also clears the bit.
    for (int channel = 0; channel < 16; ++channel) {
        for (int note = 0; note < 128; ++note) {
            if (out.sounding[channel].test(note))
                deliver(out, packShort(status::noteOff + channel, note, 0));
        }
    }
    // The ALSA port is closed only when this is the last handle sharing it; otherwise erasing just
    // drops this handle's reference.
    if (out.alsa && out.alsa.use_count() == 1)
        out.alsa->closePort();
    open_.erase(it); // a JACK port closes with its last handle, or is forgotten if its server went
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
    const int statusByte = statusOf(message);
    const int kind = status::kindOf(statusByte);
    const int channel = status::channelOf(statusByte);
    const int note = data1Of(message) & 0x7F;
    // A note-on with velocity 0 counts as a note-off; for a control change the first data byte is
    // the controller, and all-sound-off or all-notes-off clears the whole channel.
    if (kind == status::noteOn && data2Of(message) != 0)
        out.sounding[channel].set(note);
    else if (kind == status::noteOff || kind == status::noteOn)
        out.sounding[channel].reset(note);
    else if (kind == status::controlChange
            && (note == controller::allSoundOff || note == controller::allNotesOff))
        out.sounding[channel].reset();

    // No connection means the built-in synthesizer, which takes the packed message as it is.
    if (!out.alsa && !out.jack) {
        synth_->send(message);
        return true;
    }
    // Program change and channel pressure carry one data byte, other channel messages two; system
    // messages are refused here, though the synthesizer above took them.
    int length = 3;
    if (kind == status::programChange || kind == status::channelPressure)
        length = 2;
    else if (!status::isChannelMessage(statusByte))
        return false;
    // Data bytes are masked to 7 bits; for a two-byte message the third byte is built but not
    // sent.
    const unsigned char bytes[3] = {static_cast<unsigned char>(statusByte),
            static_cast<unsigned char>(note), static_cast<unsigned char>(data2Of(message) & 0x7F)};
    if (out.jack)
        return out.jack->send(bytes, static_cast<std::size_t>(length));
    // ALSA send errors go to the callback, which drops them, so this returns true.
    out.alsa->sendMessage(bytes, static_cast<size_t>(length));
    return true;
}

} // namespace kalidon::midi

/*
 * Lists MIDI sources and keeps one open at a time: an ALSA port through RtMidi, or another JACK
 * client's output. Either kind pushes packed channel messages into one MessageQueue from its own
 * thread and calls wake(). wake() posts at most one drain() at a time, and drain() hands the
 * messages to onMessage in slices. A 250 ms timer checks that the source is still present, and the
 * end of a JACK server triggers that check at once. A vanished source is closed, then reported
 * through onGone.
 */
#include "midi/midi_inputs.h"

#include "midi/jack_midi_ports.h"
#include "midi/jack_watch.h"
#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"
#include "midi/port_names.h"
#include "midi/system_ports.h"

#include <QFileInfo>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

namespace kalidon::midi {

namespace {

constexpr const char *clientName = "Kalidon";
const QString jackPrefix = QStringLiteral("JACK: ");

// Returns a new RtMidiIn on api, or null with the reason in *why. For ALSA it first checks the
// sequencer device, so a missing one gets its own problem code rather than an RtMidi exception.
std::unique_ptr<RtMidiIn> makeInput(RtMidi::Api api, Problem *why)
{
    if (api == RtMidi::LINUX_ALSA && !QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        *why = {ProblemCode::AlsaSequencerMissing, {}};
        return nullptr;
    }
    try {
        auto in = std::make_unique<RtMidiIn>(api, clientName);
        in->setErrorCallback(&keepRtMidiError, nullptr);
        return in;
    } catch (const RtMidiError &e) {
        *why = {ProblemCode::SystemSaid, {QString::fromStdString(e.getMessage())}};
        return nullptr;
    }
}

const Problem sourceGone{ProblemCode::SourceGone, {}};
const Problem jackNotRunning{ProblemCode::JackNotRunning, {}};

} // namespace

MidiInputs::MidiInputs(QObject *parent)
    : QObject(parent),
      jack_(std::make_unique<JackWatch>(std::string(clientName) + "-inputs")),
      queue_(std::make_unique<MessageQueue>())
{
    Problem why;
    // Kept only to list ALSA ports; if it cannot be made, list() shows JACK sources alone.
    alsaLister_ = makeInput(RtMidi::LINUX_ALSA, &why);
    // A keyboard unplugged or a JACK client gone sends no word; it is looked for.
    watch_.setInterval(250);
    connect(&watch_, &QTimer::timeout, this, &MidiInputs::checkStillThere);
}

MidiInputs::~MidiInputs()
{
    close();
}

QStringList MidiInputs::list()
{
    QStringList names;
    if (alsaLister_) {
        const unsigned count = alsaLister_->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const std::string name = alsaLister_->getPortName(i);
            if (!name.empty() && !isOwnPortName(name))
                names << QString::fromStdString(name);
        }
    }
    // The prefix lets open() tell JACK names from ALSA ones; with no server this adds nothing.
    for (const std::string &name : jack_->ports(JackPortIsOutput))
        names << jackPrefix + QString::fromStdString(name);
    return names;
}

bool MidiInputs::open(const QString &name)
{
    // Closing first means a failed open leaves no source open, not the previous one.
    close();
    lastError_ = {};
    const bool jack = name.startsWith(jackPrefix);
    const std::string portName = (jack ? name.mid(jackPrefix.size()) : name).toStdString();
    if (jack) {
        if (!jack_->connected()) {
            lastError_ = jackNotRunning;
            return false;
        }
        // Starts as Refused, so a failure that open() leaves unset reads as a refusal.
        JackOpenFailure failure = JackOpenFailure::Refused;
        jackPort_ = JackMidiInput::open(
                clientName, portName, *queue_,
                [this] {
                    wake();
                },
                &failure);
        if (!jackPort_) {
            lastError_ = failure == JackOpenFailure::NoServer ? jackNotRunning
                    : failure == JackOpenFailure::PortGone
                    ? sourceGone
                    : Problem{ProblemCode::JackRefusedSource, {}};
            return false;
        }
        // Its server going is heard at once, not at the next look.
        jackPort_->setOnGone([this] {
            // Queued, so checkStillThere runs on this object's thread rather than the caller's.
            QMetaObject::invokeMethod(this, &MidiInputs::checkStillThere, Qt::QueuedConnection);
        });
    } else {
        std::unique_ptr<RtMidiIn> in = makeInput(RtMidi::LINUX_ALSA, &lastError_);
        if (!in)
            return false;
        // The index is looked up by name in this new client; -1 means the source left after it was
        // listed.
        const int at = findPortNamed(*in, portName);
        if (at < 0) {
            lastError_ = sourceGone;
            return false;
        }
        // Sysex, clock and active sensing play no key.
        in->ignoreTypes(true, true, true);
        in->setCallback(&MidiInputs::received, this);
        // The error callback points at detail only while openPort runs, so its error text lands
        // here. It is reset to null before detail goes out of scope.
        std::string detail;
        in->setErrorCallback(&keepRtMidiError, &detail);
        in->openPort(static_cast<unsigned>(at), "midi_in");
        in->setErrorCallback(&keepRtMidiError, nullptr);
        if (!in->isPortOpen()) {
            lastError_ = {ProblemCode::AlsaRefusedSource, {QString::fromStdString(detail)}};
            in->cancelCallback();
            return false;
        }
        alsaPort_ = std::move(in);
    }
    portName_ = portName;
    openName_ = name;
    watch_.start();
    return true;
}

void MidiInputs::close()
{
    watch_.stop();
    if (alsaPort_) {
        // The callback is removed before the port closes, so received stops reaching this object.
        alsaPort_->cancelCallback();
        alsaPort_->closePort();
    }
    alsaPort_.reset();
    jackPort_.reset();
    // No thread fills the queue now; what the closed source left in it is not played.
    queue_->clear();
    openName_.clear();
    portName_.clear();
}

// Runs on RtMidi's thread. It keeps only channel messages and fills missing data bytes with 0; for
// example, program change 0xC3 0x05 packs as packShort(0xC3, 5, 0) = 0x05C3. A full queue counts
// the message as dropped.
void MidiInputs::received(double, std::vector<unsigned char> *bytes, void *self)
{
    if (!bytes || bytes->empty())
        return;
    const unsigned char statusByte = (*bytes)[0];
    if (!status::isChannelMessage(statusByte))
        return;
    const int data1 = bytes->size() > 1 ? (*bytes)[1] : 0;
    const int data2 = bytes->size() > 2 ? (*bytes)[2] : 0;
    auto *inputs = static_cast<MidiInputs *>(self);
    inputs->queue_->push(packShort(statusByte, data1, data2));
    inputs->wake();
}

void MidiInputs::wake()
{
    // Only the call that flips woken_ from false posts drain(), so a burst of pushes queues one
    // drain, not one per message.
    if (!woken_.exchange(true))
        QMetaObject::invokeMethod(this, &MidiInputs::drain, Qt::QueuedConnection);
}

void MidiInputs::drain()
{
    // Cleared before popping, so a push that lands during this drain posts a new one instead of
    // waiting unseen.
    woken_.store(false);
    // A burst is played a slice at a time, so the window goes on answering meanwhile.
    constexpr int slice = 256;
    std::uint32_t message = 0;
    // isOpen() is checked for each message, so a source closed from onMessage stops the slice at
    // once.
    for (int i = 0; i < slice && isOpen() && queue_->pop(message); ++i) {
        if (onMessage)
            onMessage(message);
    }
    // If messages remain, another drain is posted rather than looping here, so other events run
    // between slices.
    if (isOpen() && !queue_->empty())
        wake();
    // Dropped messages are reported on this thread, summed since the last report.
    if (const std::uint64_t dropped = queue_->takeDropped(); dropped > 0 && onDropped)
        onDropped(dropped);
}

void MidiInputs::checkStillThere()
{
    if (!isOpen())
        return;
    // A JACK source is checked in the server's graph; an ALSA one is looked up by name again in
    // its open client.
    const bool there =
            jackPort_ ? jackPort_->sourceThere() : findPortNamed(*alsaPort_, portName_) >= 0;
    if (there)
        return;
    // Copied first, because close() clears openName_.
    const QString name = openName_;
    close();
    if (onGone)
        onGone(name);
}

} // namespace kalidon::midi

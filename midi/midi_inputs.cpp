#include "midi/midi_inputs.h"

#include "midi/jack_watch.h"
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

std::unique_ptr<RtMidiIn> makeInput(RtMidi::Api api, QString *why)
{
    if (api == RtMidi::LINUX_ALSA && !QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        *why = QStringLiteral("הסקוונסר של ALSA אינו זמין");
        return nullptr;
    }
    try {
        auto in = std::make_unique<RtMidiIn>(api, clientName);
        in->setErrorCallback(&keepRtMidiError, nullptr);
        return in;
    } catch (const RtMidiError &e) {
        *why = QString::fromStdString(e.getMessage());
        return nullptr;
    }
}

const QString sourceGone = QStringLiteral("המקור כבר אינו קיים במערכת");
const QString jackNotRunning = QStringLiteral("שרת JACK אינו פועל");

} // namespace

// What RtMidi's thread needs to hand a message over; the generation tells late messages of
// a source closed since from the open one's.
struct MidiInputs::Delivery
{
    MidiInputs *owner;
    std::uint64_t generation;
};

MidiInputs::MidiInputs(QObject *parent)
    : QObject(parent),
      jack_(std::make_unique<JackWatch>(std::string(clientName) + "-inputs"))
{
    QString why;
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
    for (const std::string &name : jack_->ports(JackPortIsOutput))
        names << jackPrefix + QString::fromStdString(name);
    return names;
}

bool MidiInputs::open(const QString &name)
{
    close();
    lastError_.clear();
    const bool jack = name.startsWith(jackPrefix);
    const std::string portName = (jack ? name.mid(jackPrefix.size()) : name).toStdString();
    if (jack && !jack_->connected()) {
        lastError_ = jackNotRunning;
        return false;
    }
    std::unique_ptr<RtMidiIn> in =
            makeInput(jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA, &lastError_);
    if (!in)
        return false;
    const int at = findPortNamed(*in, portName);
    if (at < 0) {
        lastError_ = sourceGone;
        return false;
    }
    auto delivery = std::make_unique<Delivery>(Delivery{this, ++generation_});
    // Sysex, clock and active sensing play no key.
    in->ignoreTypes(true, true, true);
    in->setCallback(&MidiInputs::received, delivery.get());
    std::string detail;
    in->setErrorCallback(&keepRtMidiError, &detail);
    in->openPort(static_cast<unsigned>(at), "midi_in");
    in->setErrorCallback(&keepRtMidiError, nullptr);
    if (!in->isPortOpen()) {
        lastError_ = jack ? QStringLiteral("שרת JACK סירב לפתוח את הכניסה")
                          : QStringLiteral("מערכת ALSA סירבה לפתוח את הכניסה");
        if (!detail.empty())
            lastError_ += QStringLiteral(" (%1)").arg(QString::fromStdString(detail));
        return false;
    }
    port_ = std::move(in);
    delivery_ = std::move(delivery);
    api_ = jack ? Api::Jack : Api::Alsa;
    portName_ = portName;
    openName_ = name;
    watch_.start();
    return true;
}

void MidiInputs::close()
{
    watch_.stop();
    if (port_) {
        port_->cancelCallback();
        port_->closePort();
    }
    port_.reset();
    delivery_.reset();
    ++generation_;
    openName_.clear();
    portName_.clear();
}

void MidiInputs::received(double, std::vector<unsigned char> *bytes, void *delivery)
{
    if (!bytes || bytes->empty())
        return;
    const unsigned char status = (*bytes)[0];
    if (status < 0x80 || status >= 0xF0)
        return;
    const int data1 = bytes->size() > 1 ? (*bytes)[1] : 0;
    const int data2 = bytes->size() > 2 ? (*bytes)[2] : 0;
    const std::uint32_t message = packShort(status, data1, data2);
    const Delivery &d = *static_cast<Delivery *>(delivery);
    MidiInputs *owner = d.owner;
    const std::uint64_t generation = d.generation;
    QMetaObject::invokeMethod(
            owner,
            [owner, generation, message] {
                owner->deliver(generation, message);
            },
            Qt::QueuedConnection);
}

void MidiInputs::deliver(std::uint64_t generation, std::uint32_t message)
{
    if (generation == generation_ && port_ && onMessage)
        onMessage(message);
}

void MidiInputs::checkStillThere()
{
    if (!port_)
        return;
    const bool there =
            api_ == Api::Jack ? jack_->hasPort(portName_) : findPortNamed(*port_, portName_) >= 0;
    if (there)
        return;
    const QString name = openName_;
    close();
    if (onGone)
        onGone(name);
}

} // namespace kalidon::midi

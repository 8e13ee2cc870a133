/*
 * Links the organ to one other JACK MIDI port through a client of its own for each direction.
 * JackMidiOutput::send packs each short message into a fixed four-byte slot of a JACK ring buffer.
 * On JACK's thread, the output's process callback moves the slots into the port buffer each cycle
 * and counts the cycles, so open can wait for the connection to take effect. JackMidiInput's
 * process callback keeps channel messages only, packs them into a MessageQueue owned by the
 * caller, and calls wake. MessageQueue is a ring of power-of-two size, indexed by head and tail
 * counters that only grow.
 */
#include "midi/jack_midi_ports.h"

#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <jack/jack.h>
#include <jack/midiport.h>

namespace kalidon::midi {

namespace {

// Each queued message: its length, then up to three bytes.
constexpr std::size_t slotBytes = 4;
// Four thousand messages: more than a chord, a panic and a preset change together.
constexpr std::size_t outputQueueBytes = 4096 * slotBytes;

// What a new client and its port need before a connection; null with the reason.
std::unique_ptr<JackClient> openClientFor(
        const std::string &clientName, const std::string &other, JackOpenFailure *failure)
{
    std::unique_ptr<JackClient> client = JackClient::open(clientName);
    if (!client) {
        *failure = JackOpenFailure::NoServer;
        return nullptr;
    }
    // The other port is checked before anything is registered, so a port that is missing at open
    // reads as PortGone rather than Refused.
    if (!jack_port_by_name(client->handle(), other.c_str())) {
        *failure = JackOpenFailure::PortGone;
        return nullptr;
    }
    return client;
}

} // namespace

std::unique_ptr<JackMidiOutput> JackMidiOutput::open(
        const std::string &clientName, const std::string &target, JackOpenFailure *failure)
{
    std::unique_ptr<JackClient> client = openClientFor(clientName, target, failure);
    if (!client)
        return nullptr;
    std::unique_ptr<JackMidiOutput> out(new JackMidiOutput);
    out->target_ = target;
    out->port_ = jack_port_register(
            client->handle(), "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    out->queue_ = jack_ringbuffer_create(outputQueueBytes);
    if (!out->port_ || !out->queue_ || !client->activate(&JackMidiOutput::process, out.get())) {
        *failure = JackOpenFailure::Refused;
        out->client_ = std::move(client); // closed with it
        return nullptr;
    }
    // The handle is still taken from client here, before the move below; EEXIST means the link was
    // already there and counts as connected.
    const int connected =
            jack_connect(client->handle(), jack_port_name(out->port_), target.c_str());
    out->client_ = std::move(client);
    if (connected != 0 && connected != EEXIST) {
        *failure = out->targetThere() ? JackOpenFailure::Refused : JackOpenFailure::PortGone;
        return nullptr;
    }
    // A new connection takes effect at a coming cycle; what is sent before then is lost.
    const std::uint64_t start = out->cycles_.load();
    QElapsedTimer waited;
    waited.start();
    // Waits for three cycles after the connect, at most 500 ms, and stops early if the server
    // goes; with start 10, it returns once cycles_ reaches 13.
    while (out->cycles_.load() < start + 3 && waited.elapsed() < 500 && out->alive())
        QThread::msleep(1);
    return out;
}

JackMidiOutput::~JackMidiOutput()
{
    // Liveness is read before the client is reset, because nothing is left to ask afterwards.
    const bool alive = client_ && client_->alive();
    client_.reset();
    // After its server went, the process thread is left as libjack left it: so is the queue.
    if (queue_ && alive)
        jack_ringbuffer_free(queue_);
}

bool JackMidiOutput::targetThere() const
{
    // handle() is null once the server has gone, so a dead server reports the target as gone.
    jack_client_t *client = client_->handle();
    return client && jack_port_by_name(client, target_.c_str()) != nullptr;
}

bool JackMidiOutput::send(const unsigned char *bytes, std::size_t length)
{
    // The first slot byte holds the length, so only messages of 1 to 3 bytes fit.
    if (length == 0 || length >= slotBytes || !alive())
        return false;
    // A full queue empties within a cycle or two; a server that stays stuck longer loses
    // the message rather than the organ's whole user interface.
    QElapsedTimer waited;
    while (jack_ringbuffer_write_space(queue_) < slotBytes) {
        // The timer starts only when the queue is full, so the usual path never reads the clock.
        if (!waited.isValid())
            waited.start();
        if (!alive() || waited.elapsed() > 200)
            return false;
        QThread::usleep(200);
    }
    // A note on 0x90, 60, 100 becomes the slot {3, 0x90, 60, 100}; unused bytes stay 0.
    unsigned char slot[slotBytes] = {static_cast<unsigned char>(length), 0, 0, 0};
    for (std::size_t i = 0; i < length; ++i)
        slot[i + 1] = bytes[i];
    jack_ringbuffer_write(queue_, reinterpret_cast<const char *>(slot), slotBytes);
    return true;
}

int JackMidiOutput::process(jack_nframes_t frames, void *self)
{
    auto *out = static_cast<JackMidiOutput *>(self);
    void *buffer = jack_port_get_buffer(out->port_, frames);
    jack_midi_clear_buffer(buffer);
    unsigned char slot[slotBytes];
    while (jack_ringbuffer_read_space(out->queue_) >= slotBytes) {
        // Peeked rather than read, so a message the port buffer cannot take stays queued.
        jack_ringbuffer_peek(out->queue_, reinterpret_cast<char *>(slot), slotBytes);
        // The port's buffer is full: the rest goes out next cycle, in order.
        if (jack_midi_event_write(buffer, 0, slot + 1, slot[0]) != 0)
            break;
        jack_ringbuffer_read_advance(out->queue_, slotBytes);
    }
    // Counted after the drain; open waits on this counter.
    out->cycles_.fetch_add(1);
    return 0;
}

MessageQueue::MessageQueue(std::size_t capacity)
{
    std::size_t size = 1;
    // Capacity is rounded up to a power of two so that index & mask_ wraps: 1000 gives 1024 slots
    // and mask 1023, and 0 gives a single slot.
    while (size < capacity)
        size <<= 1;
    slots_ = std::make_unique<std::uint32_t[]>(size);
    mask_ = size - 1;
}

bool MessageQueue::push(std::uint32_t message)
{
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    // Unsigned tail - head is the number of unread messages, even after the counters wrap; with
    // 1024 slots the queue is full at 1024, which is greater than 1023, and the message is counted
    // as dropped.
    if (tail - head_.load(std::memory_order_acquire) > mask_) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots_[tail & mask_] = message;
    // The release store publishes the slot written above to pop's acquire load of tail_.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool MessageQueue::pop(std::uint32_t &message)
{
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire))
        return false;
    message = slots_[head & mask_];
    // The release store hands the slot back to push's acquire load of head_.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

bool MessageQueue::empty() const
{
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

void MessageQueue::clear()
{
    // Drops every unread message by moving head up to tail.
    head_.store(tail_.load());
    dropped_.store(0);
}

std::unique_ptr<JackMidiInput> JackMidiInput::open(const std::string &clientName,
        const std::string &source,
        MessageQueue &queue,
        std::function<void()> wake,
        JackOpenFailure *failure)
{
    std::unique_ptr<JackClient> client = openClientFor(clientName, source, failure);
    if (!client)
        return nullptr;
    std::unique_ptr<JackMidiInput> in(new JackMidiInput);
    // Kept by address, so the caller's queue must outlive this input.
    in->queue_ = &queue;
    in->wake_ = std::move(wake);
    in->source_ = source;
    in->port_ = jack_port_register(
            client->handle(), "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!in->port_ || !client->activate(&JackMidiInput::process, in.get())) {
        *failure = JackOpenFailure::Refused;
        in->client_ = std::move(client);
        return nullptr;
    }
    // Links the source to our port, the reverse of the output's direction.
    const int connected = jack_connect(client->handle(), source.c_str(), jack_port_name(in->port_));
    in->client_ = std::move(client);
    if (connected != 0 && connected != EEXIST) {
        *failure = in->sourceThere() ? JackOpenFailure::Refused : JackOpenFailure::PortGone;
        return nullptr;
    }
    return in;
}

bool JackMidiInput::sourceThere() const
{
    jack_client_t *client = client_->handle();
    return client && jack_port_by_name(client, source_.c_str()) != nullptr;
}

int JackMidiInput::process(jack_nframes_t frames, void *self)
{
    auto *in = static_cast<JackMidiInput *>(self);
    void *buffer = jack_port_get_buffer(in->port_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    bool any = false;
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
            continue;
        const unsigned char statusByte = event.buffer[0];
        // Sysex, clock and active sensing play no key.
        if (!status::isChannelMessage(statusByte))
            continue;
        // Missing data bytes become 0, as in a two-byte program change.
        const int data1 = event.size > 1 ? event.buffer[1] : 0;
        const int data2 = event.size > 2 ? event.buffer[2] : 0;
        // When the queue is full, push drops the message and counts it.
        in->queue_->push(packShort(statusByte, data1, data2));
        any = true;
    }
    // Wakes once per cycle, and only when something was queued.
    if (any)
        in->wake_();
    return 0;
}

} // namespace kalidon::midi

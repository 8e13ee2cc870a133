#pragma once

// The organ's own JACK MIDI ports, each on a client of its own that takes part in the
// server's cycle only while the port is open. Their process callbacks only copy bytes, so a
// flood of messages never makes the server wait for the organ. Private to midi/.
#include "midi/jack_client.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <jack/ringbuffer.h>
#include <jack/types.h>
#include <memory>
#include <string>

namespace kalidon::midi {

enum class JackOpenFailure { NoServer, PortGone, Refused };

// An output port connected to one input port of another client.
class JackMidiOutput
{
public:
    // Null with the reason in *failure. Returns once the connection carries messages.
    static std::unique_ptr<JackMidiOutput> open(
            const std::string &clientName, const std::string &target, JackOpenFailure *failure);
    ~JackMidiOutput();

    // Queued for the next cycle. False once the server has gone, or when the server has not
    // taken the queued messages for a while (it is then stuck).
    bool send(const unsigned char *bytes, std::size_t length);

    bool alive() const { return client_->alive(); }

    // Whether the port it plays to is still in the server's graph.
    bool targetThere() const;

    void setOnGone(std::function<void()> onGone) { client_->setOnGone(std::move(onGone)); }

private:
    JackMidiOutput() = default;
    static int process(jack_nframes_t frames, void *self);

    std::unique_ptr<JackClient> client_;
    jack_port_t *port_ = nullptr;
    jack_ringbuffer_t *queue_ = nullptr;
    std::string target_;
    std::atomic<std::uint64_t> cycles_ = 0;
};

// Where received messages go: a queue that one thread fills and another empties, with room
// for a long burst. Messages are packed as the output ports take them.
class MessageQueue
{
public:
    explicit MessageQueue(std::size_t capacity = std::size_t(1) << 18);

    // Producer side; false when full (the message is then counted as dropped).
    bool push(std::uint32_t message);
    // Consumer side.
    bool pop(std::uint32_t &message);
    bool empty() const;
    // Only while no producer runs.
    void clear();

    std::uint64_t takeDropped() { return dropped_.exchange(0); }

private:
    std::unique_ptr<std::uint32_t[]> slots_;
    std::size_t mask_;
    alignas(64) std::atomic<std::size_t> head_ = 0; // next to pop
    alignas(64) std::atomic<std::size_t> tail_ = 0; // next to push
    std::atomic<std::uint64_t> dropped_ = 0;
};

// An input port connected from one output port of another client. Channel messages go into
// the queue, then wake() is called (from the server's thread; it must only hand over).
class JackMidiInput
{
public:
    static std::unique_ptr<JackMidiInput> open(const std::string &clientName,
            const std::string &source,
            MessageQueue &queue,
            std::function<void()> wake,
            JackOpenFailure *failure);

    bool sourceThere() const;

    void setOnGone(std::function<void()> onGone) { client_->setOnGone(std::move(onGone)); }

private:
    JackMidiInput() = default;
    static int process(jack_nframes_t frames, void *self);

    jack_port_t *port_ = nullptr;
    MessageQueue *queue_ = nullptr;
    std::function<void()> wake_;
    std::string source_;
    // Last, so it goes first: the process callback uses everything above.
    std::unique_ptr<JackClient> client_;
};

} // namespace kalidon::midi

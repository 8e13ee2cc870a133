#pragma once

// A JACK client without ports, kept while a server runs, that the output and input port
// layers use to list the other clients' MIDI ports and to hear when the server goes away.
// Private to midi/.
#include <QElapsedTimer>

#include <atomic>
#include <cstdint>
#include <jack/types.h>
#include <memory>
#include <string>
#include <vector>

namespace kalidon::midi {

class JackWatch
{
public:
    // clientName is the name this client shows in the server's graph.
    explicit JackWatch(std::string clientName);
    ~JackWatch();

    JackWatch(const JackWatch &) = delete;
    JackWatch &operator=(const JackWatch &) = delete;

    // Whether a server runs now, as far as this client knows. Without one it tries again at
    // most once a second, and it never starts a server itself.
    bool connected();

    // The other clients' MIDI ports of one direction (JackPortIsInput or JackPortIsOutput);
    // empty without a server.
    std::vector<std::string> ports(unsigned long flags);

    bool hasPort(const std::string &name);

    // A new connection takes effect at a coming process cycle; what is sent before then is
    // lost. Waits until two whole cycles have run (at most half a second).
    void letConnectionSettle();

    // Turns false when this server goes away; ports opened on it keep a copy.
    std::shared_ptr<const std::atomic<bool>> serverAlive() const { return alive_; }

private:
    void connect();
    void disconnect();

    std::string name_;
    jack_client_t *client_ = nullptr;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> cycles_ =
            std::make_shared<std::atomic<std::uint64_t>>(0);
    QElapsedTimer lastTry_;
};

} // namespace kalidon::midi

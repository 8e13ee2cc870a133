#pragma once

// A JACK client without ports, kept while a server runs, that the output and input port
// layers use to list the other clients' MIDI ports and to hear when the server goes away.
// It never takes part in the server's cycle. Private to midi/.
#include "midi/jack_client.h"

#include <QElapsedTimer>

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

    // Another client of ours heard the server go: until this one hears it too, it lists
    // nothing (it could only read the last graph the server left).
    void serverWentAway();

private:
    std::string name_;
    std::unique_ptr<JackClient> client_;
    QElapsedTimer lastTry_;
    QElapsedTimer wentAway_;
};

} // namespace kalidon::midi

#include "midi/jack_watch.h"

#include "midi/port_names.h"

#include <jack/jack.h>

namespace kalidon::midi {

JackWatch::JackWatch(std::string clientName) : name_(std::move(clientName)) { }

JackWatch::~JackWatch() = default;

bool JackWatch::connected()
{
    if (client_ && !client_->alive()) {
        client_.reset(); // forgotten, never closed: its server is gone
        wentAway_.invalidate();
    }
    // Its own word is a moment behind; a server that is in fact still there is believed
    // again after a second.
    if (client_ && wentAway_.isValid()) {
        if (wentAway_.elapsed() < 1000)
            return false;
        wentAway_.invalidate();
    }
    if (!client_ && (!lastTry_.isValid() || lastTry_.elapsed() >= 1000)) {
        lastTry_.start();
        client_ = JackClient::open(name_);
    }
    return client_ != nullptr;
}

std::vector<std::string> JackWatch::ports(unsigned long flags)
{
    jack_client_t *client = connected() ? client_->handle() : nullptr;
    if (!client)
        return {};
    return otherClientsJackPorts(client, flags);
}

void JackWatch::serverWentAway()
{
    if (client_)
        wentAway_.start();
}

bool JackWatch::hasPort(const std::string &name)
{
    if (!connected())
        return false;
    jack_client_t *client = client_->handle();
    return client && jack_port_by_name(client, name.c_str()) != nullptr;
}

} // namespace kalidon::midi

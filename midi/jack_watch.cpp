#include "midi/jack_watch.h"

#include "midi/port_names.h"

#include <jack/jack.h>

namespace kalidon::midi {

JackWatch::JackWatch(std::string clientName) : name_(std::move(clientName)) { }

JackWatch::~JackWatch() = default;

bool JackWatch::connected()
{
    if (client_ && !client_->alive())
        client_.reset(); // forgotten, never closed: its server is gone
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

bool JackWatch::hasPort(const std::string &name)
{
    if (!connected())
        return false;
    jack_client_t *client = client_->handle();
    return client && jack_port_by_name(client, name.c_str()) != nullptr;
}

} // namespace kalidon::midi

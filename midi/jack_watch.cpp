#include "midi/jack_watch.h"

#include "midi/port_names.h"
#include "midi/system_ports.h"

#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>

namespace kalidon::midi {

namespace {

void onShutdown(jack_status_t, const char *, void *alive)
{
    static_cast<std::atomic<bool> *>(alive)->store(false);
}

int countCycle(jack_nframes_t, void *cycles)
{
    static_cast<std::atomic<std::uint64_t> *>(cycles)->fetch_add(1);
    return 0;
}

} // namespace

JackWatch::JackWatch(std::string clientName) : name_(std::move(clientName))
{
    silenceAlsaDiagnostics();
}

JackWatch::~JackWatch()
{
    disconnect();
}

bool JackWatch::connected()
{
    if (client_ && !alive_->load())
        disconnect();
    if (!client_ && (!lastTry_.isValid() || lastTry_.elapsed() >= 1000)) {
        lastTry_.start();
        connect();
    }
    return client_ != nullptr;
}

std::vector<std::string> JackWatch::ports(unsigned long flags)
{
    if (!connected())
        return {};
    return otherClientsJackPorts(client_, flags);
}

bool JackWatch::hasPort(const std::string &name)
{
    return connected() && jack_port_by_name(client_, name.c_str()) != nullptr;
}

void JackWatch::letConnectionSettle()
{
    if (!connected())
        return;
    const std::uint64_t start = cycles_->load();
    QElapsedTimer waited;
    waited.start();
    while (cycles_->load() < start + 3 && waited.elapsed() < 500 && alive_->load())
        QThread::msleep(1);
}

void JackWatch::connect()
{
    client_ = jack_client_open(name_.c_str(), JackNoStartServer, nullptr);
    if (!client_)
        return;
    alive_ = std::make_shared<std::atomic<bool>>(true);
    jack_on_info_shutdown(client_, &onShutdown, alive_.get());
    // Active, so that it hears its server go, with a process callback that only counts
    // cycles: that is how an open waits for its connection to carry messages.
    cycles_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    jack_set_process_callback(client_, &countCycle, cycles_.get());
    jack_activate(client_);
}

void JackWatch::disconnect()
{
    if (client_)
        jack_client_close(client_);
    client_ = nullptr;
    alive_->store(false);
}

} // namespace kalidon::midi

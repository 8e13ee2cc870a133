#include "midi/jack_client.h"

#include <jack/jack.h>

namespace kalidon::midi {

namespace {

// How many times a client of ours heard its server go. Every client talks to the same
// server, and each hears of its death on its own thread, some later than others: a client
// opened before the latest death is treated as gone even if it has not heard yet, since
// closing one whose server is going crashes libjack.
std::atomic<unsigned> serverDeaths{0};

} // namespace

struct JackClient::Shutdown
{
    std::mutex mutex;
    std::shared_ptr<std::atomic<bool>> alive;
    std::function<void()> onGone;

    static void heard(jack_status_t, const char *, void *arg)
    {
        auto *self = static_cast<Shutdown *>(arg);
        std::lock_guard lock(self->mutex);
        self->alive->store(false);
        serverDeaths.fetch_add(1);
        if (self->onGone)
            self->onGone();
        self->onGone = nullptr;
    }
};

namespace {

void quietJack(const char *) { }

} // namespace

void silenceJack()
{
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
}

std::unique_ptr<JackClient> JackClient::open(const std::string &name)
{
    silenceJack();
    jack_client_t *client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client)
        return nullptr;
    return std::unique_ptr<JackClient>(new JackClient(client));
}

JackClient::JackClient(jack_client_t *client)
    : client_(client),
      shutdown_(new Shutdown),
      deathsAtOpen_(serverDeaths.load())
{
    shutdown_->alive = alive_;
    jack_on_info_shutdown(client_, &Shutdown::heard, shutdown_);
}

JackClient::~JackClient()
{
    {
        std::lock_guard lock(shutdown_->mutex);
        shutdown_->onGone = nullptr;
        if (!alive_->load() || serverDeaths.load() != deathsAtOpen_)
            return; // the server went: the client and shutdown_ are left as they are
    }
    if (active_)
        jack_deactivate(client_);
    jack_client_close(client_);
    delete shutdown_;
}

void JackClient::setOnGone(std::function<void()> onGone)
{
    std::lock_guard lock(shutdown_->mutex);
    if (alive_->load())
        shutdown_->onGone = std::move(onGone);
    else if (onGone)
        onGone(); // gone before anyone listened
}

bool JackClient::activate(int (*process)(jack_nframes_t, void *), void *arg)
{
    if (!alive() || active_)
        return false;
    if (jack_set_process_callback(client_, process, arg) != 0 || jack_activate(client_) != 0)
        return false;
    active_ = true;
    return true;
}

} // namespace kalidon::midi

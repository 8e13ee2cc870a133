#pragma once

// One JACK client of the organ's, under the rule that keeps a server that dies from taking
// the organ with it: once libjack says the server has gone, nothing calls into the client
// again (no port unregistered, no close; libjack crashes on both). Its memory is then left
// to the process end. Private to midi/.
#include <atomic>
#include <functional>
#include <jack/types.h>
#include <memory>
#include <mutex>
#include <string>

namespace kalidon::midi {

class JackClient
{
public:
    // Null when no server runs (none is ever started for it).
    static std::unique_ptr<JackClient> open(const std::string &name);
    ~JackClient();

    JackClient(const JackClient &) = delete;
    JackClient &operator=(const JackClient &) = delete;

    // Null once the server has gone.
    jack_client_t *handle() const { return alive_->load() ? client_ : nullptr; }

    bool alive() const { return alive_->load(); }

    // Told once, on libjack's own thread, when the server goes away; hand the news over to
    // another thread from there. Set before anything else can race it.
    void setOnGone(std::function<void()> onGone);

    // Takes part in the server's cycle from now on; only clients with ports in use do.
    bool activate(int (*process)(jack_nframes_t, void *), void *arg);

private:
    struct Shutdown;

    explicit JackClient(jack_client_t *client);

    jack_client_t *client_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    // Reached by libjack's thread; outlives this object when the server died first.
    Shutdown *shutdown_;
    bool active_ = false;
    // Server deaths heard before this client was opened.
    unsigned deathsAtOpen_;
};

// Keeps libjack from printing its own diagnostics (every failed connection try says
// "Cannot connect to server socket"); the program reports problems itself.
void silenceJack();

} // namespace kalidon::midi

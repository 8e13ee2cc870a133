// The longest the user-interface thread stops answering when the JACK server the organ plays
// through is killed: a key held on a JACK output and a MIDI keyboard on a JACK input, then
// SIGKILL, the notice, the fall-back to the built-in synthesizer, and the preset click and
// list that follow.
#include "bench.h"
#include "jack_test_server.h"
#include "midi/midi_bytes.h"
#include "midi/system_ports.h"
#include "organ/organ_controller.h"
#include "settings/midi_input.h"
#include "synth/sound_probe.h"
#include "ui_stall.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace kalidon::bench {
namespace {

std::vector<Figure> failed(const char *why)
{
    std::fprintf(stderr, "ui_stall_jack_kill_ms: %s\n", why);
    return {};
}

// A client with one MIDI input the organ can play to.
struct Sink
{
    jack_client_t *client = jack_client_open("sink", JackNoStartServer, nullptr);
    jack_port_t *port = client
            ? jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0)
            : nullptr;
    bool active = port && jack_activate(client) == 0;
    // Left to the process end: its server is killed under it.
};

std::vector<Figure> stallOnJackKill()
{
    testing::JackTestServer server;
    if (!server.start(QStringLiteral("bench-kill")).isEmpty())
        return failed("no JACK server");
    Sink sink;
    testing::JackSource keyboard;
    if (!sink.active || !keyboard.open("keyboard"))
        return failed("the test clients would not open");

    auto synth = midi::offline();
    midi::SystemMidiPorts ports(synth.get());
    midi::MidiOutput out(ports);
    QTemporaryDir dir;
    SteadyClock clock;
    OrganController organ(out, clock, Folders{dir.path(), {}});
    organ.load();
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    MidiInput input(organ, settings, nullptr);
    input.showMessage = nullptr;
    bool told = false;
    out.onOutputLost = [&](const QString &, const Problem &) {
        told = true;
    };
    int device = -1;
    for (int id = 0; id < ports.deviceCount(); ++id) {
        if (ports.deviceName(id) == QStringLiteral("JACK: sink:in"))
            device = id;
    }
    if (device < 0 || !out.switchTo(device))
        return failed("the JACK output would not open");
    if (!input.choose(QStringLiteral("JACK: ") + keyboard.portName()) || !keyboard.waitConnected())
        return failed("the JACK input would not open");
    organ.organ().pressKey(24);
    keyboard.send({midi::status::noteOn, 50, 100});

    // The user's next click comes once the loss is told.
    bool clicked = false;
    QElapsedTimer sinceKill;
    const double worst = worstUiStallMs(
            [&] {
                server.kill(SIGKILL);
                sinceKill.start();
            },
            [&] {
                if (told && !clicked) {
                    organ.organ().releaseKey(24);
                    organ.organ().selectPreset(2);
                    clicked = true;
                }
                return clicked && input.chosen().isEmpty() && sinceKill.elapsed() > 1500;
            },
            {}, 10000);
    if (worst < 0)
        return failed("the loss was not told");
    if (!input.chosen().isEmpty() || out.currentName() != QStringLiteral("סינתיסייזר מובנה"))
        return failed("the organ did not let go of the killed server");
    return {{QStringLiteral("ui_stall_jack_kill_ms"), worst, QStringLiteral("ms")}};
}

const Registration registered({QStringLiteral("ui_stall_jack_kill_ms")}, &stallOnJackKill);

} // namespace
} // namespace kalidon::bench

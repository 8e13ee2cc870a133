// A note from a MIDI keyboard to the organ's note-on at the output port. The keyboard is a
// JACK client on a JACK server of the benchmark's own (dummy driver, 64-frame periods); the
// time runs from the moment it writes the note into its cycle's buffer to the moment the
// organ hands the note-on to the port, through the organ's input port, the hand-over to the
// user-interface thread and the key press.
#include "bench.h"
#include "jack_test_server.h"
#include "midi/midi_bytes.h"
#include "organ/organ_controller.h"
#include "settings/midi_input.h"
#include "stamping_ports.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace kalidon::bench {
namespace {

// Runs the event loop until done() or two seconds pass, sleeping while nothing comes.
template <typename F>
bool serveUntil(F done)
{
    QDeadlineTimer deadline(2000);
    QTimer wake;
    wake.start(100);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

std::vector<Figure> midiInToPort()
{
    testing::JackTestServer server;
    const QString problem = server.start(QStringLiteral("bench"), 64);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "midi_in_to_port: %s\n", qPrintable(problem));
        return {};
    }
    testing::JackSource keyboard;
    if (!keyboard.open("keyboard")) {
        std::fprintf(stderr, "midi_in_to_port: the keyboard client would not open\n");
        return {};
    }
    QTemporaryDir dir;
    StampingPorts ports;
    midi::MidiOutput out(ports);
    SteadyClock clock;
    OrganController organ(out, clock, Folders{dir.path(), {}});
    organ.load();
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    MidiInput input(organ, settings, nullptr);
    input.showMessage = nullptr;
    if (!input.choose(QStringLiteral("JACK: ") + keyboard.portName())
            || !keyboard.waitConnected()) {
        std::fprintf(stderr, "midi_in_to_port: %s\n", qPrintable(input.lastError()));
        return {};
    }

    std::vector<double> us;
    constexpr int notes = 1000;
    us.reserve(notes);
    for (int i = 0; i < notes; ++i) {
        const std::size_t before = ports.noteOns.size();
        keyboard.send({midi::status::noteOn, 60, 100});
        if (!serveUntil([&] {
                return ports.noteOns.size() > before;
            })) {
            std::fprintf(stderr,
                    "midi_in_to_port: note %d never reached the port (input \"%s\", %d sent)\n", i,
                    qPrintable(input.chosen()), keyboard.sentCount());
            return {};
        }
        us.push_back(std::chrono::duration<double, std::micro>(
                ports.noteOns.back() - keyboard.lastSent())
                             .count());
        keyboard.send({midi::status::noteOff, 60, 0});
        if (!serveUntil([&] {
                return !organ.organ().isPressed(40);
            })) {
            std::fprintf(stderr,
                    "midi_in_to_port: note %d was never released (input \"%s\", %d sent)\n", i,
                    qPrintable(input.chosen()), keyboard.sentCount());
            return {};
        }
    }
    return {{QStringLiteral("midi_in_to_port_median_us"), percentile(us, 50), QStringLiteral("us")},
            {QStringLiteral("midi_in_to_port_p99_us"), percentile(us, 99), QStringLiteral("us")}};
}

const Registration midiInRegistration(
        {QStringLiteral("midi_in_to_port_median_us"), QStringLiteral("midi_in_to_port_p99_us")},
        &midiInToPort);

} // namespace
} // namespace kalidon::bench

// A mouse press, and a computer-key stroke, delivered to the organ window and timed to the
// note-on at the port.
#include "bench.h"
#include "midi/midi_ports.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "stamping_ports.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <chrono>

namespace kalidon::bench {
namespace {

// Sends press and release events straight to key 24's widget at its centre, bypassing the event
// queue. Each press is timed from just before the send to the note-on stamp at the port. The
// release after each press returns the key to rest before the next press.
std::vector<Figure> pressToPort()
{
    StampingPorts ports;
    midi::MidiOutput out(ports);
    SteadyClock clock;
    OrganController controller(out, clock);
    OrganWindow w(controller);
    OrganKey *k = w.key(24);
    // This point is in the key's own coordinates, and each event's global position is mapped from
    // it.
    const QPointF at(k->width() / 2.0, k->height() / 2.0);
    std::vector<double> us;
    constexpr int presses = 10000;
    us.reserve(presses);
    for (int i = 0; i < presses; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, at, k->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, k->mapToGlobal(at), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
        const auto start = steady::now();
        QApplication::sendEvent(k, &press);
        // The newest stamp is read as soon as sendEvent returns, so this relies on the press being
        // handled before the call returns.
        us.push_back(
                std::chrono::duration<double, std::micro>(ports.noteOns.back() - start).count());
        QApplication::sendEvent(k, &release);
    }
    // With 10000 samples the median is sorted index 0.5 * 9999 + 0.5 = 5000, and p99 is index 0.99
    // * 9999 + 0.5 = 9899.51, cut to 9899.
    return {{QStringLiteral("press_to_port_median_us"), percentile(us, 50), QStringLiteral("us")},
            {QStringLiteral("press_to_port_p99_us"), percentile(us, 99), QStringLiteral("us")}};
}

// Through the whole keyboard path: key preview, translation, key map, press.
std::vector<Figure> keystrokeToPort()
{
    StampingPorts ports;
    midi::MidiOutput out(ports);
    SteadyClock clock;
    OrganController controller(out, clock);
    OrganWindow w(controller);
    std::vector<double> us;
    constexpr int strokes = 10000;
    us.reserve(strokes);
    for (int i = 0; i < strokes; ++i) {
        // X11 gives the physical key; 52 is the Z key whatever the layout.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 52, 0, 0, QStringLiteral("z"));
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, 52, 0, 0, QStringLiteral("z"));
        const auto start = steady::now();
        // The stroke goes to the window rather than to a key, so the window's key handling and key
        // map decide which key sounds.
        QApplication::sendEvent(&w, &down);
        us.push_back(
                std::chrono::duration<double, std::micro>(ports.noteOns.back() - start).count());
        QApplication::sendEvent(&w, &up);
    }
    return {{QStringLiteral("keystroke_to_port_median_us"), percentile(us, 50),
                    QStringLiteral("us")},
            {QStringLiteral("keystroke_to_port_p99_us"), percentile(us, 99), QStringLiteral("us")}};
}

const Registration keystrokes(
        {QStringLiteral("keystroke_to_port_median_us"), QStringLiteral("keystroke_to_port_p99_us")},
        keystrokeToPort);

const Registration pressRegistration(
        {QStringLiteral("press_to_port_median_us"), QStringLiteral("press_to_port_p99_us")},
        pressToPort);

} // namespace
} // namespace kalidon::bench

/*
 * Times the mixer's opening as the user meets it. A real organ window and mixer controller are set
 * up, a left click is simulated on the organ's mixer icon, and the event loop gets one pass, after
 * which the mixer must be visible with its first animation frame. Thirty-one open-and-close rounds
 * give the median as mixer_open_ms; percentile takes sorted index 0.5 * 30 + 0.5 = 15.
 */
#include "bench.h"
#include "common/clock.h"
#include "common/folders.h"
#include "midi/recording_ports.h"
#include "mixer/frame_animation.h"
#include "mixer/mixer_controller.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace kalidon::bench {

namespace {

// From a click on the organ's mixer icon to the mixer on screen with its first frame.
std::vector<Figure> mixerOpen()
{
    const Folders folders{QString(), Folders::locateData()};
    if (folders.find(QStringLiteral("anixw.gif")).isEmpty()) {
        std::fprintf(stderr, "mixer_open_ms: anixw.gif not found\n");
        return {};
    }
    QTemporaryDir dir;
    SteadyClock clock;
    midi::RecordingMidiPorts ports(&clock);
    midi::MidiOutput out(ports);
    OrganController controller(out, clock, folders);
    OrganWindow organ(controller);
    QSettings settings(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat);
    MixerController mixer(organ, out, folders, settings);
    organ.show();
    QApplication::processEvents();
    std::vector<double> ms;
    for (int run = 0; run < 31; ++run) {
        auto *icon = organ.findChild<QLabel *>(nameOf(OrganControl::MixerOpenIcon));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(icon, Qt::LeftButton);
        // The open gets only this single pass of the event loop. A mixer that is not yet visible,
        // or has no first frame, drops the whole figure.
        QApplication::processEvents();
        const bool ready = mixer.mixer() && mixer.mixer()->isVisible()
                && !mixer.mixer()->animation().element(0)->pixmap().isNull();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!ready) {
            std::fprintf(stderr, "mixer_open_ms: the mixer did not show its first frame\n");
            return {};
        }
        // The mixer is closed through the controller after each round, so the next click starts
        // again from a closed mixer.
        mixer.closeMixerFromOrgan();
        QApplication::processEvents();
    }
    return {{QStringLiteral("mixer_open_ms"), percentile(ms, 50), QStringLiteral("ms")}};
}

const Registration mixerRegistration({QStringLiteral("mixer_open_ms")}, mixerOpen);

} // namespace
} // namespace kalidon::bench

// How long the organ's thread stands still while the user changes the sound in the advanced
// options: the buffer size (a burst of wheel steps), the audio system, the SoundFont. A key
// is played at every tick meanwhile. There is no sound card here: the sound card is
// FluidSynth's file driver (it renders in real time into a file), and the other audio system
// is JACK on a server of the benchmark's own (jackd -d dummy).
#include "bench.h"
#include "jack_test_server.h"
#include "midi/builtin_synth.h"
#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"
#include "settings/sound_changes.h"
#include "settings/sound_settings_panel.h"
#include "ui_stall.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cstdio>

namespace kalidon::bench {

namespace {

// soundFontChanges swaps between these two. The Rig also starts on the TimGM6mb one.
const QString fluidR3 = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
const QString timidity = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

// Holds one synthesizer on the file driver, its settings in a temporary ini file, a SoundChanges
// over both, and the panel shown on screen. Each figure builds its own Rig, so changes made during
// one figure never carry into another.
struct Rig
{
    // Declared first, so it is destroyed last, after the synthesizer and the settings that write
    // into it.
    QTemporaryDir dir;
    std::unique_ptr<midi::BuiltInSynth> synth;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SoundChanges> changes;
    std::unique_ptr<SoundSettingsPanel> panel;
    int note = 0;

    Rig()
    {
        midi::BuiltInSynth::Options o;
        o.output = midi::BuiltInSynth::Output::SoundCard;
        o.soundFont = timidity;
        // The file driver writes card.wav inside the temporary folder with a period of 256 frames.
        // That makes it the sound card the changes act on.
        o.settings = {QStringLiteral("audio.driver=file"),
                QStringLiteral("audio.file.name=%1").arg(dir.filePath(QStringLiteral("card.wav"))),
                QStringLiteral("audio.period-size=256")};
        synth = midi::BuiltInSynth::create(o);
        settings = std::make_unique<QSettings>(
                dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat);
        // Takes the synthesizer and the settings by reference, so both must outlive it.
        changes = std::make_unique<SoundChanges>(*synth, *settings);
        panel = std::make_unique<SoundSettingsPanel>(*changes, SoundFixed{});
        panel->show();
        // Lets the panel lay itself out before wheel events are sent to its buffer-size list.
        QApplication::processEvents();
    }

    // Tears down the panel, then the changes, explicitly. Both go before the settings and the
    // synthesizer they were built on.
    ~Rig()
    {
        panel.reset();
        changes.reset();
    }

    // A key down and up at every tick: the organ played through the change.
    void play()
    {
        synth->send(midi::packShort(midi::status::noteOn, 48 + note, 90));
        synth->send(midi::packShort(midi::status::noteOff, 48 + note, 0));
        // Keys run 48..71 and then wrap around.
        note = (note + 1) % 24;
    }

    // Starts the change, then waits until SoundChanges is no longer busy, playing a key on every
    // tick. Returns the longest gap in ms, or -1 on timeout.
    double stall(const std::function<void()> &start)
    {
        return worstUiStallMs(
                start,
                [this] {
                    return !changes->isBusy();
                },
                [this] {
                    play();
                });
    }

    void wheel(int steps, int direction)
    {
        QComboBox *sizes = panel->bufferSizes();
        const QPointF at = sizes->rect().center();
        for (int i = 0; i < steps; ++i) {
            // An angle delta of 120 is one wheel notch, and its sign carries the direction.
            QWheelEvent event(at, sizes->mapToGlobal(at), {}, {0, 120 * direction}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(sizes, &event);
        }
    }
};

void said(const char *figure, const QString &failure)
{
    // Prints only when some change reported a reason.
    if (!failure.isEmpty())
        std::fprintf(stderr, "%s: a change failed: %s\n", figure, qPrintable(failure));
}

std::vector<Figure> bufferChanges()
{
    Rig rig;
    QString failure;
    // Reasons are appended, so text from any of the changes survives until said() prints it.
    QObject::connect(rig.changes.get(), &SoundChanges::settled, [&failure](const QString &why) {
        failure += why;
    });
    // The worst of 16 measurements: 4 rounds of 4 moves each.
    double worst = 0;
    // Bursts of wheel steps up and down the list, then single steps.
    for (int round = 0; round < 4; ++round) {
        worst = std::max(worst, rig.stall([&] {
            rig.wheel(3, -1);
        }));
        worst = std::max(worst, rig.stall([&] {
            rig.wheel(3, 1);
        }));
        worst = std::max(worst, rig.stall([&] {
            rig.wheel(1, -1);
        }));
        worst = std::max(worst, rig.stall([&] {
            rig.wheel(1, 1);
        }));
    }
    said("ui_stall_buffer_ms", failure);
    std::fprintf(stderr, "ui_stall_buffer_ms: %d buffer changes made on FluidSynth's file driver\n",
            rig.changes->made());
    return {{QStringLiteral("ui_stall_buffer_ms"), worst, QStringLiteral("ms")}};
}

std::vector<Figure> audioSystemChanges()
{
    Rig rig;
    QString failure;
    // Here the reason is assigned, not appended, so it holds only the latest settle. It is cleared
    // at the start of each round.
    QObject::connect(rig.changes.get(), &SoundChanges::settled, [&failure](const QString &why) {
        failure = why;
    });
    // No server yet: refused at once.
    double worst = rig.stall([&] {
        rig.changes->chooseAudio(QStringLiteral("jack"), 256);
    });
    if (failure.isEmpty())
        std::fprintf(stderr, "ui_stall_audio_system_ms: JACK opened with no server of ours\n");
    testing::JackTestServer server;
    // Returns the reason the server could not start, or empty on success.
    const QString why = server.start(QStringLiteral("bench-audio"));
    if (!why.isEmpty()) {
        std::fprintf(stderr, "ui_stall_audio_system_ms: only the refusal measured: %s\n",
                qPrintable(why));
        // Still returns the refusal's figure, not a failure.
        return {{QStringLiteral("ui_stall_audio_system_ms"), worst, QStringLiteral("ms")}};
    }
    // Each round goes to JACK and back to the file driver, so three rounds add six measurements.
    for (int round = 0; round < 3; ++round) {
        failure.clear();
        worst = std::max(worst, rig.stall([&] {
            rig.changes->chooseAudio(QStringLiteral("jack"), 256);
        }));
        said("ui_stall_audio_system_ms", failure);
        worst = std::max(worst, rig.stall([&] {
            rig.changes->chooseAudio(QStringLiteral("file"), 256);
        }));
        said("ui_stall_audio_system_ms", failure);
    }
    return {{QStringLiteral("ui_stall_audio_system_ms"), worst, QStringLiteral("ms")}};
}

std::vector<Figure> soundFontChanges()
{
    // Without both SoundFonts the list comes back empty, and main prints ui_stall_soundfont_ms
    // FAILED.
    if (!QFileInfo(fluidR3).isFile() || !QFileInfo(timidity).isFile()) {
        std::fprintf(stderr,
                "ui_stall_soundfont_ms: needs fluid-soundfont-gm and "
                "timgm6mb-soundfont\n");
        return {};
    }
    Rig rig;
    QString failure;
    QObject::connect(rig.changes.get(), &SoundChanges::settled, [&failure](const QString &why) {
        failure += why;
    });
    double worst = 0;
    for (int round = 0; round < 3; ++round) {
        worst = std::max(worst, rig.stall([&] {
            // Chosen through the panel, as a user would pick it.
            rig.panel->chooseSoundFont(fluidR3);
        }));
        worst = std::max(worst, rig.stall([&] {
            rig.panel->chooseSoundFont(timidity);
        }));
    }
    said("ui_stall_soundfont_ms", failure);
    return {{QStringLiteral("ui_stall_soundfont_ms"), worst, QStringLiteral("ms")}};
}

// Built during static initialisation, so each benchmark enters main's registry before main runs.
const Registration buffer({QStringLiteral("ui_stall_buffer_ms")}, bufferChanges);
const Registration audio({QStringLiteral("ui_stall_audio_system_ms")}, audioSystemChanges);
const Registration soundFont({QStringLiteral("ui_stall_soundfont_ms")}, soundFontChanges);

} // namespace
} // namespace kalidon::bench

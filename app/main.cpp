// Kalidon: starts the organ with the built-in synthesizer and the system's MIDI ports.
#include "common/clock.h"
#include "common/folders.h"
#include "midi/builtin_synth.h"
#include "midi/midi_out.h"
#include "midi/system_ports.h"
#include "midi/tune_commands.h"
#include "midi/tune_player.h"
#include "mixer/frame_animation.h"
#include "mixer/mixer_controller.h"
#include "notes/notes_file.h"
#include "options.h"
#include "organ/organ_window.h"
#include "shell/qt_hebrew.h"
#include "shell/regular_file.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onQuitSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop in order, so the synthesizer is silenced and a
// WAV file is finished as on an ordinary close.
void quitOnSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        // exit(), not quit(): a window that declines to close must not keep the program alive.
        QCoreApplication::exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = &onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

QString makeProgramFolder(const QString &wanted)
{
    const QString folder = wanted.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : wanted;
    if (!QDir().mkpath(folder))
        std::fprintf(
                stderr, "kalidon: cannot create the program folder '%s'\n", qPrintable(folder));
    return folder;
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application object: --help works with no display, and relative paths are
    // taken from the folder the user started in.
    kalidon::Options options;
    if (const auto exitCode = kalidon::parseOptions(
                kalidon::argumentsOf(argc, argv), options, QDir::currentPath()))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kalidon"));
    QApplication::setApplicationName(QStringLiteral("Kalidon"));
    QApplication::setApplicationVersion(QStringLiteral(KALIDON_VERSION));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    kalidon::InstallQtHebrew(app);

    quitOnSignals(app);
    kalidon::Folders folders;
    // Before the working folder changes: $KALIDON_DATA_DIR may be relative.
    folders.data = kalidon::Folders::locateData();
    folders.program = makeProgramFolder(options.programFolder);
    kalidon::InstallDefaultNotesFile(folders);
    kalidon::InstallShippedFile(folders.program, folders.data, QStringLiteral("anixw.gif"),
            kalidon::maxAnimationBytes);

    using kalidon::midi::BuiltInSynth;
    kalidon::midi::silenceAlsaDiagnostics();
    BuiltInSynth::Options synthOptions;
    synthOptions.soundFont = options.soundFont;
    synthOptions.settings = options.synthSettings;
    if (!options.audioFile.isEmpty()) {
        synthOptions.output = BuiltInSynth::Output::WavFile;
        synthOptions.wavFile = options.audioFile;
    }
    const auto synth = BuiltInSynth::create(synthOptions);
    if (!synth->canSound())
        std::fprintf(stderr, "kalidon: %s\n", qPrintable(synth->problem()));

    kalidon::midi::SystemMidiPorts ports(synth.get());
    kalidon::midi::MIDI_OUT out(ports);
    kalidon::SteadyClock clock;
    kalidon::midi::TunePlayer tunePlayer(*synth, clock);
    kalidon::midi::TuneCommands tuneCommands(tunePlayer);
    kalidon::OrganWindow organWindow(out, clock, folders);
    QSettings settings;
    kalidon::MixerController mixer(organWindow, out, folders, settings);
    organWindow.controller().mciSendString = [&tuneCommands](const QString &command) {
        return tuneCommands.send(command);
    };
    organWindow.show();
    const int result = app.exec();
    organWindow.close();
    organWindow.controller().mciSendString = nullptr;
    return result;
}

#include "program.h"

#include "midi/midi_cmd.h"
#include "mixer/frame_animation.h"
#include "mixer/sound_settings_panel.h"
#include "notes/notes_file.h"
#include "shell/message_box.h"
#include "shell/regular_file.h"
#include "shell/screen_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

#include <cstdio>

namespace kalidon {

namespace {
// The read-me is a short text; anything larger in its place is not copied.
constexpr qint64 maxReadMeBytes = 1 << 20;
} // namespace

Program::Program(const Options &options, const Folders &folders, QObject *parent)
    : QObject(parent),
      folders_(folders)
{
    using midi::BuiltInSynth;
    midi::silenceAlsaDiagnostics();
    BuiltInSynth::Options synthOptions;
    synthOptions.soundFont = options.soundFont;
    synthOptions.settings = options.synthSettings;
    // The sound the user last chose in the options, where the command line left it open.
    soundFixed_ = SoundFixedBy(options.soundFont, options.synthSettings, options.audioFile);
    ApplySoundChoice(LoadSoundChoice(settings_), soundFixed_, synthOptions);
    if (!options.audioFile.isEmpty()) {
        synthOptions.output = BuiltInSynth::Output::WavFile;
        synthOptions.wavFile = options.audioFile;
    }
    // The organ is built and shown while the SoundFont loads; what is played before it is
    // in sounds once it is.
    synthOptions.loadInBackground = true;
    synthOptions.loaded = [this] {
        QMetaObject::invokeMethod(this, &Program::reportSynthProblem, Qt::QueuedConnection);
    };
    synth_ = BuiltInSynth::create(synthOptions);

    InstallDefaultNotesFile(folders_);
    InstallShippedFile(
            folders_.program, folders_.data, QStringLiteral("anixw.gif"), maxAnimationBytes);

    ports_ = std::make_unique<midi::SystemMidiPorts>(synth_.get());
    out_ = std::make_unique<midi::MIDI_OUT>(*ports_);
    tunePlayer_ = std::make_unique<midi::TunePlayer>(*synth_, clock_);
    tuneCommands_ = std::make_unique<midi::TuneCommands>(*tunePlayer_);
    organWindow_ = std::make_unique<OrganWindow>(*out_, clock_, folders_);
    OrganWindow &organ = *organWindow_;
    midi::MIDI_OUT &out = *out_;
    mixer_ = std::make_unique<MixerController>(organ, out, folders_, settings_);
    mixer_->makeOptionsSection = [this] {
        return new SoundSettingsPanel(*synth_, settings_, soundFixed_);
    };
    midiInput_ = std::make_unique<MidiInput>(organ.controller(), settings_, &organ);
    mixer_->setMidiInput(midiInput_.get());
    if (!midiInput_->start(options.midiIn) && !options.midiIn.isEmpty())
        std::fprintf(stderr, "kalidon: MIDI input '%s': %s\n", qPrintable(options.midiIn),
                qPrintable(midiInput_->lastError()));
    organ.controller().mciSendString = [this](const QString &command) {
        return tuneCommands_->send(command);
    };
    organ.powerOff = [this] {
        powerOff();
    };

    const QString readMe = QStringLiteral("!קרא-אותי.txt");
    InstallShippedFile(folders_.program, folders_.data, readMe, maxReadMeBytes);
    HelpSetup help;
    help.soundFontPath = synth_->soundFontPath();
    help.readMePath = QDir(folders_.program).filePath(readMe);
    help.mixer = mixer_.get();
    helpDesk_ = WireHelp(organ, help);
    TrayWindows windows;
    windows.showHelp = [this] {
        helpDesk_->showHelp();
    };
    windows.showCredits = [this] {
        helpDesk_->showCredits();
    };
    windows.quitInOrder = [this] {
        powerOff();
    };
    tray_ = WireTray(organ, *mixer_, windows);
    quit = [] {
        // exit(), not quit(): a window that declines to close must not keep the program alive.
        QCoreApplication::exit(0);
    };
}

Program::~Program()
{
    shutDown();
    // The hooks they set on the organ go before the organ does.
    tray_.reset();
    helpDesk_.reset();
    mixer_->setMidiInput(nullptr);
    midiInput_.reset();
    organWindow_->controller().mciSendString = nullptr;
    organWindow_->powerOff = nullptr;
}

void Program::reportSynthProblem()
{
    // Said once the SoundFont is in, or has failed; an output finished meanwhile is no fault.
    if (!synth_->canSound() && !synth_->problem().isEmpty())
        std::fprintf(stderr, "kalidon: %s\n", qPrintable(synth_->problem()));
}

void Program::showOrgan()
{
    OrganWindow &organ = *organWindow_;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect centred = QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, organ.size(), screen->availableGeometry());
        PlaceWindow(organ, centred.topLeft(), screen);
    }
    organ.show();
    organ.activateWindow();
}

void Program::showOrganAfter(SplashWindow &splash)
{
    const auto showInstead = [this, gone = QPointer(&splash)] {
        showOrgan();
        if (gone) {
            gone->hide();
            // Later: the splash's own timer may still be telling.
            gone->deleteLater();
        }
    };
    // Time may have run out while the organ was being built.
    if (splash.isTimeUp())
        showInstead();
    else
        connect(&splash, &SplashWindow::timeUp, this, showInstead);
}

void Program::shutDown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    // The tune stops, the playback ends, every key is released and the recording written.
    organWindow_->controller().shutdown();
    // An external synthesizer keeps sounding whatever it was not told to stop.
    midi::MIDI_CMD(*out_).MidiAllOff();
    out_->CloseMidiOut();
    settings_.sync();
    synth_->finishOutput();
    tray_->tray().remove();
    if (beforeQuit)
        beforeQuit();
}

void Program::powerOff()
{
    shutDown();
    if (quit)
        quit();
}

} // namespace kalidon

namespace kalidon {

QString MakeProgramFolder(const QString &wanted)
{
    const QString folder = wanted.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : wanted;
    if (!QDir().mkpath(folder))
        std::fprintf(
                stderr, "kalidon: cannot create the program folder '%s'\n", qPrintable(folder));
    return folder;
}

} // namespace kalidon

#include "program.h"

#include "common/shown_path.h"
#include "midi/channel_messages.h"
#include "mixer/frame_animation.h"
#include "notes/notes_file.h"
#include "organ/sound_export.h"
#include "settings/display_size_panel.h"
#include "settings/sound_settings_panel.h"
#include "shell/message_box.h"
#include "shell/problem_text.h"
#include "shell/regular_file.h"
#include "shell/screen_place.h"
#include "shell/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace kalidon {

namespace {
// The read-me is a short text; anything larger in its place is not copied.
constexpr qint64 maxReadMeBytes = 1 << 20;
} // namespace

Program::Program(const Options &options,
        const Folders &folders,
        QObject *parent,
        const QString &settingsFile)
    : QObject(parent),
      folders_(folders)
{
    using midi::BuiltInSynth;
    midi::silenceAlsaDiagnostics();
    SettingsStore store = OpenSettings(settingsFile);
    settings_ = std::move(store.settings);
    if (!store.problem.isEmpty())
        tell(store.problem, store.terminalProblem);
    BuiltInSynth::Options synthOptions;
    synthOptions.soundFont = options.soundFont;
    synthOptions.settings = options.synthSettings;
    // One that cannot be used gives way to the standard one, and the user is told.
    synthOptions.fallbackSoundFont = BuiltInSynth::defaultSoundFont();
    // The sound the user last chose in the options, where the command line left it open.
    soundFixed_ = SoundFixedBy(options.soundFont, options.synthSettings, options.audioFile);
    ApplySoundChoice(LoadSoundChoice(*settings_), soundFixed_, synthOptions);
    if (!options.audioFile.isEmpty()) {
        synthOptions.output = BuiltInSynth::Output::WavFile;
        synthOptions.wavFile = options.audioFile;
    }
    // The organ is built and shown while the SoundFont loads; what is played before it is
    // in sounds once it is.
    synthOptions.loadInBackground = true;
    // The rest of the command line's WAV file is lost: the terminal that asked for it is told.
    synthOptions.renderStopped = [this](const QString &why) {
        wavStopTold_ = true;
        std::fprintf(stderr, "kalidon: %s; the rest is not recorded\n", qPrintable(why));
    };
    synthOptions.loaded = [this] {
        QMetaObject::invokeMethod(this, &Program::reportSynthProblem, Qt::QueuedConnection);
    };
    synth_ = BuiltInSynth::create(synthOptions);

    InstallDefaultNotesFile(folders_);
    InstallShippedFile(
            folders_.program, folders_.data, QStringLiteral("anixw.gif"), maxAnimationBytes);

    ports_ = std::make_unique<midi::SystemMidiPorts>(synth_.get());
    out_ = std::make_unique<midi::MidiOutput>(*ports_);
    tunePlayer_ = std::make_unique<midi::TunePlayer>(*synth_, clock_);
    organController_ = std::make_unique<OrganController>(*out_, clock_, folders_);
    organWindow_ = std::make_unique<OrganWindow>(*organController_);
    OrganWindow &organ = *organWindow_;
    organ.soundExport().setSynth(synth_.get());
    notes_ = ConnectNotes(organ);
    midi::MidiOutput &out = *out_;
    soundChanges_ = std::make_unique<SoundChanges>(*synth_, *settings_);
    mixer_ = std::make_unique<MixerController>(organ, out, folders_, *settings_);
    mixer_->makeOptionsSection = [this, displaySize = options.displaySize] {
        // The sound settings, then the windows' size under them.
        auto *sections = new QWidget;
        auto *column = new QVBoxLayout(sections);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new SoundSettingsPanel(*soundChanges_, soundFixed_));
        column->addWidget(new DisplaySizePanel(*settings_, displaySize));
        return sections;
    };
    midiInput_ = std::make_unique<MidiInput>(organ.controller(), *settings_, &organ);
    mixer_->setMidiInput(midiInput_.get());
    if (!midiInput_->start(options.midiIn) && !options.midiIn.isEmpty())
        std::fprintf(stderr, "kalidon: MIDI input '%s': %s\n", qPrintable(options.midiIn),
                qPrintable(midiInput_->lastError()));
    organ.controller().setTunePlayer(tunePlayer_.get());
    connect(&organ.controller(), &OrganController::tuneRefused, this, &Program::onTuneRefused);
    connect(&organ, &OrganWindow::powerOffRequested, this, &Program::powerOff);

    const QString readMe = QStringLiteral("!קרא-אותי.txt");
    InstallShippedFile(folders_.program, folders_.data, readMe, maxReadMeBytes);
    HelpSetup help;
    help.soundFontPath = synth_->soundFontPath();
    help.readMePath = QDir(folders_.program).filePath(readMe);
    help.mixer = mixer_.get();
    help.notes = notes_.get();
    helpDesk_ = WireHelp(organ, help);
    tray_ = WireTray(organ, *notes_, *mixer_);
    connect(tray_.get(), &TrayShell::helpRequested, helpDesk_.get(), &HelpDesk::showHelp);
    connect(tray_.get(), &TrayShell::creditsRequested, helpDesk_.get(), [this] {
        helpDesk_->showCredits();
    });
    connect(tray_.get(), &TrayShell::quitRequested, this, &Program::powerOff);
    quit = [] {
        // exit(), not quit(): a window that declines to close must not keep the program alive.
        QCoreApplication::exit(0);
    };
}

Program::~Program()
{
    shutDown();
    // What listens to the organ goes before the organ does.
    tray_.reset();
    helpDesk_.reset();
    mixer_->setMidiInput(nullptr);
    midiInput_.reset();
    notes_.reset();
    organWindow_->controller().setTunePlayer(nullptr);
}

void Program::reportSynthProblem()
{
    synthReported_ = true;
    // Said once the SoundFont is in, or has failed; an output finished meanwhile is no fault,
    // and a WAV file that stopped while it loaded was told already.
    if (!synth_->soundFontNotice().isEmpty())
        tell(problemText(synth_->soundFontNotice()), synth_->problem());
    else if (!synth_->canSound() && !synth_->problem().isEmpty() && !wavStopTold_)
        std::fprintf(stderr, "kalidon: %s\n", qPrintable(synth_->problem()));
    tellUntold();
}

void Program::tell(const QString &hebrew, const QString &terminal)
{
    std::fprintf(stderr, "kalidon: %s\n", qPrintable(terminal));
    untold_.append(hebrew);
    tellUntold();
}

void Program::tellUntold()
{
    // The start-up's problems wait for the organ and the SoundFont, so they come in one box.
    if (!organShown_ || !synthReported_ || shutDown_ || untold_.isEmpty())
        return;
    const QString text = std::exchange(untold_, {}).join(QStringLiteral("\n\n"));
    if (showNotice)
        showNotice(organWindow_.get(), text);
}

namespace {
QString tuneProblem(int result)
{
    using midi::TunePlayer;
    switch (result) {
    case TunePlayer::FileNotFound:
        return QStringLiteral("הקובץ לא נמצא, או שאינו קובץ רגיל");
    case TunePlayer::FileUnreadable:
        return QStringLiteral("לא ניתן לקרוא אותו, או שהוא גדול מדי");
    case TunePlayer::NotMidiFile:
        return QStringLiteral("הוא אינו קובץ MIDI");
    case TunePlayer::CorruptMidiFile:
        return QStringLiteral("קובץ ה-MIDI פגום");
    case TunePlayer::NoSynthesizer:
        return QStringLiteral("הסינתיסייזר המובנה לא הופעל");
    default:
        return QStringLiteral("הסינתיסייזר המובנה לא הצליח לנגן אותו");
    }
}
} // namespace

void Program::onTuneRefused(const QString &path, int code, const QString &detail)
{
    if (toldTunes_.contains(path))
        return;
    toldTunes_.insert(path);
    tell(QStringLiteral("לא ניתן לנגן את המנגינה %1: %2.").arg(shownPath(path), tuneProblem(code)),
            QStringLiteral("the tune %1 cannot be played: %2").arg(path, detail));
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
    organShown_ = true;
    tellUntold();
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
    midi::ChannelMessages(*out_).allOff();
    out_->close();
    settings_->sync();
    // A sound change under way ends before the sound does.
    soundChanges_->stop();
    synth_->finishOutput();
    tray_->tray().remove();
    emit shutDownDone();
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

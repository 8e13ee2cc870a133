#pragma once

#include "app/tray_wiring.h"
#include "common/clock.h"
#include "common/folders.h"
#include "help/help_desk.h"
#include "midi/builtin_synth.h"
#include "midi/midi_output.h"
#include "midi/system_ports.h"
#include "midi/tune_player.h"
#include "mixer/mixer_controller.h"
#include "options.h"
#include "organ/organ_notes.h"
#include "organ/organ_window.h"
#include "settings/midi_input.h"
#include "settings/sound_changes.h"
#include "settings/sound_settings_panel.h"
#include "shell/message_box.h"
#include "shell/splash_window.h"

#include <QObject>
#include <QSet>
#include <QSettings>

#include <functional>
#include <atomic>
#include <memory>

namespace kalidon {

// Everything the running program is made of, built unseen in the order the parts need each
// other: the synthesizer first (its SoundFont loads meanwhile), the outputs, the organ window
// with its notes board, the mixer. It ends them in order too.
class Program : public QObject
{
    Q_OBJECT

public:
    // settingsFile: the settings to use; empty for the user's own.
    Program(const Options &options,
            const Folders &folders,
            QObject *parent = nullptr,
            const QString &settingsFile = {});
    ~Program() override;

    OrganWindow &organWindow() { return *organWindow_; }

    NotesController &notes() { return *notes_; }

    midi::BuiltInSynth &synth() { return *synth_; }

    midi::TunePlayer &tunePlayer() { return *tunePlayer_; }

    MixerController &mixer() { return *mixer_; }

    HelpDesk &helpDesk() { return *helpDesk_; }

    TrayShell &tray() { return *tray_; }

    QSettings &settings() { return *settings_; }

    SoundChanges &soundChanges() { return *soundChanges_; }

    // What the command line set for this run, which the sound options then show as fixed.
    const SoundFixed &soundFixed() const { return soundFixed_; }

    // The organ as the splash's time is up: centred on the screen, in front.
    void showOrgan();
    // Shows the organ when the splash's time is up, and the splash goes.
    void showOrganAfter(SplashWindow &splash);

    // Ends the program in order: the tune and the playback stop, every note goes off on the
    // output in use, the recording is written, the WAV file is finished, the icon goes,
    // then quit. Safe to call twice.
    void powerOff();
    // powerOff() without the quit, for when the event loop has already ended.
    void shutDown();

    // Ends the event loop; tests put their own.
    std::function<void()> quit;
    // Tells the user of a problem over the organ; tests put their own.
    ShowMessage showNotice = ShowNoticeBox;

signals:
    // Everything has ended in order, the notification icon last; quitting comes next.
    void shutDownDone();

private:
    void reportSynthProblem();
    // A problem the user should know of: one line on the terminal, and the Hebrew text in a
    // box over the organ once it shows.
    void tell(const QString &hebrew, const QString &terminal);
    void tellUntold();
    // A tune file that cannot be played is named once a run.
    void onTuneRefused(const QString &path, int code, const QString &detail);

    Folders folders_;
    // The command line's WAV file stopped and the terminal was told (set on the rendering
    // thread, so it outlives the synthesizer).
    std::atomic<bool> wavStopTold_{false};
    std::unique_ptr<midi::BuiltInSynth> synth_;
    std::unique_ptr<midi::SystemMidiPorts> ports_;
    std::unique_ptr<midi::MidiOutput> out_;
    SteadyClock clock_;
    std::unique_ptr<midi::TunePlayer> tunePlayer_;
    std::unique_ptr<OrganController> organController_;
    std::unique_ptr<OrganWindow> organWindow_;
    std::unique_ptr<NotesController> notes_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SoundChanges> soundChanges_;
    std::unique_ptr<MixerController> mixer_;
    std::unique_ptr<MidiInput> midiInput_;
    std::unique_ptr<HelpDesk> helpDesk_;
    std::unique_ptr<TrayShell> tray_;
    SoundFixed soundFixed_;
    // Told before the organ showed, and told once it does.
    QStringList untold_;
    bool organShown_ = false;
    bool synthReported_ = false;
    // A tune file that cannot be played is named once a run.
    QSet<QString> toldTunes_;
    bool shutDown_ = false;
};

} // namespace kalidon

namespace kalidon {

// The program folder, made if need be: the one asked for, else the per-user data folder.
QString MakeProgramFolder(const QString &wanted);

} // namespace kalidon

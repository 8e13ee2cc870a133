#pragma once

#include "midi/builtin_synth.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <thread>

class QSettings;

namespace kalidon {

// Makes the user's sound changes on the running built-in synthesizer, off the organ's
// thread: a new SoundFont or audio system takes up to seconds, and the organ plays on
// meanwhile. A burst of audio requests (the mouse wheel on the buffer size) is applied once,
// after the last; a change asked for while another runs waits for it, and only the latest
// of its kind is made. What took is remembered in the settings. Lives as long as the
// synthesizer; the options window's sound section shows what it does.
class SoundChanges : public QObject
{
    Q_OBJECT

public:
    SoundChanges(midi::BuiltInSynth &synth, QSettings &settings, QObject *parent = nullptr);
    // Waits for a change under way.
    ~SoundChanges() override;

    midi::BuiltInSynth &synth() const { return synth_; }

    QSettings &settings() const { return settings_; }

    void chooseSoundFont(const QString &path);
    void chooseAudio(const QString &driver, int periodSize);
    // Instant: answers the failure, empty when it took.
    QString chooseGain(double gain);

    // The latest audio system and buffer size asked for and not yet settled.
    std::optional<std::pair<QString, int>> wantedAudio() const;
    // The SoundFont asked for and not yet settled; empty when none.
    QString wantedSoundFont() const;

    // Whether a change waits or runs.
    bool isBusy() const;

    // How many changes were made on the synthesizer, failed ones too.
    int made() const { return made_; }

    // How long a burst of audio requests pauses before its last is applied.
    void setSettleTime(int ms) { settle_.setInterval(ms); }

    // No change after this; waits for the one under way. For the program's end.
    void stop();

    // Runs on the changing thread before each change; a test holds the change here.
    std::function<void()> beforeEachChange;

signals:
    // A change has started on the synthesizer.
    void started();
    // A change has ended: failure empty when it took, else why not, in Hebrew.
    void settled(const QString &failure);

private:
    struct Job
    {
        enum Kind { SoundFont, Audio } kind;

        QString what; // the SoundFont's path, or the audio system
        int periodSize = 0;
    };

    void startNext();
    void finish(const Job &job, const QString &failure);
    void join();

    midi::BuiltInSynth &synth_;
    QSettings &settings_;
    QTimer settle_;
    std::optional<QString> wantedFont_;
    std::optional<std::pair<QString, int>> wantedAudio_;
    // Taken off the wanted ones when it starts.
    std::optional<Job> running_;
    std::thread worker_;
    int made_ = 0;
    bool stopped_ = false;
};

} // namespace kalidon

#pragma once

#include "midi/builtin_synth.h"
#include "settings/sound_changes.h"
#include "shell/file_dialogs.h"

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSettings;

namespace kalidon {

// What the user chose for the built-in synthesizer, kept in the settings under "sound".
// Empty or zero: not chosen, the synthesizer's own default stands.
struct SoundChoice
{
    QString soundFont;
    QString audioDriver;
    int periodSize = 0;
    double gain = 0.0;
};

SoundChoice LoadSoundChoice(QSettings &settings);
void SaveSoundChoice(QSettings &settings, const SoundChoice &choice);

// What the command line set for this run; the saved choice gives way to it.
struct SoundFixed
{
    bool soundFont = false;
    bool audioDriver = false;
    bool periodSize = false;
    bool gain = false;
};

SoundFixed SoundFixedBy(
        const QString &soundFont, const QStringList &synthSettings, const QString &audioFile);
// Puts the saved choice into the synthesizer's options where the command line left room.
void ApplySoundChoice(
        const SoundChoice &choice, const SoundFixed &fixed, midi::BuiltInSynth::Options &options);

// The "sound" section of the advanced options: SoundFont, audio system, buffer size with its
// latency, and gain. Each change is handed to SoundChanges, made on the running synthesizer
// off the organ's thread and remembered; while it is made the section says so, and one that
// fails is shown with its reason and the previous one stays.
class SoundSettingsPanel : public QGroupBox
{
    Q_OBJECT

public:
    SoundSettingsPanel(SoundChanges &changes,
            SoundFixed fixed,
            DialogRunner runner = runFileDialog,
            QWidget *parent = nullptr);

    QComboBox *soundFonts() const { return soundFonts_; }

    QComboBox *audioSystems() const { return audioSystems_; }

    QComboBox *bufferSizes() const { return bufferSizes_; }

    QDoubleSpinBox *gainBox() const { return gain_; }

    QLabel *latency() const { return latency_; }

    // While a change is made, says so; after one that failed, why. Empty after one that took.
    QLabel *status() const { return status_; }

    // The SoundFont and audio changes are asked for here and made later (see SoundChanges).
    void chooseSoundFont(const QString &path);
    // Answers whether a file was chosen.
    bool chooseSoundFontFile();
    void chooseAudio(const QString &driver, int periodSize);
    // Made at once: answers whether it took.
    bool chooseGain(double gain);

    // Shows what the synthesizer plays with now.
    void refresh();

private:
    void showStatus(const QString &text, bool failure);
    void settled(const QString &failure);

    SoundChanges &changes_;
    midi::BuiltInSynth &synth_;
    SoundFixed fixed_;
    FileDialogs dialogs_;
    QComboBox *soundFonts_ = nullptr;
    QComboBox *audioSystems_ = nullptr;
    QComboBox *bufferSizes_ = nullptr;
    QDoubleSpinBox *gain_ = nullptr;
    QLabel *latency_ = nullptr;
    QLabel *status_ = nullptr;
    bool refreshing_ = false;
};

} // namespace kalidon

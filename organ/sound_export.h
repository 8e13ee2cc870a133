#pragma once

#include "midi/sound_file.h"
#include "recording/midi_file.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kalidon {

class Recorder;

// The save dialog's type, "description (*.ext)".
QString soundFileFilter(midi::SoundFileType type);
// The file's suffix, without its dot.
QString soundFileSuffix(midi::SoundFileType type);

// How far a sound file is made, with a cancel button; closing it cancels too.
class SoundExportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SoundExportWindow(QWidget *parent = nullptr);

    void showFile(const QString &name);
    void setProgress(double part);

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel *label_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

// Keeps the recording as a sound file, rendered off the organ's thread by a synthesizer of
// its own that sounds as the organ's does. One at a time; a render that runs for more than
// about a second shows its progress. A failure is told through the recorder's reporter.
class SoundExport : public QObject
{
    Q_OBJECT

public:
    static constexpr int progressAfterMs = 800;

    explicit SoundExport(QWidget *owner);
    ~SoundExport() override;

    // The synthesizer whose SoundFont and settings a file takes; none: no file can be made.
    void setSynth(const midi::BuiltInSynth *synth) { synth_ = synth; }

    // Starts making `target` of the recording played at tempo 1 on `settings`; false (and
    // told) when another is still being made.
    bool start(Recorder &recorder,
            const QByteArray &recording,
            const midifile::Settings &settings,
            midi::SoundFileType type,
            const QString &target);
    void cancel();

    bool isBusy() const { return render_.isRunning(); }

    // Made on the first render.
    SoundExportWindow *window() const { return window_; }

signals:
    // The render is over: written, cancelled or failed (already told).
    void finished(bool written, const QString &target);

private:
    void onFinished(const midi::RenderResult &result);

    QWidget *owner_;
    const midi::BuiltInSynth *synth_ = nullptr;
    midi::SoundFileRender render_;
    Recorder *recorder_ = nullptr;
    QString target_;
    QString soundFont_;
    QTimer *showTimer_ = nullptr;
    QTimer *progressTimer_ = nullptr;
    SoundExportWindow *window_ = nullptr;
};

} // namespace kalidon

/*
 * Renders a recording into a sound file in a background render and shows its progress in a
 * non-modal window. start() turns the recording into timed short MIDI messages and pairs them with
 * an offline copy of the set synthesizer. A single-shot timer shows the window only if the render
 * still runs after progressAfterMs, and a 50 ms timer then refreshes its bar. Cancel in the window
 * reaches the render through cancel(). When the render finishes, onFinished stops both timers,
 * hides the window, reports any failure through the recorder and emits finished.
 */
#include "organ/sound_export.h"

#include "midi/midi_ports.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kalidon {

namespace {
// The bar's range, so a part from 0.0 to 1.0 maps onto 0..1000; for example 0.4567 shows as 456.
constexpr int progressSteps = 1000;

// Maps a render's result code to the problem shown to the user; written and cancelled give an
// empty problem, which onFinished never reports.
Problem failureOf(const midi::RenderResult &result, const QString &target, const QString &font)
{
    using Code = midi::RenderResult::Code;
    switch (result.code) {
    case Code::SoundFontUnusable:
        // With no font path at all the problem names none; otherwise a path naming an existing
        // file counts as unusable and any other as missing.
        if (font.isEmpty())
            return {ProblemCode::SoundFileNoSoundFont, {target}};
        return {QFileInfo(font).isFile() ? ProblemCode::SoundFileSoundFontUnusable
                                         : ProblemCode::SoundFileSoundFontMissing,
                {target, font}};
    case Code::CannotCreate:
    case Code::WriteFailed:
        // Worded as a recording that could not be written (writeWhole's problem).
        return {ProblemCode::RecordingNotSaved, {target, result.detail},
                recfile::writeFailureCause(result.systemError)};
    case Code::EncoderFailed:
        return {ProblemCode::SoundFileNotEncoded, {target}};
    case Code::Written:
    case Code::Cancelled:
        break;
    }
    return {};
}
} // namespace

QString soundFileFilter(midi::SoundFileType type)
{
    switch (type) {
    case midi::SoundFileType::Flac:
        return QStringLiteral("קובץ שמע FLAC (*.flac)");
    case midi::SoundFileType::Ogg:
        return QStringLiteral("קובץ שמע Ogg Vorbis (*.ogg)");
    case midi::SoundFileType::Wav:
        break;
    }
    // Wav, and any value the switch does not name, falls back to the WAV filter.
    return QStringLiteral("קובץ שמע WAV (*.wav)");
}

QString soundFileSuffix(midi::SoundFileType type)
{
    switch (type) {
    case midi::SoundFileType::Flac:
        return QStringLiteral("flac");
    case midi::SoundFileType::Ogg:
        return QStringLiteral("ogg");
    case midi::SoundFileType::Wav:
        break;
    }
    return QStringLiteral("wav");
}

SoundExportWindow::SoundExportWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("soundExport"));
    setWindowTitle(QStringLiteral("קלידון"));
    setLayoutDirection(Qt::RightToLeft);
    // The organ stays playable meanwhile.
    setModal(false);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("soundExportLabel"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("soundExportProgress"));
    bar_->setRange(0, progressSteps);
    // Drawn right to left, the style's percentage shows only once the bar passes the middle.
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("ביטול"), this);
    cancel_->setObjectName(QStringLiteral("soundExportCancel"));

    auto *column = new QVBoxLayout(this);
    column->addWidget(label_);
    column->addWidget(bar_);
    column->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedWidth(360);

    connect(cancel_, &QPushButton::clicked, this, &SoundExportWindow::reject);
}

void SoundExportWindow::showFile(const QString &name)
{
    label_->setText(QStringLiteral("שומר את הניגון כקובץ שמע:\n%1").arg(name));
    bar_->setValue(0);
}

void SoundExportWindow::setProgress(double part)
{
    bar_->setValue(static_cast<int>(part * progressSteps));
}

void SoundExportWindow::reject()
{
    // Emitted before the base reject hides the window, so both the cancel button and closing the
    // window ask the render to stop.
    emit cancelRequested();
    QDialog::reject();
}

SoundExport::SoundExport(QWidget *owner) : QObject(owner), owner_(owner)
{
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(showTimer_, &QTimer::timeout, this, [this] {
        // A render that ended before the delay never shows the window.
        if (!render_.isRunning())
            return;
        // The window is made once and kept; later renders reuse it, and showFile resets its label
        // and bar.
        if (!window_) {
            window_ = new SoundExportWindow(owner_);
            connect(window_, &SoundExportWindow::cancelRequested, this, &SoundExport::cancel);
        }
        window_->showFile(QFileInfo(target_).fileName());
        window_->setProgress(render_.progress());
        window_->show();
        window_->raise();
        progressTimer_->start();
    });
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (window_)
            window_->setProgress(render_.progress());
    });
    connect(&render_, &midi::SoundFileRender::finished, this, &SoundExport::onFinished);
}

SoundExport::~SoundExport() = default;

bool SoundExport::start(Recorder &recorder,
        const QByteArray &recording,
        const midifile::Settings &settings,
        midi::SoundFileType type,
        const QString &target)
{
    // A second start while one runs is refused; the report names the file still being made,
    // target_, not the new one.
    if (render_.isRunning()) {
        recorder.report({ProblemCode::SoundFileBusy, {target_}});
        return false;
    }
    if (!synth_) {
        recorder.report({ProblemCode::SoundFileNoSynth, {target}});
        return false;
    }
    // The recording is scheduled at tempo 1 on the given settings, and each message becomes its
    // time plus one packed short message.
    const midifile::Schedule played = midifile::schedule(recording, settings);
    midi::RenderJob job;
    job.messages.reserve(played.messages.size());
    for (const midifile::Message &m : played.messages)
        job.messages.push_back({m.ms, midi::packShort(m.status, m.data1, m.data2)});
    job.endMs = played.endMs;
    // The render works on a copy made for the render sample rate; its SoundFont path is kept in
    // soundFont_ so a failure can name the font.
    job.synth = synth_->offlineCopy(midi::renderSampleRate);
    soundFont_ = job.synth.soundFont;
    job.type = type;
    job.target = target;
    // Both are read again in onFinished, so the recorder must outlive the render.
    recorder_ = &recorder;
    target_ = target;
    render_.start(std::move(job));
    // If the render finishes first, onFinished stops this timer and the window stays hidden.
    showTimer_->start(progressAfterMs);
    return true;
}

void SoundExport::cancel()
{
    render_.cancel();
}

void SoundExport::onFinished(const midi::RenderResult &result)
{
    showTimer_->stop();
    progressTimer_->stop();
    if (window_)
        window_->hide();
    using Code = midi::RenderResult::Code;
    // Only real failures are reported; a cancel is the user's own choice and stays silent.
    if (result.code != Code::Written && result.code != Code::Cancelled && recorder_)
        recorder_->report(failureOf(result, target_, soundFont_));
    // written is true only for Code::Written; cancelled and failed both give false.
    emit finished(result.code == Code::Written, target_);
}

} // namespace kalidon

// The organ window's recorder buttons and the notes board: clicks go to the controller, the
// buttons follow its recording and playing.
#include "organ/organ_window.h"
#include "organ/recording_files.h"
#include "organ/repeat_count_dialog.h"
#include "organ/sound_export.h"
#include "shell/message_box.h"
#include "shell/problem_text.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace kalidon {

// Connects the recorder buttons, so they must already exist when this is called.
void OrganWindow::buildRecorder()
{
    repeatCountDialog_ = new RepeatCountDialog(this);
    soundExport_ = new SoundExport(this);
    // A failed write is told over the organ, after the press or click that caused it is over.
    recorder().setReporter([this](const Problem &problem) {
        // The message text is taken when the problem is reported, and singleShot(0) shows it only
        // once control returns to the event loop.
        QTimer::singleShot(0, this, [this, message = problemText(problem)] {
            ShowMessageBox(this, message);
        });
    });
    connect(recordButton_, &QPushButton::clicked, this, &OrganWindow::onRecordClicked);
    connect(stopRecordingButton_, &QPushButton::clicked, this,
            &OrganWindow::onStopRecordingClicked);
    connect(playButton_, &QPushButton::clicked, this, [this] {
        controller_.togglePlayback();
    });
    connect(saveButton_, &QPushButton::clicked, this, &OrganWindow::onSaveClicked);
    connect(loadButton_, &QPushButton::clicked, this, &OrganWindow::onLoadClicked);
}

void OrganWindow::showNotesOpen(bool open)
{
    // The notes button's caption switches between two texts, and the chart button shows only while
    // the notes are open.
    notesButton_->setText(open ? QStringLiteral("סגירת תוים") : QStringLiteral("תוים"));
    chartButton_->setVisible(open);
}

// boardPicture is a callback, so each call gives the picture for the skin chosen at that moment.
NotesHost OrganWindow::notesHost()
{
    NotesHost host;
    host.organ = this;
    host.boardPicture = [this] {
        return currentBoardPicture();
    };
    host.board.dialogs = &dialogs_;
    host.board.programFolder = controller_.folders().program;
    return host;
}

void OrganWindow::onRecordClicked()
{
    controller_.startRecording();
    focusBack();
}

void OrganWindow::onStopRecordingClicked()
{
    controller_.stopRecording();
    focusBack();
}

void OrganWindow::recordingChanged(bool recording)
{
    // While recording, only the stop-recording button is lit. When recording stops, both it and
    // play go back to idle.
    if (recording) {
        for (QPushButton *b : {playButton_, recordButton_, stopEchoButton_})
            b->setStyleSheet(panelButtonStyle(idleButton));
        stopRecordingButton_->setStyleSheet(panelButtonStyle(activeButton));
    } else {
        for (QPushButton *b : {stopRecordingButton_, playButton_})
            b->setStyleSheet(panelButtonStyle(idleButton));
    }
    // Play is disabled while recording, and the record and stop buttons take turns being visible.
    playButton_->setEnabled(!recording);
    recordButton_->setVisible(!recording);
    stopRecordingButton_->setVisible(recording);
}

void OrganWindow::playingChanged(bool playing)
{
    playButton_->setText(playing ? QStringLiteral("הפסק") : QStringLiteral("נגן"));
    playButton_->setStyleSheet(panelButtonStyle(playing ? activeButton : idleButton));
    // Recording cannot start while a recording is playing.
    recordButton_->setEnabled(!playing);
    if (!playing) {
        for (QPushButton *b : {recordButton_, stopRecordingButton_})
            b->setStyleSheet(panelButtonStyle(idleButton));
    }
    focusBack();
}

void OrganWindow::onSaveClicked()
{
    saveRecording(dialogs_, this, recorder(), midiFileSettings(organ()), soundExport_);
    focusBack();
}

void OrganWindow::onLoadClicked()
{
    loadRecording(dialogs_, this, recorder());
    focusBack();
}

// The result is what eventFilter returns for a press on repeatBox_, so true keeps the box from
// toggling by itself.
bool OrganWindow::onRepeatBoxPressed()
{
    // Ticking the box first asks how many times to play; the answer ticks it.
    return controller_.repeatBoxPressed([this] {
        return repeatCountDialog_->ask();
    });
}

} // namespace kalidon

// The organ window's recorder: record, play back, save and load, and the notes board.
#include "notes/notes_controller.h"
#include "organ/keyboard.h"
#include "organ/recording_files.h"
#include "organ/repeat_count_dialog.h"
#include "shell/message_box.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace kalidon {

void keyboard::buildRecorder()
{
    repeatCountDialog_ = new RepeatCountDialog(this);
    // A failed write is told over the organ, after the press or click that caused it is over.
    recorder().setReporter([this](const QString &message) {
        // singleShot(0) puts the message box off until the event loop runs again, after the
        // current event is finished. Passing this as the context object drops the call if the
        // window is already gone.
        QTimer::singleShot(0, this, [this, message] {
            ShowMessageBox(this, message);
        });
    });
    connect(Command4_, &QPushButton::clicked, this, &keyboard::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &keyboard::Command5_Click);
    // Play only toggles playback in the controller. The button's text and look follow through
    // playingChanged.
    connect(Command2_, &QPushButton::clicked, this, [this] {
        controller_.togglePlayback();
    });
    connect(Command30_, &QPushButton::clicked, this, &keyboard::Command30_Click);
    connect(Command31_, &QPushButton::clicked, this, &keyboard::Command31_Click);
}

void keyboard::buildNotes()
{
    // host carries the organ-side hooks the notes controller calls back into. The board picture is
    // fetched through currentBoardPicture on each call, so it follows whatever skin is current at
    // that moment.
    NotesHost host;
    host.organ = this;
    host.notesButton = Command23_;
    host.chartButton = Command29_;
    host.boardPicture = [this] {
        return QPixmap::fromImage(currentBoardPicture());
    };
    host.focusCommand25 = [this] {
        focusBack();
    };
    host.board.dialogs = &dialogs_;
    host.board.programFolder = controller_.folders().program;
    host.board.focusFirstKey = [this] {
        focusBack();
    };
    notes_ = new NotesController(std::move(host), this);
    // Notes-button presses are routed to the notes controller, which only exists from here on.
    onNotesButton = [this] {
        notes_->Command23_Click();
    };
    connect(Command29_, &QPushButton::clicked, this, [this] {
        notes_->Command29_Click();
    });
}

void keyboard::Command4_Click()
{
    controller_.startRecording();
    focusBack();
}

void keyboard::Command5_Click()
{
    controller_.stopRecording();
    focusBack();
}

// While recording, stop (Command5_) is the only active-looking button and takes the place of
// record, and play is disabled. When recording ends, stop and play go idle and record shows again.
void keyboard::recordingChanged(bool recording)
{
    if (recording) {
        for (QPushButton *b : {Command2_, Command4_, Command3_})
            b->setStyleSheet(panelButtonStyle(idleButton));
        Command5_->setStyleSheet(panelButtonStyle(activeButton));
    } else {
        for (QPushButton *b : {Command5_, Command2_})
            b->setStyleSheet(panelButtonStyle(idleButton));
    }
    Command2_->setEnabled(!recording);
    Command4_->setVisible(!recording);
    Command5_->setVisible(recording);
}

// While playing, the button reads "stop" in Hebrew, and record is disabled. When playback ends,
// record and stop lose any active look.
void keyboard::playingChanged(bool playing)
{
    Command2_->setText(playing ? QStringLiteral("הפסק") : QStringLiteral("נגן"));
    Command2_->setStyleSheet(panelButtonStyle(playing ? activeButton : idleButton));
    Command4_->setEnabled(!playing);
    if (!playing) {
        for (QPushButton *b : {Command4_, Command5_})
            b->setStyleSheet(panelButtonStyle(idleButton));
    }
    focusBack();
}

void keyboard::Command30_Click()
{
    saveRecording(dialogs_, this, recorder(), controller_.folders().program);
    focusBack();
}

void keyboard::Command31_Click()
{
    loadRecording(dialogs_, this, recorder(), controller_.folders().program);
    focusBack();
}

// The controller's answer becomes the event filter's result, so true swallows the press before the
// checkbox can toggle itself.
bool keyboard::Check1_MouseDown()
{
    // Ticking the box first asks how many times to play; the answer ticks it.
    return controller_.repeatBoxPressed([this] {
        return repeatCountDialog_->ask();
    });
}

} // namespace kalidon
